#include "devlogs/DeviceLogFolder.h"
#include "tests/harness/OtherUser.h"
#include "tests/harness/Process.h"
#include "tests/harness/TeamUsers.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <linux/fuse.h>
#include <memory>
#include <poll.h>
#include <sched.h>
#include <string>
#include <sys/eventfd.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// The log folder `logs<n>` in `base`, the user's, with `mode`; empty when it
// cannot be made so.
std::string usersLogFolder(const QTemporaryDir &base, int n, uid_t user, mode_t mode)
{
    const std::string logs = QFile::encodeName(base.filePath(QStringLiteral("logs%1").arg(n))).toStdString();
    if (::mkdir(logs.c_str(), 0755) != 0 || ::chown(logs.c_str(), user, user) != 0 || ::chmod(logs.c_str(), mode) != 0)
        return {};
    return logs;
}

// Removes the folder at `path` and what it holds, as `rm -r` would:
// "removed", else why the first step that failed did.
std::string removeTree(const std::string &path)
{
    const std::string inside = path + "/PageLogEvent.csv";
    if ((::unlink(inside.c_str()) != 0 && errno != ENOENT) || ::rmdir(path.c_str()) != 0)
        return std::strerror(errno);
    return "removed";
}

// A temporary folder all may search, whose immutable and append-only
// attributes are taken off all under it as it ends: they would keep it from
// going.
struct AttributedBase
{
    QTemporaryDir dir;
    const bool ready = dir.isValid() && ::chmod(QFile::encodeName(dir.path()).constData(), 0755) == 0;
    ~AttributedBase() { harness::runCommand({"chattr", "-R", "-i", "-a", QFile::encodeName(dir.path()).toStdString()}); }
};

// Another user's device folder holding a page, of the group team, which may
// write it, in the log folder `logs<n>` of `viewer`'s with `logsMode`:
// what the viewer is told of it, and what comes of alice, a member of team,
// removing it. `acl`, where given, is set on the device folder; `spoil`,
// where given, is run on it as root before the viewer looks.
struct GroupsFolderTried
{
    std::string told;
    std::string removed;
};
GroupsFolderTried tryTheGroupsFolder(const QTemporaryDir &base, int n, uid_t viewer, mode_t logsMode,
                                     const char *acl = nullptr,
                                     const std::function<void(const std::string &)> &spoil = {})
{
    const std::string logs = usersLogFolder(base, n, viewer, logsMode);
    if (logs.empty())
        return {"no log folder", {}};
    const std::string device = logs + "/UPS_127.0.0.2";
    harness::runChecked({"/bin/sh", "-c", "mkdir -m 0775 \"$0\" && echo x > \"$0/PageLogEvent.csv\" && chown -R "
                                          + std::to_string(harness::kOtherUid) + ":" + std::to_string(harness::kTeam)
                                          + " \"$0\"",
                         device});
    if (acl)
        harness::runChecked({"setfacl", "-m", acl, device});
    if (spoil)
        spoil(device);
    const QString path = QString::fromStdString(device);
    GroupsFolderTried tried;
    tried.told = harness::runAsUser(viewer, {}, [&] { return DeviceLogFolder::open(path).refusalText().toStdString(); });
    tried.removed = harness::runAsUser(harness::kAlice, {harness::kTeam}, [&] { return removeTree(device); });
    return tried;
}

// Another user's device folder in a log folder of the user's own that
// others may write: what the refusal tells the user to do is what the user
// can do. Their folder holding a page cannot be emptied by the user, so
// only they or root may remove it; an empty one the user may.
TEST(DeviceLogFolderRefusal, TellsTheUserToRemoveOnlyWhatTheUserMayRemove)
{
    constexpr uid_t kUser = 64000;
    const QString removeIt = QStringLiteral("Remove it, and the program makes a folder of its own there.");
    const QString theirsRemove = QStringLiteral("Only its owner, user nobody, or root may remove it.");
    const struct
    {
        const char *what;
        mode_t mode;
        bool holdsPage;
        const QString &told;
    } cases[] = {
        {"their folder with a page, the user's sticky log folder", 01777, true, theirsRemove},
        {"their folder with a page, the user's log folder open to all", 0777, true, theirsRemove},
        {"their empty folder, the user's sticky log folder", 01777, false, removeIt},
    };
    QTemporaryDir base;
    ASSERT_TRUE(base.isValid());
    ASSERT_EQ(::chmod(QFile::encodeName(base.path()).constData(), 0755), 0);
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const std::string logs = usersLogFolder(base, ++n, kUser, c.mode);
        ASSERT_FALSE(logs.empty());
        const std::string device = logs + "/UPS_127.0.0.2";
        harness::runChecked(harness::asOtherUser(
            {"/bin/sh", "-c", c.holdsPage ? "mkdir -m 0755 \"$0\" && echo x > \"$0/PageLogEvent.csv\"" : "mkdir -m 0755 \"$0\"",
             device}));
        const QString path = QString::fromStdString(device);
        const std::string told = harness::runAsUser(kUser, {}, [&] {
            const QString text = DeviceLogFolder::open(path).refusalText();
            // Does what the text asks for come off?
            return (text + u'|' + QString::fromStdString(removeTree(device))).toStdString();
        });
        const bool removable = c.told == removeIt;
        EXPECT_EQ(told, (path + QStringLiteral(" belongs to user nobody: the program does not use it, as that user may "
                                               "read and change it. ")
                         + c.told + u'|' + (removable ? QStringLiteral("removed") : QStringLiteral("Permission denied")))
                            .toStdString());
    }
}

// Another user's device folder holding a page, in a log folder the user may
// not write but its group may: neither the group's members nor the log
// folder's owner can empty it, so the text must name neither.
TEST(DeviceLogFolderRefusal, InAFolderTheUserMayNotWriteNamesNoOneWhoCannotRemoveIt)
{
    const harness::TeamUsers users;
    constexpr uid_t kStranger = 64002;
    QTemporaryDir base;
    ASSERT_TRUE(base.isValid());
    ASSERT_EQ(::chmod(QFile::encodeName(base.path()).constData(), 0755), 0);
    const std::string logs = QFile::encodeName(base.filePath(QStringLiteral("logs"))).toStdString();
    ASSERT_EQ(::mkdir(logs.c_str(), 0755), 0);
    ASSERT_EQ(::chown(logs.c_str(), harness::kBob, harness::kTeam), 0);
    ASSERT_EQ(::chmod(logs.c_str(), 0775), 0);
    const std::string device = logs + "/UPS_127.0.0.2";
    harness::runChecked({"/bin/sh", "-c", "mkdir -m 0755 \"$0\" && echo x > \"$0/PageLogEvent.csv\" && chown -R "
                                          + std::to_string(harness::kOtherUid) + " \"$0\"",
                         device});
    const QString path = QString::fromStdString(device);
    const std::string told =
        harness::runAsUser(kStranger, {}, [&] { return DeviceLogFolder::open(path).refusalText().toStdString(); });
    const struct
    {
        const char *who;
        uid_t uid;
        const char *named;
    } tries[] = {
        {"a member of the log folder's group", harness::kAlice, "members of its group, team"},
        {"the log folder's owner", harness::kBob, "the folder's owner, user bob"},
    };
    for (const auto &t : tries) {
        SCOPED_TRACE(t.who);
        const std::string removed = harness::runAsUser(t.uid, {harness::kTeam}, [&] { return removeTree(device); });
        ASSERT_EQ(removed, "Permission denied");
        EXPECT_EQ(told.find(t.named), std::string::npos) << told;
    }
}

// Another user's device folder holding a page that its group may write, in
// a log folder open to all: a member of that group empties and removes it,
// so a text that names only its owner and root is untrue.
TEST(DeviceLogFolderRefusal, ATextNamingWhoMayRemoveItLeavesOutNoOneWhoMay)
{
    const harness::TeamUsers users;
    constexpr uid_t kStranger = 64002;
    QTemporaryDir base;
    ASSERT_TRUE(base.isValid());
    ASSERT_EQ(::chmod(QFile::encodeName(base.path()).constData(), 0755), 0);
    const GroupsFolderTried tried = tryTheGroupsFolder(base, 1, kStranger, 0777);
    ASSERT_EQ(tried.removed, "removed") << "a member of the folder's group may not remove it";
    EXPECT_EQ(tried.told.find("Only its owner, user nobody, or root may remove it."), std::string::npos) << tried.told;
    EXPECT_NE(tried.told.find("Only its owner, user nobody, the members of its group, team, or root may remove it."),
              std::string::npos)
        << tried.told;
}

// The same folder where its group may not take it out of the log folder
// that holds it: the text must not name the group.
TEST(DeviceLogFolderRefusal, NamesTheFoldersGroupOnlyWhereItsMembersMayRemoveIt)
{
    const harness::TeamUsers users;
    constexpr uid_t kStranger = 64002;
    const struct
    {
        const char *what;
        mode_t logsMode;
        const char *acl;
        const char *removed;
    } cases[] = {
        {"only its owner may write the log folder", 0755, nullptr, "Permission denied"},
        {"the log folder is sticky", 01777, nullptr, "Operation not permitted"},
        // The group's bits are the list's mask then, not what the group may.
        {"an access list lets the group only read it", 0777, "g::r-x,m::rwx", "Permission denied"},
    };
    QTemporaryDir base;
    ASSERT_TRUE(base.isValid());
    ASSERT_EQ(::chmod(QFile::encodeName(base.path()).constData(), 0755), 0);
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const GroupsFolderTried tried = tryTheGroupsFolder(base, ++n, kStranger, c.logsMode, c.acl);
        ASSERT_EQ(tried.removed, c.removed);
        EXPECT_EQ(tried.told.find("members of its group, team"), std::string::npos) << tried.told;
        EXPECT_NE(tried.told.find("Only its owner, user nobody, or root may remove it."), std::string::npos) << tried.told;
    }
}

// The group's folder where what the modes allow its members is not what
// they may do: the file system's attributes keep the page or the folder in,
// or the members cannot reach the log folder at all. The text must not name
// the group.
TEST(DeviceLogFolderRefusal, NamesNoGroupWhoseMembersAreKeptOutBeyondTheModes)
{
    const harness::TeamUsers users;
    constexpr uid_t kStranger = 64002;
    const auto attribute = [](const char *flag, const char *under) {
        return [=](const std::string &device) { harness::runChecked({"chattr", flag, device + under}); };
    };
    const struct
    {
        const char *what;
        std::function<void(const std::string &)> spoil;
        const char *removed;
    } cases[] = {
        {"its page is immutable", attribute("+i", "/PageLogEvent.csv"), "Operation not permitted"},
        {"its folder is append-only", attribute("+a", ""), "Operation not permitted"},
        {"the log folder is append-only", attribute("+a", "/.."), "Operation not permitted"},
        {"only the viewer may search the folder above the log folder",
         [](const std::string &device) {
             const std::string above = device + "/../..";
             harness::runChecked({"chown", std::to_string(kStranger), above});
             harness::runChecked({"chmod", "0700", above});
         },
         "Permission denied"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const AttributedBase base;
        ASSERT_TRUE(base.ready);
        const GroupsFolderTried tried = tryTheGroupsFolder(base.dir, 1, kStranger, 0777, nullptr, c.spoil);
        ASSERT_EQ(tried.removed, c.removed);
        EXPECT_EQ(tried.told.find("members of its group, team"), std::string::npos) << tried.told;
    }
}

// Another user's device folder that all may write, holding a folder of
// theirs with a page: the user can empty the first but not the second, so
// the text must not ask the user to remove it.
TEST(DeviceLogFolderRefusal, AFolderKeptFullFurtherDownIsNoneTheUserMayRemove)
{
    constexpr uid_t kUser = 64000;
    QTemporaryDir base;
    ASSERT_TRUE(base.isValid());
    ASSERT_EQ(::chmod(QFile::encodeName(base.path()).constData(), 0755), 0);
    const std::string logs = QFile::encodeName(base.filePath(QStringLiteral("logs"))).toStdString();
    ASSERT_EQ(::mkdir(logs.c_str(), 0755), 0);
    ASSERT_EQ(::chown(logs.c_str(), kUser, kUser), 0);
    ASSERT_EQ(::chmod(logs.c_str(), 0777), 0);
    const std::string device = logs + "/UPS_127.0.0.2";
    harness::runChecked(harness::asOtherUser(
        {"/bin/sh", "-c", "mkdir \"$0\" && chmod 0777 \"$0\" && mkdir -m 0755 \"$0/old\" && echo x > \"$0/old/PageLogEvent.csv\"",
         device}));
    const QString path = QString::fromStdString(device);
    const std::string told = harness::runAsUser(kUser, {}, [&] {
        const QString text = DeviceLogFolder::open(path).refusalText();
        const std::string old = device + "/old";
        const int error = ::rmdir(old.c_str()) == 0 && ::rmdir(device.c_str()) == 0 ? 0 : errno;
        return (text + u'|' + QString::fromLocal8Bit(error ? std::strerror(error) : "removed")).toStdString();
    });
    EXPECT_NE(told.find("|Directory not empty"), std::string::npos) << "the user removed it: " << told;
    EXPECT_EQ(told.find("Remove it, and the program makes a folder of its own there."), std::string::npos) << told;
}

// Another user's device folder the user could empty by its modes, where
// the file system's attributes keep what it holds, or the folder itself, in:
// the user cannot remove it, and only root, clearing them, may.
TEST(DeviceLogFolderRefusal, AFolderItsAttributesKeepInIsNoneTheUserMayRemove)
{
    constexpr uid_t kUser = 64000;
    const char *const holdingAPage = "mkdir -m 0777 \"$0\" && echo x > \"$0/PageLogEvent.csv\"";
    const char *const empty = "mkdir -m 0777 \"$0\"";
    const struct
    {
        const char *what;
        const char *make;
        const char *flag;
        const char *under;
    } cases[] = {
        {"its page is immutable", holdingAPage, "+i", "/PageLogEvent.csv"},
        {"it is append-only", holdingAPage, "+a", ""},
        {"its log folder is append-only", holdingAPage, "+a", "/.."},
        {"its log folder is immutable", holdingAPage, "+i", "/.."},
        {"it is empty and immutable", empty, "+i", ""},
        {"it is empty and append-only", empty, "+a", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const AttributedBase base;
        ASSERT_TRUE(base.ready);
        const std::string logs = usersLogFolder(base.dir, 1, kUser, 0777);
        ASSERT_FALSE(logs.empty());
        const std::string device = logs + "/UPS_127.0.0.2";
        harness::runChecked(harness::asOtherUser({"/bin/sh", "-c", c.make, device}));
        harness::runChecked({"chattr", c.flag, device + c.under});
        const QString path = QString::fromStdString(device);
        const std::string told = harness::runAsUser(kUser, {}, [&] {
            const QString text = DeviceLogFolder::open(path).refusalText();
            return (text + u'|' + QString::fromStdString(removeTree(device))).toStdString();
        });
        ASSERT_NE(told.find("|Operation not permitted"), std::string::npos) << "the user removed it: " << told;
        EXPECT_NE(told.find("Only root may remove it.|"), std::string::npos) << told;
    }
}

// Another user's device folder holding a page only its owner may write, in
// a log folder that is append-only: its owner may not take it out, so the
// text must not name its owner as one who may remove it.
TEST(DeviceLogFolderRefusal, NamesNoOwnerWhoCannotRemoveIt)
{
    constexpr uid_t kStranger = 64002;
    const AttributedBase base;
    ASSERT_TRUE(base.ready);
    const std::string logs = usersLogFolder(base.dir, 1, kStranger, 0777);
    ASSERT_FALSE(logs.empty());
    const std::string device = logs + "/UPS_127.0.0.2";
    harness::runChecked(
        harness::asOtherUser({"/bin/sh", "-c", "mkdir -m 0755 \"$0\" && echo x > \"$0/PageLogEvent.csv\"", device}));
    harness::runChecked({"chattr", "+a", logs});
    const QString path = QString::fromStdString(device);
    const std::string told =
        harness::runAsUser(kStranger, {}, [&] { return DeviceLogFolder::open(path).refusalText().toStdString(); });
    const std::string removed = harness::runAsUser(harness::kOtherUid, {}, [&] { return removeTree(device); });
    ASSERT_EQ(removed, "Operation not permitted");
    EXPECT_NE(told.find("Only root may remove it."), std::string::npos) << told;
}

// Another user's device folder that all may write, in a log folder the user
// may write, whose tree the user can take apart as `rm -rf` does: the text
// asks the user to remove it, and the user can.
TEST(DeviceLogFolderRefusal, AFolderTheUserCanEmptyIsOneTheUserMayRemove)
{
    constexpr uid_t kUser = 64000;
    // Each as the other user, in their device folder.
    const struct
    {
        const char *what;
        std::vector<std::string> argv;
    } cases[] = {
        {"its folders lead beyond the longest path a name may have",
         {"/usr/bin/python3", "-c",
          "import os\nfor _ in range(24):\n    os.mkdir('n' * 200)\n    os.chmod('n' * 200, 0o777)\n    os.chdir('n' * 200)"}},
    };
    QTemporaryDir base;
    ASSERT_TRUE(base.isValid());
    ASSERT_EQ(::chmod(QFile::encodeName(base.path()).constData(), 0755), 0);
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const std::string logs = usersLogFolder(base, ++n, kUser, 0777);
        ASSERT_FALSE(logs.empty());
        const std::string device = logs + "/UPS_127.0.0.2";
        harness::runChecked(harness::asOtherUser({"/bin/mkdir", "-m", "0777", device}));
        std::vector<std::string> inside = {"/bin/sh", "-c", "cd \"$0\" && exec \"$@\"", device};
        inside.insert(inside.end(), c.argv.begin(), c.argv.end());
        harness::runChecked(harness::asOtherUser(inside));
        const QString path = QString::fromStdString(device);
        const std::string told = harness::runAsUser(kUser, {}, [&] {
            const QString text = DeviceLogFolder::open(path).refusalText();
            const std::string remove = "rm -rf '" + device + "' && test ! -e '" + device + "'";
            return (text + u'|' + QString::fromLatin1(std::system(remove.c_str()) == 0 ? "removed" : "kept")).toStdString();
        });
        EXPECT_EQ(told, (path + QStringLiteral(" belongs to user nobody: the program does not use it, as that user may "
                                               "read and change it. Remove it, and the program makes a folder of its "
                                               "own there.|removed"))
                            .toStdString());
    }
}

} // namespace

namespace {

// A file server mounted at `point` (as a network one is) that answers the
// kernel's greeting and then nothing more, as one whose host went away:
// anything that looks into it waits until `fd` closes.
struct StuckFileServer
{
    int fd = -1;

    // In a mount namespace of the calling process's own.
    explicit StuckFileServer(const std::string &point)
    {
        if (!mount(point))
            close();
    }
    bool mount(const std::string &point)
    {
        fd = ::open("/dev/fuse", O_RDWR | O_CLOEXEC);
        if (fd < 0 || ::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            return false;
        const std::string options = "fd=" + std::to_string(fd) + ",rootmode=40755,user_id=0,group_id=0,allow_other";
        if (::mount("stuck", point.c_str(), "fuse", MS_NOSUID | MS_NODEV, options.c_str()) != 0)
            return false;
        std::vector<char> request(FUSE_MIN_READ_BUFFER + (1 << 20));
        const ssize_t n = ::read(fd, request.data(), request.size());
        const auto *in = reinterpret_cast<const fuse_in_header *>(request.data());
        if (n < ssize_t(sizeof *in) || in->opcode != FUSE_INIT)
            return false;
        struct
        {
            fuse_out_header header;
            fuse_init_out init;
        } reply{};
        reply.header.len = sizeof reply;
        reply.header.unique = in->unique;
        reply.init.major = FUSE_KERNEL_VERSION;
        reply.init.minor = FUSE_KERNEL_MINOR_VERSION;
        reply.init.max_write = 4096;
        return ::write(fd, &reply, sizeof reply) == ssize_t(sizeof reply);
    }
    ~StuckFileServer() { close(); }
    void close()
    {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }

    // Runs `step` in a thread: "asked" where the mount was asked something
    // before `step` ended (it is then let go by closing the mount's line),
    // else what `step` gave.
    std::string whetherAsked(const std::function<std::string()> &step)
    {
        const int done = ::eventfd(0, EFD_CLOEXEC);
        std::string result;
        std::thread worker([&] {
            result = step();
            const uint64_t one = 1;
            (void)!::write(done, &one, sizeof one);
        });
        pollfd watched[] = {{fd, POLLIN, 0}, {done, POLLIN, 0}};
        while (::poll(watched, 2, -1) < 0 && errno == EINTR) {
        }
        const bool asked = (watched[0].revents & POLLIN) != 0;
        if (asked)
            close();
        worker.join();
        ::close(done);
        return asked ? "asked" : result;
    }
};

} // namespace

// Another user's device folder the user may not empty, with a file server
// mounted in it whose host is gone: who may remove it is told without
// waiting on that server. The text is computed while the device log locks
// are held, which the window waits on.
TEST(DeviceLogFolderRefusal, TellsWhoMayRemoveAFolderWithoutWaitingOnAServerMountedInIt)
{
    QTemporaryDir base;
    ASSERT_TRUE(base.isValid());
    ASSERT_EQ(::chmod(QFile::encodeName(base.path()).constData(), 0755), 0);
    const std::string logs = usersLogFolder(base, 1, harness::kAlice, 0777);
    ASSERT_FALSE(logs.empty());
    const std::string device = logs + "/UPS_127.0.0.2";
    harness::runChecked(harness::asOtherUser(
        {"/bin/sh", "-c", "mkdir -m 0755 \"$0\" \"$0/share\" && echo x > \"$0/PageLogEvent.csv\"", device}));
    const QString path = QString::fromStdString(device);
    std::unique_ptr<StuckFileServer> server;
    const std::string told = harness::runAsUser(
        harness::kAlice, {},
        [&] {
            if (!server || server->fd < 0)
                return std::string("no file server");
            return server->whetherAsked([&] { return DeviceLogFolder::open(path).refusalText().toStdString(); });
        },
        [&] { server = std::make_unique<StuckFileServer>(device + "/share"); });
    ASSERT_NE(told, "asked") << "the text waited on the mounted server";
    EXPECT_NE(told.find("nobody"), std::string::npos) << told;
}
