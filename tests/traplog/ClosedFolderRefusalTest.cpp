#include "LogFixture.h"

#include "engine/RefusedFile.h"
#include "engine/TrapLog.h"
#include "tests/harness/OtherUser.h"
#include "tests/harness/Process.h"
#include "tests/harness/TeamUsers.h"
#include "tests/harness/TempDir.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <future>
#include <memory>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

using harness::kAlice;
using harness::kBob;
using harness::kOtherUid;
using harness::kTeam;

struct Person
{
    uid_t uid;
    std::vector<gid_t> groups;
};

// Makes the folder at `path` read-only for the calling child alone.
void mountReadOnly(const std::string &path)
{
    if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0
        || ::mount(path.c_str(), path.c_str(), nullptr, MS_BIND, nullptr) != 0
        || ::mount(nullptr, path.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0)
        ::_exit(2);
}

class ClosedFolderRefusalTest : public LogFixture
{
protected:
    void SetUp() override
    {
        LogFixture::SetUp();
        ASSERT_EQ(::chmod(QFile::encodeName(folder.path()).constData(), 0755), 0);
    }

    std::string makeFolder(uid_t owner, gid_t group, mode_t mode)
    {
        const std::string at = QFile::encodeName(path(QStringLiteral("shared%1").arg(++m_folders))).toStdString();
        EXPECT_EQ(::mkdir(at.c_str(), 0755), 0);
        EXPECT_EQ(::chown(at.c_str(), owner, group), 0);
        EXPECT_EQ(::chmod(at.c_str(), mode), 0);
        return at;
    }

    // Logs a trap as alice, the program beside her in `shared`, on a thread
    // of its own: "held" where it has not ended after a generous while.
    static std::string logATrapAsAlice(const std::string &shared, const std::function<void()> &asRoot)
    {
        return harness::runAsUser(
            kAlice, {},
            [&] {
                platform::overrideProgramFolder(QString::fromStdString(shared));
                const auto done = std::make_shared<std::promise<void>>();
                std::future<void> logged = done->get_future();
                std::thread([done] {
                    const TrapSet trap = MakeStartUpRecord("05/03/2026", "07:08:09");
                    AppendTrapLog(&trap);
                    done->set_value();
                }).detach();
                return std::string(logged.wait_for(std::chrono::seconds(20)) == std::future_status::ready ? "logged"
                                                                                                         : "held");
            },
            asRoot);
    }

private:
    int m_folders = 0;
};

// In a folder the user may not write, the refusal names who may remove the
// file; each case has someone try what the text says of them, and the text
// must not say what that try shows untrue.
TEST_F(ClosedFolderRefusalTest, WhoItSaysMayRemoveItIsTrue)
{
    const harness::TeamUsers users;
    constexpr gid_t kNoOnesGroup = 64005;
    constexpr uid_t kItsMember = 64005; // in kNoOnesGroup, as its own
    constexpr uid_t kStranger = 64002;
    const struct
    {
        const char *what;
        uid_t owner;
        gid_t group;
        mode_t mode;
        const char *acl; // setfacl's entries, if any
        bool readOnly;
        Person viewer;
        Person tries;
        const char *outcome; // of their removing it
        const char *untrue;  // what the text must then not say
    } cases[] = {
        {"every user may write it but its group, the user's", kBob, kTeam, 0757, "", false, {kAlice, {kTeam}},
         {kOtherUid, {}}, "removed", "Only the folder's owner, user bob, or root may remove it."},
        {"its group, the user's, may write it, but its list keeps the user out", 0, kTeam, 0775, "u:alice:r-x", false,
         {kAlice, {kTeam}}, {kAlice, {kTeam}}, "Permission denied",
         "Only members of the folder's group, team, or root may remove it."},
        {"its list lets another group write it, not its own", 0, kNoOnesGroup, 0755, "g:team:rwx", false,
         {kStranger, {}}, {kBob, {kTeam}}, "removed", "Only members of the folder's group, 64005, or root may remove it."},
        {"its list lets another group write it: its own group may not", 0, kNoOnesGroup, 0755, "g:team:rwx", false,
         {kStranger, {}}, {kItsMember, {kNoOnesGroup}}, "Permission denied", "members of the folder's group, 64005"},
        {"sticky, its group may write it", kBob, kTeam, 01775, "", false, {kStranger, {}}, {kAlice, {kTeam}},
         "Operation not permitted", "members of its group, team"},
        {"read-only, of another user's", kBob, kBob, 0755, "", true, {kAlice, {}}, {kBob, {}}, "Read-only file system",
         "the folder's owner, user bob"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const std::string shared = makeFolder(c.owner, c.group, c.mode);
        if (*c.acl)
            harness::runChecked({"setfacl", "-m", c.acl, shared});
        const std::string log = shared + "/kttrap.log";
        harness::theirFile(log, "their lines").plant();
        const std::function<void()> asRoot = c.readOnly ? std::function<void()>([&] { mountReadOnly(shared); })
                                                        : std::function<void()>();
        const std::string told = harness::runAsUser(
            c.viewer.uid, c.viewer.groups,
            [&] {
                const platform::OwnFileOpen opened = platform::OpenOwnFile(QString::fromStdString(log), O_RDONLY);
                return opened.refusal ? RefusedFileText(*opened.refusal).toStdString() : std::string("used");
            },
            asRoot);
        const std::string removed = harness::runAsUser(
            c.tries.uid, c.tries.groups,
            [&] { return std::string(::unlink(log.c_str()) == 0 ? "removed" : std::strerror(errno)); }, asRoot);
        ASSERT_EQ(removed, c.outcome) << "the case is not what it says";
        EXPECT_EQ(told.find(c.untrue), std::string::npos) << told;
    }
}

// The text of a refused trap log is built on the trap road, the first time;
// a group database that does not answer must not hold the traps' lines.
TEST_F(ClosedFolderRefusalTest, AGroupDatabaseThatDoesNotAnswerHoldsNoTrap)
{
    const harness::TempDir fifos;
    const std::string group = fifos.file("group");
    ASSERT_EQ(::mkfifo(group.c_str(), 0644), 0);
    const auto silentGroups = [&] {
        if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0
            || ::mount(group.c_str(), "/etc/group", nullptr, MS_BIND, nullptr) != 0)
            ::_exit(2);
    };
    const struct
    {
        const char *what;
        mode_t mode;
    } cases[] = {
        {"a folder of another user's", 0755},
        {"a folder of another user's its group may write", 0775},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const std::string shared = makeFolder(kBob, kTeam, c.mode);
        const std::string log = shared + "/kttrap.log";
        ASSERT_EQ(::symlink("/etc/hostname", log.c_str()), 0);
        ASSERT_EQ(::lchown(log.c_str(), kOtherUid, kOtherUid), 0);
        EXPECT_EQ(logATrapAsAlice(shared, silentGroups), "logged");
    }
}

// A folder of the user's own that the user closed: its owner may open it
// again and remove the file, so the text must not say the user may not.
TEST_F(ClosedFolderRefusalTest, InTheUsersOwnClosedFolderItDoesNotSayTheUserMayNotRemoveIt)
{
    const harness::TeamUsers users;
    const std::string shared = makeFolder(kAlice, kAlice, 0755);
    const std::string log = shared + "/kttrap.log";
    harness::theirFile(log, "their lines").plant();
    ASSERT_EQ(::chmod(shared.c_str(), 0555), 0);
    const std::string told = harness::runAsUser(kAlice, {}, [&] {
        const platform::OwnFileOpen opened = platform::OpenOwnFile(QString::fromStdString(log), O_RDONLY);
        const std::string text = opened.refusal ? RefusedFileText(*opened.refusal).toStdString() : "used";
        const bool removed = ::chmod(shared.c_str(), 0755) == 0 && ::unlink(log.c_str()) == 0;
        return text + (removed ? "|removed" : "|kept");
    });
    EXPECT_NE(told.find("|removed"), std::string::npos) << "the case is not what it says: " << told;
    EXPECT_EQ(told.find("so you may not remove it"), std::string::npos) << told;
}

// The same for the user database: a refused trap log is opened, and refused,
// for every trap, so a user database that does not answer must not hold the
// traps' lines whoever's the file is and whatever its folder.
TEST_F(ClosedFolderRefusalTest, AUserDatabaseThatDoesNotAnswerHoldsNoTrap)
{
    const harness::TempDir fifos;
    const std::string passwd = fifos.file("passwd");
    ASSERT_EQ(::mkfifo(passwd.c_str(), 0644), 0);
    const auto silentUsers = [&] {
        if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0
            || ::mount(passwd.c_str(), "/etc/passwd", nullptr, MS_BIND, nullptr) != 0)
            ::_exit(2);
    };
    enum class Planted { Nothing, TheirFile, TheirLink };
    const struct
    {
        const char *what;
        mode_t mode;
        Planted planted;
    } cases[] = {
        {"nothing there, a folder all may write: the silent database alone holds nothing", 0777, Planted::Nothing},
        {"their file, a folder of another user's", 0755, Planted::TheirFile},
        {"their file, a sticky folder all may write", 01777, Planted::TheirFile},
        {"their link, a folder of another user's", 0755, Planted::TheirLink},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const std::string shared = makeFolder(kBob, kTeam, c.mode);
        const std::string log = shared + "/kttrap.log";
        if (c.planted == Planted::TheirLink) {
            ASSERT_EQ(::symlink("/etc/hostname", log.c_str()), 0);
            ASSERT_EQ(::lchown(log.c_str(), kOtherUid, kOtherUid), 0);
        } else if (c.planted == Planted::TheirFile) {
            harness::theirFile(log, "their lines").plant();
        }
        EXPECT_EQ(logATrapAsAlice(shared, silentUsers), "logged");
    }
}

} // namespace
