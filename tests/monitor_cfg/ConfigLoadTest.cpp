// "Quorlane.cfg" on disk: owner-only saves, and start-up's load or repair.
#include "CfgGolden.h"
#include "SmallFile.h"
#include "monitor/core/ConfigLoad.h"
#include "monitor/core/LangString2.h"
#include "platform/core/ProgramFolder.h"
#include "tests/harness/OtherUser.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace cfgtest;

namespace {

// A file that cannot be opened, for example a missing one, reads as empty bytes.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The mode is set with chmod after the close, so the file ends with exactly the mode asked for
// whatever the umask is. A failed open ends only this helper, as gtest's fatal assertions do in a
// void function.
void writeFile(const QString &path, const QByteArray &bytes, mode_t mode = 0644)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    ::chmod(QFile::encodeName(path).constData(), mode);
}

// Only permission bits, including setuid, setgid and sticky, are kept; the file type is masked
// off. The stat result is not checked, so for a missing path the zeroed struct gives 0.
mode_t modeOf(const QString &path)
{
    struct stat info {};
    ::stat(QFile::encodeName(path).constData(), &info);
    return info.st_mode & 07777;
}

} // namespace

// Lets gtest print a notice in a failure message as its id, a beep mark, the quoted fixed text and
// detail, and its style.
void PrintTo(const MonitorNotice &notice, std::ostream *os)
{
    *os << '{' << notice.textId << (notice.beepFirst ? " beep " : " ") << '"' << notice.fixedText.toStdString()
        << "\" \"" << notice.detail.toStdString() << "\" " << notice.style << '}';
}

namespace {

// A notice known only by its text id, with an optional beep and the default style, fixed text and
// detail.
MonitorNotice box(UINT id, bool beep = false)
{
    MonitorNotice notice;
    notice.beepFirst = beep;
    notice.textId = id;
    return notice;
}

// The line a notice gets when the replaced file is kept.
const QString kKept = QStringLiteral("The old file is kept as Quorlane.cfg.bak.");

// Takes the notice by value and returns a copy whose detail is the line naming the kept backup.
MonitorNotice kept(MonitorNotice notice)
{
    notice.detail = kKept;
    return notice;
}

// A notice by text id with the OK button and the exclamation icon.
MonitorNotice documentBox(UINT id)
{
    MonitorNotice notice;
    notice.textId = id;
    notice.style = MB_OK | MB_ICONEXCLAMATION;
    return notice;
}

// The English texts, with our own.
QString texts(UINT id)
{
    // Four ids get formats of the test's own so that the expected texts can be written out in
    // full; any other id falls through to EnglishText.
    switch (id) {
    case 61900: return QStringLiteral("The old file is kept as %1.");
    case 61901: return QStringLiteral("%1 is read-only: changes will not be saved.");
    case 62300: return QStringLiteral("%1 cannot be created in %2: %3");
    case 62301: return QStringLiteral("%1 holds version %2; this Quorlane reads version %3.");
    default: return EnglishText(id);
    }
}

// Every test points the program folder at a fresh temporary folder before BuildConfigPath runs, so
// the paths resolve inside it. TearDown resets the override with an empty string so that later
// tests do not inherit it.
struct ConfigFolder : ::testing::Test
{
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        platform::overrideProgramFolder(dir.path());
        paths = BuildConfigPath();
    }
    void TearDown() override { platform::overrideProgramFolder(QString()); }

    QTemporaryDir dir;
    ConfigPaths paths;
    CCfgData cfg {EnglishText};
};

} // namespace

TEST_F(ConfigFolder, PathIsTheFileBesideTheProgram)
{
    EXPECT_EQ(paths.folder, dir.path() + u'/');
    EXPECT_EQ(paths.name, QStringLiteral("Quorlane.cfg"));
    EXPECT_EQ(paths.path, dir.path() + QStringLiteral("/Quorlane.cfg"));
}

// The file replaced keeps its mode: whoever read it still may.
TEST_F(ConfigFolder, SavesAreWholeAndKeepTheMode)
{
    // The replaced file already had mode 0644. The save must keep it rather than the 0600 that a
    // newly created file gets, as the next test shows. Listing hidden files too catches a
    // temporary file left beside it.
    writeFile(paths.path, "old", 0644);
    ASSERT_TRUE(cfg.SaveFile(paths.path));
    EXPECT_EQ(modeOf(paths.path), mode_t(0644));
    EXPECT_EQ(readFile(paths.path), DefaultFile());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("Quorlane.cfg")})
        << "no temporary file is left";

    // A folder that is not there: nothing is written, and the caller hears of it.
    EXPECT_FALSE(cfg.SaveFile(dir.path() + QStringLiteral("/missing/Quorlane.cfg")));
}

TEST_F(ConfigFolder, OpenCreatesAMissingFileFirst)
{
    // A plain load does not create the file. OpenConfigFile writes the defaults with mode 0600
    // first and then loads them.
    EXPECT_EQ(cfg.LoadFile(paths.path), CfgFileStatus::CannotOpen);
    EXPECT_EQ(cfg.OpenConfigFile(paths.folder, paths.name), CfgFileStatus::Loaded);
    EXPECT_EQ(readFile(paths.path), DefaultFile());
    EXPECT_EQ(modeOf(paths.path), mode_t(0600));
}

TEST_F(ConfigFolder, NoFileStartsWithDefaultsSilently)
{
    const ConfigLoadResult result = LoadConfiguration(cfg, paths, texts);
    EXPECT_TRUE(result.ok);
    EXPECT_TRUE(result.notices.isEmpty());
    EXPECT_EQ(readFile(paths.path), DefaultFile());
}

TEST_F(ConfigFolder, GoodFileIsLoadedAsItIs)
{
    // A width of 1024, where the defaults give 800, shows that the file's own settings were read,
    // and the bytes on disk stay as they were.
    const QByteArray small = BuildSmallFile().bytes;
    writeFile(paths.path, small);
    const ConfigLoadResult result = LoadConfiguration(cfg, paths, texts);
    EXPECT_TRUE(result.ok);
    EXPECT_TRUE(result.notices.isEmpty());
    EXPECT_EQ(cfg.m_nWndWidth, 1024);
    EXPECT_EQ(readFile(paths.path), small);
}

TEST_F(ConfigFolder, FileWhoseChecksumIsOffIsLoadedAndKept)
{
    // One byte of an otherwise good file is changed. It still loads with its device rows, gives no
    // notice, is left byte for byte as it was, and no backup is made.
    QByteArray small = BuildSmallFile().bytes;
    small[8] = char(small[8] ^ 0x5A);
    writeFile(paths.path, small);
    const ConfigLoadResult result = LoadConfiguration(cfg, paths, texts);
    EXPECT_TRUE(result.ok);
    EXPECT_TRUE(result.notices.isEmpty());
    EXPECT_EQ(cfg.m_arrDevices[COLSET_ATS][2].size(), 2);
    EXPECT_EQ(readFile(paths.path), small);
    EXPECT_FALSE(QFileInfo::exists(BackupPath(paths)));
}

TEST_F(ConfigFolder, OtherKeyBeepsAndIsReplaced)
{
    // A different byte 3 makes the load reject the file with a beeping notice that names the
    // backup. The backup holds the rejected bytes with owner-only mode, a default file takes its
    // place, and the key in memory is CFG_KEY again.
    QByteArray foreign = BuildSmallFile().bytes;
    foreign[3] = 0x79;
    writeFile(paths.path, foreign);
    const ConfigLoadResult result = LoadConfiguration(cfg, paths, texts);
    EXPECT_TRUE(result.ok);
    EXPECT_EQ(result.notices, QList<MonitorNotice>{kept(box(60843, true))});
    EXPECT_EQ(readFile(paths.path), DefaultFile());
    EXPECT_EQ(readFile(BackupPath(paths)), foreign);
    EXPECT_EQ(modeOf(BackupPath(paths)), 0600u);
    EXPECT_EQ(cfg.m_dwKey, CFG_KEY);
}

TEST_F(ConfigFolder, OtherVersionIsReplacedAndKept)
{
    // The header carries version 0x10000009 followed by filler. The notice is fixed text, the
    // 62301 format filled with the name and the two versions, rather than a text id; the width of
    // 800 shows that the defaults are in use.
    Bytes old;
    old.u32(0x78563412).u32(0x10000009).u32(0).i32(1).i32(2).repeat(0xAB, 300);
    writeFile(paths.path, old.bytes());
    const ConfigLoadResult result = LoadConfiguration(cfg, paths, texts);
    EXPECT_TRUE(result.ok);
    // The box says why the file was set aside: the version found and the one read.
    MonitorNotice told;
    told.fixedText = QStringLiteral("Quorlane.cfg holds version 0x10000009; this Quorlane reads version 0x10000010.\n")
                     + kKept;
    told.style = MB_OK | MB_ICONINFORMATION;
    EXPECT_EQ(result.notices, QList<MonitorNotice>{told});
    EXPECT_EQ(readFile(paths.path), DefaultFile());
    EXPECT_EQ(readFile(BackupPath(paths)), old.bytes());
    EXPECT_EQ(cfg.m_dwVersion, CFG_VERSION);
    EXPECT_EQ(cfg.m_nWndWidth, 800);
}

TEST_F(ConfigFolder, DamagedFileIsReportedAndReplaced)
{
    // Damaged settings must not reach the new file: nothing half-read stays.
    SmallFile small = BuildSmallFile();
    // Dropping the last byte damages the file. Two notices follow in order: the format error
    // naming the path, then the removal naming the path and the backup. The backup holds the
    // damaged bytes and defaults replace the file.
    writeFile(paths.path, small.bytes.left(small.bytes.size() - 1));
    const ConfigLoadResult result = LoadConfiguration(cfg, paths, texts);
    EXPECT_TRUE(result.ok);
    MonitorNotice format = documentBox(62341);
    format.detail = paths.path;
    MonitorNotice removed = box(60842);
    removed.detail = paths.path + u'\n' + kKept;
    EXPECT_EQ(result.notices, (QList<MonitorNotice>{format, removed}));
    EXPECT_EQ(readFile(paths.path), DefaultFile());
    EXPECT_EQ(readFile(BackupPath(paths)), small.bytes.left(small.bytes.size() - 1));
}

TEST_F(ConfigFolder, FileThatCanNeitherLoadNorGoEndsTheProgram)
{
    // A folder in the file's place: it cannot be opened, replaced or removed.
    ASSERT_TRUE(QDir(dir.path()).mkdir(paths.name));
    const ConfigLoadResult result = LoadConfiguration(cfg, paths, texts);
    EXPECT_FALSE(result.ok);
    // Each box names the file, and the failures say the system's reason.
    MonitorNotice open = documentBox(62340);
    open.detail = paths.path + QStringLiteral(": Is a directory");
    MonitorNotice removing = box(60842);
    removing.detail = paths.path;
    MonitorNotice failed = box(60844);
    failed.detail = paths.path + QStringLiteral(": Is a directory");
    EXPECT_EQ(result.notices, (QList<MonitorNotice>{open, removing, failed}));
}

// A program folder that its user may not write, and no file in it, as an
// ordinary user meets it (the tests run as root, who may write anywhere).
TEST_F(ConfigFolder, AFolderThatCannotBeWrittenIsNamedWithTheReason)
{
    // The folder becomes 0755 so user nobody may enter it but not write it. The forked child
    // inherits cfg and paths, drops its groups, then its gid, then its uid, since after setuid it
    // could no longer change the others. It writes the result as "ok" or "ends" and one id|fixed
    // text|detail line per notice into the pipe, and exits 0 only if every byte was written.
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
    int out[2];
    ASSERT_EQ(::pipe(out), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(out[0]);
        const uid_t nobody = 65534;
        if (::setgroups(0, nullptr) != 0 || ::setgid(nobody) != 0 || ::setuid(nobody) != 0)
            ::_exit(2);
        const ConfigLoadResult result = LoadConfiguration(cfg, paths, texts);
        QByteArray told = result.ok ? "ok" : "ends";
        for (const MonitorNotice &notice : result.notices)
            told += '\n' + QByteArray::number(notice.textId) + '|' + notice.fixedText.toUtf8() + '|'
                    + notice.detail.toUtf8();
        const bool written = ::write(out[1], told.constData(), size_t(told.size())) == told.size();
        ::_exit(written ? 0 : 3);
    }
    ::close(out[1]);
    QByteArray told;
    char buffer[4096];
    for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;)
        told.append(buffer, n);
    ::close(out[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    // There was no file to remove: the open's box says where and why, and
    // the program ends.
    const QByteArray expected = "ends\n62340||Quorlane.cfg cannot be created in " + QFile::encodeName(paths.folder)
                                + ": Permission denied\n62342||";
    EXPECT_EQ(told, expected);
    EXPECT_FALSE(QFileInfo::exists(paths.path));
}

TEST_F(ConfigFolder, AReadOnlyFileIsUsedAndNeverReplaced)
{
    // Rows of its own and another window size: none of it may be lost.
    const QByteArray small = BuildSmallFile().bytes;
    // The file is only owner-readable, so it is loaded with its 1024 width and one information
    // notice. Each later SaveFile returns false and leaves the bytes, the 0400 mode and the
    // folder's listing as they were.
    writeFile(paths.path, small, 0400);
    const ConfigLoadResult result = LoadConfiguration(cfg, paths, texts);
    EXPECT_TRUE(result.ok);
    MonitorNotice told;
    told.fixedText = QStringLiteral("Quorlane.cfg is read-only: changes will not be saved.");
    told.style = MB_OK | MB_ICONINFORMATION;
    EXPECT_EQ(result.notices, QList<MonitorNotice>{told});
    EXPECT_EQ(cfg.m_nWndWidth, 1024);
    // Saves later on (a group change, the close) leave it as it is.
    EXPECT_FALSE(cfg.SaveFile(paths.path));
    EXPECT_EQ(readFile(paths.path), small);
    EXPECT_EQ(modeOf(paths.path), mode_t(0400));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("Quorlane.cfg")});
}

TEST_F(ConfigFolder, EachRepairKeepsTheEarlierBackups)
{
    // Two rejected files in turn go to Quorlane.cfg.bak and then to the second backup name, so the
    // first backup is never overwritten. A third repair reports its backup as Quorlane.cfg.bak3.
    QByteArray first = BuildSmallFile().bytes;
    first[3] = 0x79;
    QByteArray second = first;
    second[3] = 0x7A;
    for (const QByteArray &foreign : {first, second}) {
        writeFile(paths.path, foreign);
        ASSERT_TRUE(LoadConfiguration(cfg, paths, texts).ok);
    }
    EXPECT_EQ(readFile(BackupPath(paths)), first);
    EXPECT_EQ(readFile(BackupPath(paths, 2)), second);
    EXPECT_EQ(readFile(paths.path), DefaultFile());
    writeFile(paths.path, first);
    const ConfigLoadResult third = LoadConfiguration(cfg, paths, texts);
    ASSERT_FALSE(third.notices.isEmpty());
    EXPECT_EQ(third.notices[0].detail, QStringLiteral("The old file is kept as Quorlane.cfg.bak3."));
}

// A program folder every user may write, where another user put the file,
// or a pipe lies in its place: neither is read (the pipe would hold the
// start for good) nor replaced; the program runs on the defaults and says why.
TEST_F(ConfigFolder, AFileNotToTakeIsNeitherReadNorReplaced)
{
    // The folder becomes writable by everyone. Each case plants either a pipe or a file owned by
    // the other user, which writeFile then fills as root; that leaves the owner unchanged, since
    // rewriting an existing file does not change who owns it.
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0777), 0);
    const QByteArray small = BuildSmallFile().bytes;
    const struct
    {
        const char *name;
        std::function<void()> plant;
        QString told;
    } cases[] = {
        {"a pipe", [&] { ASSERT_EQ(::mkfifo(QFile::encodeName(paths.path).constData(), 0600), 0); },
         paths.path + QStringLiteral(" is not a plain file: the program does not use it.")},
        {"their file",
         [&] {
             harness::makeFileAsOtherUser(paths.path.toStdString());
             writeFile(paths.path, small);
         },
         paths.path + QStringLiteral(" belongs to user nobody: the program does not use it, as that user may read and "
                                     "change it.")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(paths.path);
        c.plant();
        CCfgData loaded{EnglishText};
        // LoadLangString2 supplies the texts here instead of texts(). notSavedWhy carries the same
        // reason as the notice, the window width is the default 800, and listing with QDir::System
        // shows the pipe too, so no backup or temporary file may appear beside the planted entry.
        const ConfigLoadResult result = LoadConfiguration(loaded, paths, &LoadLangString2);
        EXPECT_TRUE(result.ok);
        EXPECT_EQ(result.notSavedWhy, c.told);
        MonitorNotice told;
        told.fixedText = c.told;
        told.detail = QStringLiteral("The device lists start empty, and nothing is saved to Quorlane.cfg.");
        told.style = MB_OK | MB_ICONEXCLAMATION;
        EXPECT_EQ(result.notices, QList<MonitorNotice>{told});
        EXPECT_EQ(loaded.m_nWndWidth, 800);
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot),
                  QStringList{QStringLiteral("Quorlane.cfg")});
    }
    // After the loop the other user's file from the last case still holds its bytes, unread and
    // unreplaced.
    EXPECT_EQ(readFile(paths.path), small);
}
