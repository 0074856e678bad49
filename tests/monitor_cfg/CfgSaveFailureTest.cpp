// A save of "Quorlane.cfg" that fails is told in a box with the file and
// the reason, once for each cause, and the next save tries again.
#include "CfgGolden.h"
#include "monitor/core/CfgDocument.h"
#include "platform/core/MessageBoxService.h"
#include "tests/harness/OtherUser.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Installs itself as the message box service for as long as it lives and hands the service back
// with nullptr when it ends, so each test body should hold one recorder at a time; every box's
// text and style is kept in order for the checks.
class RecordedBoxes final : public platform::MessageBoxService
{
public:
    RecordedBoxes() { platform::setMessageBoxService(this); }
    ~RecordedBoxes() override { platform::setMessageBoxService(nullptr); }
    // Answers IDOK at once, as if OK were pressed, so no box waits for a person; the owner window
    // and the title are not recorded.
    int show(HWND, const QString &text, const QString &, UINT style) override
    {
        texts.append(text);
        styles.append(style);
        return IDOK;
    }
    QStringList texts;
    QList<UINT> styles;
};

// One document is saved six times in a row, so what it remembers of earlier failures decides
// whether each step shows a box.
TEST(CfgSaveFailure, IsToldOncePerCauseAndTheNextSaveTriesAgain)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Quorlane.cfg"));
    CCfgDocument doc(&cfgtest::EnglishText);
    RecordedBoxes boxes;
    // The reason passed in is the system's error text as the box quotes it, for example "Is a
    // directory" when a folder stands at the path.
    const auto told = [&](const char *reason) {
        return QStringLiteral("The settings could not be saved to %1: %2.").arg(path, QLatin1String(reason));
    };
    // Removes whatever occupies the path, a folder or a file, so the next step starts with nothing
    // there; each call is harmless when the path is already empty.
    const auto clear = [&] {
        QDir(path).removeRecursively();
        QFile::remove(path);
    };
    const auto folder = [&] {
        clear();
        QDir().mkdir(path);
    };
    // Leaves an empty file that only its owner may read, which the save then fails to replace with
    // "Permission denied"; the ASSERT_TRUE ends only this lambda, not the test.
    const auto readOnlyFile = [&] {
        clear();
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.setPermissions(QFile::ReadOwner);
    };
    // The boxes listed for each step are every box shown so far, not just the new ones. So a step
    // whose list matches the one before showed nothing: the repeated folder (step 2) and the
    // successful save (step 4). The success also ends the remembered cause, so the folder at step
    // 5 is told again, and TellNextSaveFailure makes step 6 tell the same cause once more.
    const struct
    {
        const char *what;
        std::function<void()> before;
        bool saved;
        QStringList boxesAfter;
    } steps[] = {
        {"a folder in the file's place", folder, false, {told("Is a directory")}},
        {"the same cause again", [] {}, false, {told("Is a directory")}},
        {"another cause", readOnlyFile, false, {told("Is a directory"), told("Permission denied")}},
        {"the cause gone", clear, true, {told("Is a directory"), told("Permission denied")}},
        {"the first cause back", folder, false,
         {told("Is a directory"), told("Permission denied"), told("Is a directory")}},
        {"a save the person asked for", [&] { doc.TellNextSaveFailure(); }, false,
         {told("Is a directory"), told("Permission denied"), told("Is a directory"), told("Is a directory")}},
    };
    doc.m_nWndWidth = 1024; // a change that must reach the file in the end
    for (const auto &step : steps) {
        step.before();
        EXPECT_EQ(bool(doc.OnSaveDocument(path)), step.saved) << step.what;
        EXPECT_EQ(boxes.texts, step.boxesAfter) << step.what;
    }
    // Masking with MB_ICONMASK keeps only the icon bits of each style, so other flags in the style
    // do not matter and every recorded box must carry the stop icon.
    for (UINT style : boxes.styles)
        EXPECT_EQ(style & MB_ICONMASK, UINT(MB_ICONSTOP));

    // With the path cleared, one more save must succeed. The bytes on disk must equal SaveBytes,
    // and a fresh load must give back the width set before the failures, so no failed save lost
    // the change.
    clear();
    ASSERT_TRUE(doc.OnSaveDocument(path));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), doc.SaveBytes());
    CCfgData loaded(&cfgtest::EnglishText);
    ASSERT_EQ(loaded.LoadFile(path), CfgFileStatus::Loaded);
    EXPECT_EQ(loaded.m_nWndWidth, 1024);
}

// The box names the reason the system gave: a folder on a read-only mount
// is not one the user is refused, and one they may not write is.
TEST(CfgSaveFailure, NamesTheSystemsReason)
{
    // Mounting, even in a private namespace, and running the body as a second user both need root,
    // so the test is skipped for anyone else.
    if (::geteuid() != 0)
        GTEST_SKIP() << "a read-only mount and a second user need root";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // QTemporaryDir makes its folder for the owner alone; 0755 lets the second user enter it and
    // reach the folder below without being able to write there.
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
    const QString folder = dir.filePath(QStringLiteral("programs"));
    ASSERT_TRUE(QDir().mkdir(folder));
    const QString path = folder + QStringLiteral("/Quorlane.cfg");
    // Runs in the process that is set up for the case. A failure ends that process at once with
    // code 3 instead of returning into the test body.
    const auto writeFile = [&] {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write("old") != 3)
            ::_exit(3);
    };
    // In the child's own mount namespace: the machine's mounts are untouched.
    const auto readOnlyMount = [&](bool withFile) {
        return [&, withFile] {
            const QByteArray target = QFile::encodeName(folder);
            if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0
                || ::mount("tmpfs", target.constData(), "tmpfs", 0, "mode=0755") != 0)
                ::_exit(2);
            if (withFile)
                writeFile();
            if (::mount(nullptr, target.constData(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) != 0)
                ::_exit(2);
        };
    };
    // User 0 is root, whom only the read-only mount refuses. The other uid is refused by the
    // folder, which root created and only root may write, whether or not a file is already there.
    const struct
    {
        const char *what;
        uid_t user;
        std::function<void()> asRoot;
        const char *reason;
    } cases[] = {
        {"a read-only mount, the file there", 0, readOnlyMount(true), "Read-only file system"},
        {"a read-only mount, no file yet", 0, readOnlyMount(false), "Read-only file system"},
        {"another user's folder, the file there", harness::kOtherUid, writeFile, "Permission denied"},
        {"another user's folder, no file yet", harness::kOtherUid, [] {}, "Permission denied"},
    };
    // Each case removes the file first, so a file left by an earlier case does not count. Files
    // made inside a case's private tmpfs are never seen here.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(path);
        // The body builds its own document and recorder, so no failure is remembered from one case
        // to the next. It returns "saved" or every box text joined by newlines, so a success, no
        // box or more than one box all fail the single-line comparison.
        const std::string told = harness::runAsUser(
            c.user, {},
            [&] {
                CCfgDocument doc(&cfgtest::EnglishText);
                RecordedBoxes boxes;
                const bool saved = doc.OnSaveDocument(path);
                return (saved ? QStringLiteral("saved") : boxes.texts.join(u'\n')).toStdString();
            },
            c.asRoot);
        EXPECT_EQ(told, QStringLiteral("The settings could not be saved to %1: %2.")
                            .arg(path, QLatin1String(c.reason))
                            .toStdString());
    }
}

} // namespace
