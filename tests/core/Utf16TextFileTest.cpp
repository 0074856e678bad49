/*
 * Tests Utf16TextFile, which reads and writes UTF-16LE text with a byte order mark. Append writes
 * the mark only into an empty file, Write empties the file first, and a newline is written as CR
 * LF and read back as LF. ReadWrite lets a caller seek to a byte offset and overwrite characters
 * in place, and every file written ends up with mode 0600. Each fixture helper opens its own
 * Utf16TextFile, so each append or read opens and closes the file once.
 */
#include "platform/core/Utf16TextFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <mutex>
#include <sys/stat.h>
#include <thread>
#include <vector>

using platform::Utf16TextFile;
using Mode = Utf16TextFile::Mode;

namespace {

// Each QChar unit becomes two bytes, low byte first, to build the expected file contents.
QByteArray utf16le(const QString &text)
{
    QByteArray bytes;
    for (const QChar c : text) {
        bytes.append(char(c.unicode() & 0xFF));
        bytes.append(char(c.unicode() >> 8));
    }
    return bytes;
}

const QByteArray bom("\xFF\xFE", 2);

struct Utf16TextFileTest : testing::Test
{
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    QByteArray bytes() const
    {
        QFile file(path);
        // A marker on failure makes a missing file fail every comparison, instead of matching
        // empty bytes.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

    void append(const QString &text) const
    {
        Utf16TextFile file;
        ASSERT_TRUE(file.open(path, Mode::Append));
        ASSERT_TRUE(file.write(text));
    }

    // With bufferChars 0 readLine uses its default; otherwise each call gives at most bufferChars
    // − 1 characters, so 4 yields pieces of 3. The loop ends when readLine returns nullopt.
    std::vector<QString> lines(int bufferChars = 0) const
    {
        Utf16TextFile file;
        std::vector<QString> result;
        if (!file.open(path, Mode::Read))
            return result;
        while (std::optional<QString> line = file.readLine(bufferChars))
            result.push_back(*line);
        return result;
    }

    QTemporaryDir dir;
    // Built from dir, which is declared first and so exists when path is initialised.
    QString path = dir.filePath(QStringLiteral("kttrap.log"));
};

} // namespace

TEST_F(Utf16TextFileTest, AppendWritesTheMarkOnlyIntoAnEmptyFileAndLineEndsAsCrLf)
{
    append(QStringLiteral("first^line\n"));
    append(QStringLiteral("zweite Zeile ü\n"));
    EXPECT_EQ(bytes(), bom + utf16le(QStringLiteral("first^line\r\nzweite Zeile ü\r\n")));

    // Emptying the file shows that the mark depends on the file being empty, not on it being new.
    QFile::resize(path, 0);
    append(QStringLiteral("x\n"));
    EXPECT_EQ(bytes(), bom + utf16le(QStringLiteral("x\r\n"))) << "an emptied file gets its mark again";

    Utf16TextFile write;
    ASSERT_TRUE(write.open(path, Mode::Write));
    ASSERT_TRUE(write.write(QStringLiteral("new")));
    write.close();
    EXPECT_EQ(bytes(), bom + utf16le(QStringLiteral("new"))) << "write mode empties the file first";
}

TEST_F(Utf16TextFileTest, WrittenFilesAreTheOwnersOnly)
{
    // Under umask 022 a new file would be 0644. All three files being 0600 shows the mode is set
    // whatever the umask, and that an existing 0644 file is narrowed just by opening it for
    // Append; the mask is restored before the checks.
    const mode_t mask = ::umask(022);
    append(QStringLiteral("a\n"));
    Utf16TextFile written;
    const QString other = dir.filePath(QStringLiteral("system.log"));
    ASSERT_TRUE(written.open(other, Mode::Write));
    written.close();
    // An older log open to everyone is closed up once written to.
    const QString old = dir.filePath(QStringLiteral("old.log"));
    QFile(old).open(QIODevice::WriteOnly);
    ASSERT_TRUE(QFile::setPermissions(old, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther));
    Utf16TextFile appended;
    ASSERT_TRUE(appended.open(old, Mode::Append));
    ::umask(mask);
    for (const QString &file : {path, other, old}) {
        struct stat info {};
        ASSERT_EQ(::stat(QFile::encodeName(file).constData(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0600u) << file.toStdString();
    }
}

// A CR LF becomes LF, a lone CR stays, the mark is skipped and a last line without a newline is
// still returned. With a buffer of 4, "abcdef\r\n" comes as "abc", "def", "\n", so CR LF is folded
// before the line is split.
TEST_F(Utf16TextFileTest, LinesReadBackWithoutMarkAndCrAsFgetwsGivesThem)
{
    QFile raw(path);
    ASSERT_TRUE(raw.open(QIODevice::WriteOnly));
    raw.write(bom + utf16le(QStringLiteral("abcdef\r\nlone\rcr\r\n\r\nlast")));
    raw.close();

    EXPECT_EQ(lines(), (std::vector<QString>{QStringLiteral("abcdef\n"), QStringLiteral("lone\rcr\n"),
                                            QStringLiteral("\n"), QStringLiteral("last")}));
    EXPECT_EQ(lines(4), (std::vector<QString>{QStringLiteral("abc"), QStringLiteral("def"), QStringLiteral("\n"),
                                             QStringLiteral("lon"), QStringLiteral("e\rc"), QStringLiteral("r\n"),
                                             QStringLiteral("\n"), QStringLiteral("las"), QStringLiteral("t")}))
        << "a line longer than the buffer arrives in pieces";

    ASSERT_TRUE(raw.open(QIODevice::WriteOnly | QIODevice::Truncate));
    raw.write(utf16le(QStringLiteral("no mark\r\n")));
    raw.close();
    // A file without the mark is read the same way.
    EXPECT_EQ(lines(), std::vector<QString>{QStringLiteral("no mark\n")});

    Utf16TextFile missing;
    // Neither Read nor ReadWrite creates a missing file.
    EXPECT_FALSE(missing.open(dir.filePath(QStringLiteral("none.log")), Mode::Read));
    EXPECT_FALSE(missing.open(dir.filePath(QStringLiteral("none.log")), Mode::ReadWrite));
}

// position and seek work in bytes. If the last '^' is at index i, the digit after it lies at
// lineStart + 2 × (i + 1), which is the offset computed below. The index found in the read line
// matches the file because CR LF is folded only at the line's end. A read right after the write
// goes on after the written character, so only "\n" is left of that line.
TEST_F(Utf16TextFileTest, OneCharacterOfALineIsRewrittenInPlace)
{
    append(QStringLiteral("01/02/2026^10:00:00^Velmora^^start^3^0^0^0^0^0\n"));
    append(QStringLiteral("01/02/2026^10:00:05^ups^10.0.0.1^On battery^5^0^0^1^5^0\n"));
    append(QStringLiteral("01/02/2026^10:00:09^ups^10.0.0.1^Back^3^0^0^1^6^0\n"));
    const QByteArray before = bytes();

    Utf16TextFile file;
    ASSERT_TRUE(file.open(path, Mode::ReadWrite));
    file.readLine();
    const int64_t lineStart = file.position();
    const QString line = *file.readLine();
    const int64_t ackOffset = lineStart + 2 * line.lastIndexOf(u'^') + 2;
    ASSERT_TRUE(file.seek(ackOffset));
    ASSERT_TRUE(file.write(QStringLiteral("1")));
    EXPECT_EQ(*file.readLine(), QStringLiteral("\n")) << "reading goes on after the rewritten character";
    file.close();

    QByteArray expected = before;
    // Only the low byte changes, from '0' to '1'; the high byte stays 0 for both.
    expected[qsizetype(ackOffset)] = '1';
    EXPECT_EQ(bytes(), expected);
    EXPECT_EQ(lines().at(1), QStringLiteral("01/02/2026^10:00:05^ups^10.0.0.1^On battery^5^0^0^1^5^1\n"));
}

// Four threads appending under one shared mutex give 200 whole lines and a single mark, because
// only the first append finds the file empty.
TEST_F(Utf16TextFileTest, LinesOfThreadsSharingALockStayWhole)
{
    std::mutex lock;
    std::vector<std::thread> writers;
    for (int t = 0; t < 4; ++t)
        writers.emplace_back([&, t] {
            for (int i = 0; i < 50; ++i) {
                std::lock_guard guard(lock);
                append(QStringLiteral("thread %1 line %2 %3\n").arg(t).arg(i).arg(QString(100, u'x')));
            }
        });
    for (std::thread &writer : writers)
        writer.join();
    const std::vector<QString> read = lines();
    ASSERT_EQ(read.size(), 200u);
    for (const QString &line : read)
        EXPECT_TRUE(line.startsWith(QStringLiteral("thread ")) && line.endsWith(QString(100, u'x') + u'\n'));
    EXPECT_TRUE(bytes().startsWith(bom));
    EXPECT_EQ(bytes().count(bom), 1);
}
