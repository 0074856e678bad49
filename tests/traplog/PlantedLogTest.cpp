#include "LogFixture.h"

#include "engine/RefusedFile.h"
#include "engine/SystemLog.h"
#include "engine/SystemLogView.h"
#include "engine/TrapLog.h"
#include "tests/harness/OtherUser.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The program's folder is one every user may write; another user puts a
// link to a file of the user's, or a file of their own, in a log's place.
class PlantedLogTest : public LogFixture
{
protected:
    void SetUp() override
    {
        LogFixture::SetUp();
        ASSERT_EQ(::chmod(QFile::encodeName(folder.path()).constData(), 0777), 0);
        ASSERT_TRUE(home.isValid());
        writeProfile();
    }

    QString profile() const { return home.filePath(QStringLiteral(".profile")); }
    void writeProfile() const
    {
        filebytes::write(profile(), kProfile);
        ASSERT_EQ(::chmod(QFile::encodeName(profile()).constData(), 0644), 0);
    }
    void plant(const QString &name, bool link) const
    {
        if (link) {
            harness::linkAsOtherUser(profile().toStdString(), path(name).toStdString());
        } else {
            harness::makeFileAsOtherUser(path(name).toStdString());
            harness::runChecked(
                harness::asOtherUser({"/bin/sh", "-c", "printf '%s' \"$1\" > \"$0\"", path(name).toStdString(), kTheirs.toStdString()}));
        }
    }
    static mode_t modeOf(const QString &file)
    {
        struct stat info {};
        return ::stat(QFile::encodeName(file).constData(), &info) == 0 ? info.st_mode & 07777 : 0;
    }
    // What the system log's line says of `name`.
    QString refusal(const QString &name, bool link) const
    {
        return link ? path(name) + " is a link: the program does not use it, as it may lead to a file of anyone's. Remove "
                                   "it, and the program makes a file of its own there."
                    : path(name) + " belongs to user nobody: the program does not use it, as that user may read and change "
                                   "it. Remove it, and the program makes a file of its own there.";
    }
    // The planted thing and what it may lead to are as they were.
    void expectUntouched(const QString &name, bool link) const
    {
        EXPECT_EQ(filebytes::read(profile()), kProfile);
        EXPECT_EQ(modeOf(profile()), 0644u);
        if (link) {
            EXPECT_TRUE(QFileInfo(path(name)).isSymLink());
        } else {
            EXPECT_EQ(filebytes::read(path(name)), kTheirs);
            EXPECT_NE(modeOf(path(name)), 0600u);
        }
    }

    const QByteArray kProfile{"export PATH=/usr/bin\n"};
    const QByteArray kTheirs{"their lines"};
    QTemporaryDir home;
};

// A trap log that is not the user's own takes no line, feeds the readers
// nothing, and the system log says why, once.
TEST_F(PlantedLogTest, TheTrapLogRefusesItAndTheSystemLogSaysSo)
{
    for (const bool link : {true, false}) {
        SCOPED_TRACE(link ? "link" : "their file");
        QFile::remove(path("kttrap.log"));
        QFile::remove(path("system.log"));
        writeProfile();
        plant("kttrap.log", link);
        const TrapSet startUp = MakeStartUpRecord("05/03/2026", "07:08:09");
        AppendTrapLog(&startUp);
        AppendTrapLog(&startUp);
        expectUntouched("kttrap.log", link);
        int lines = 0;
        ReadTrapLog(TrapLogScope::WholeLog, [&](const TrapLogLine &) { ++lines; });
        EXPECT_EQ(lines, 0);
        EXPECT_EQ(AcknowledgeTrapLog(startUp), TrapLogAck::NotOpened);
        EXPECT_EQ(bytesOf("system.log"), utf16File({"05/03/2026,07:08:09," + refusal("kttrap.log", link)}));
    }
}

// A system log that is not the user's own takes no line; the viewer, where
// the user reads the log, is told why.
TEST_F(PlantedLogTest, TheSystemLogRefusesItAndTheViewerIsToldWhy)
{
    for (const bool link : {true, false}) {
        SCOPED_TRACE(link ? "link" : "their file");
        QFile::remove(path("system.log"));
        writeProfile();
        plant("system.log", link);
        EXPECT_EQ(WriteSystemLog("Velmora Start Up !!", "", kSysLogSourceOnly, 0), FALSE);
        std::vector<SystemLogRow> rows;
        const SystemLogRead read = ReadSystemLog(&g_csSystemLog, QString(), rows);
        EXPECT_FALSE(read.read);
        ASSERT_TRUE(read.refusal);
        EXPECT_EQ(read.refusal->path, path("system.log"));
        EXPECT_TRUE(rows.empty());
        expectUntouched("system.log", link);
    }
}

// What a refusal asks of the user follows what the user may do in the
// file's folder: remove it there and have the program make its own, or, in
// a sticky folder where only a thing's owner, the folder's owner and root
// remove it, or a folder the user may not write, who may.
TEST_F(PlantedLogTest, TheRefusalSaysWhoMayRemoveIt)
{
    constexpr uid_t kUser = 64000, kFolderOwner = 64001;
    const QString theirs = QStringLiteral(" belongs to user nobody: the program does not use it, as that user may read "
                                          "and change it. ");
    const QString secondName =
        QStringLiteral(" has a second name, and others may write in its folder: the program does not use it. ");
    const QString link = QStringLiteral(" is a link: the program does not use it, as it may lead to a file of anyone's. ");
    // Who may write a folder the user may not is not known without asking the user database.
    const QString closed = QStringLiteral(
        "You may not write its folder, so you may not remove it; the programs can run from a folder of your own.");
    enum class Planted { TheirFile, TheirLink, RootsSecondName };
    const struct
    {
        const char *what;
        mode_t mode;
        uid_t folderOwner;
        Planted planted;
        const QString &reason;
        QString removal;
    } cases[] = {
        {"their file, sticky folder of root's", 01777, 0, Planted::TheirFile, theirs,
         "Only its owner, user nobody, or root may remove it."},
        {"their link, sticky folder of root's", 01777, 0, Planted::TheirLink, link,
         "Only its owner, user nobody, or root may remove it."},
        {"their file, sticky folder of a third user's", 01777, kFolderOwner, Planted::TheirFile, theirs,
         "Only its owner, user nobody, the folder's owner, user 64001, or root may remove it."},
        {"their file, sticky folder of the user's", 01777, kUser, Planted::TheirFile, theirs,
         "Remove it, and the program makes a file of its own there."},
        {"their file, folder open to all", 0777, 0, Planted::TheirFile, theirs,
         "Remove it, and the program makes a file of its own there."},
        {"their file, folder of root's the user may not write", 0755, 0, Planted::TheirFile, theirs, closed},
        {"their file, folder of a third user's whose group may write", 0775, kFolderOwner, Planted::TheirFile, theirs,
         closed},
        {"root's file with a second name, sticky folder of root's", 01777, 0, Planted::RootsSecondName, secondName,
         "Only root may remove it."},
        {"root's file with a second name, sticky folder of a third user's", 01777, kFolderOwner,
         Planted::RootsSecondName, secondName, "Only the folder's owner, user 64001, or root may remove it."},
    };
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QString shared = path(QStringLiteral("shared%1").arg(++n));
        const std::string at = QFile::encodeName(shared).toStdString();
        ASSERT_EQ(::mkdir(at.c_str(), 0755), 0);
        ASSERT_EQ(::chown(at.c_str(), c.folderOwner, c.folderOwner), 0);
        ASSERT_EQ(::chmod(at.c_str(), c.mode), 0);
        const QString log = shared + QStringLiteral("/kttrap.log");
        switch (c.planted) {
        case Planted::TheirFile: harness::theirFile(log.toStdString(), "their lines").plant(); break;
        case Planted::TheirLink: harness::linkAsOtherUser(profile().toStdString(), log.toStdString()); break;
        case Planted::RootsSecondName:
            filebytes::write(log, "root's lines");
            ASSERT_EQ(::chmod(QFile::encodeName(log).constData(), 0644), 0);
            ASSERT_EQ(::link(QFile::encodeName(log).constData(), (at + "/backup").c_str()), 0);
            break;
        }
        const std::string told = harness::runAsUser(kUser, {}, [&] {
            const platform::OwnFileOpen opened = platform::OpenOwnFile(log, O_RDONLY);
            return opened.refusal ? RefusedFileText(*opened.refusal).toStdString() : std::string("used");
        });
        EXPECT_EQ(told, (log + c.reason + c.removal).toStdString());
    }
}

} // namespace
