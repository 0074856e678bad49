// UUCP lock files as other programs and other users of the machine leave
// them: only a live process that has the device open keeps it, or, where
// its open files cannot be read, one whose lock was made by a user who may
// use the device; anything else is stale and replaced, and nothing in the
// lock folder can make the lock code wait.
#include "platform/core/DeviceHolders.h"
#include "platform/core/UucpLock.h"
#include "tests/harness/OtherUser.h"
#include "tests/harness/PrivateView.h"
#include "tests/harness/Process.h"
#include "tests/harness/TempDir.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <future>
#include <grp.h>
#include <gtest/gtest.h>
#include <ostream>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

namespace platform {
// A holder as gtest shows it when a comparison fails.
void PrintTo(const UucpLockHolder &holder, std::ostream *out)
{
    *out << "{" << holder.lockFile.toStdString() << ", " << holder.pid << ", " << holder.program.toStdString() << ", "
         << holder.owner << (holder.hidden ? ", hidden" : "") << "}";
}
} // namespace platform

using namespace std::chrono_literals;
using platform::UucpLock;
using platform::UucpLockHolder;

namespace {

constexpr uid_t kNobody = 65534;

std::string tenDigits(pid_t pid)
{
    return QByteArray::number(pid).rightJustified(10, ' ').toStdString() + "\n";
}

// The form of old programs: the process id as a binary int.
std::string binary(pid_t pid)
{
    const int value = pid;
    return std::string(reinterpret_cast<const char *>(&value), sizeof value);
}

class UucpLockTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // As /run/lock: every user may leave files there.
        ASSERT_EQ(::mkdir(lockFolder().c_str(), 01777), 0);
        ::chmod(lockFolder().c_str(), 01777);
        ::setenv("VELMORA_LOCK_DIR", lockFolder().c_str(), 1);
        m_master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        ASSERT_GE(m_master, 0);
        ASSERT_EQ(::grantpt(m_master), 0);
        ASSERT_EQ(::unlockpt(m_master), 0);
        m_device = ::ptsname(m_master);
    }

    void TearDown() override
    {
        ::unsetenv("VELMORA_LOCK_DIR");
        if (m_master >= 0)
            ::close(m_master);
    }

    std::string lockFolder() const { return m_folder.file("lock"); }
    QString device() const { return QString::fromStdString(m_device); }
    std::string lockFile() const { return lockFolder() + "/" + platform::uucpLockName(device()).toStdString(); }
    // A file of another user's, as a second user of the machine leaves it.
    void plant(const std::string &content) const
    {
        m_folder.write("lock/" + platform::uucpLockName(device()).toStdString(), content);
        ASSERT_EQ(::lchown(lockFile().c_str(), kNobody, kNobody), 0);
    }
    // `step` runs on another thread: one that waits for ever on what lies
    // in the lock folder fails the test instead of hanging it, and is then
    // set free.
    template<typename Step>
    auto within(Step step) const
    {
        auto running = std::async(std::launch::async, step);
        if (running.wait_for(10s) != std::future_status::ready) {
            ADD_FAILURE() << "waited on " << lockFile();
            if (const int writer = ::open(lockFile().c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC); writer >= 0)
                ::close(writer);
        }
        return running.get();
    }

    harness::TempDir m_folder;
    int m_master = -1;
    std::string m_device;
};

TEST_F(UucpLockTest, TheLockIsNamedAfterTheDeviceNodeWhateverLinkLeadsThere)
{
    const std::string link = m_folder.file("by-id-usb-modem");
    ASSERT_EQ(::symlink(m_device.c_str(), link.c_str()), 0);
    const QString expected = QStringLiteral("LCK..") + device().mid(5).replace(u'/', u'_');
    EXPECT_EQ(platform::uucpLockName(QString::fromStdString(link)), expected);
    EXPECT_EQ(platform::uucpLockName(device()), expected);
    {
        const UucpLock lock(QString::fromStdString(link));
        EXPECT_TRUE(lock.held());
        EXPECT_EQ(harness::readFile(lockFile()), tenDigits(::getpid()));
    }
    EXPECT_FALSE(QFile::exists(QString::fromStdString(lockFile())));
}

// Whatever lies in the lock's place that names no live holder of the
// device: the lock is taken over it, and goes with it.
TEST_F(UucpLockTest, ALockThatNamesNoLiveHolderOfTheDeviceIsStale)
{
    harness::Process sleeper({"sleeper", {"sleep", "600"}, {}, 0});
    const pid_t ended = ::fork();
    if (ended == 0)
        ::_exit(0);
    ASSERT_GT(ended, 0);
    ::waitpid(ended, nullptr, 0);
    const std::string other = m_folder.write("other-lock", tenDigits(sleeper.pid()));

    enum class Kind { Fifo, Link, Text };
    const struct
    {
        const char *name;
        Kind kind;
        std::string content;
    } cases[] = {
        {"a FIFO", Kind::Fifo, {}},
        {"a link to another program's lock", Kind::Link, other},
        {"text", Kind::Text, "hello world\n"},
        {"a binary zero", Kind::Text, binary(0)},
        {"an empty file", Kind::Text, ""},
        {"a process that has ended", Kind::Text, tenDigits(ended)},
        {"pid 1", Kind::Text, tenDigits(1)},
        {"a live process without the device", Kind::Text, tenDigits(sleeper.pid())},
        {"a binary live process without the device", Kind::Text, binary(sleeper.pid())},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.kind == Kind::Fifo) {
            ASSERT_EQ(::mkfifo(lockFile().c_str(), 0644), 0);
            ASSERT_EQ(::lchown(lockFile().c_str(), kNobody, kNobody), 0);
        } else if (c.kind == Kind::Link) {
            ASSERT_EQ(::symlink(c.content.c_str(), lockFile().c_str()), 0);
        } else {
            plant(c.content);
        }
        EXPECT_FALSE(within([this] { return platform::uucpLockHolder(device()); }));
        {
            const auto lock = within([this] { return std::make_unique<UucpLock>(device()); });
            EXPECT_TRUE(lock->held());
            if (lock->held()) {
                EXPECT_EQ(harness::readFile(lockFile()), tenDigits(::getpid()));
            }
        }
        EXPECT_FALSE(QFile::exists(QString::fromStdString(lockFile())));
        ::unlink(lockFile().c_str());
    }
    // The file a link pointed to is another program's business.
    EXPECT_EQ(harness::readFile(other), tenDigits(sleeper.pid()));
}

// The holder is the user who made its lock, and a lock naming any thread of
// it names that process.
TEST_F(UucpLockTest, ALiveProcessThatHasTheDeviceOpenKeepsIt)
{
    std::vector<std::string> command = {"/bin/sh", "-c", "exec \"$@\" <\"$0\"", m_device};
    for (std::string &part : harness::asOtherUser(
             {"/usr/bin/python3", "-c", "import threading, time\n"
                               "threading.Thread(target=time.sleep, args=(600,), daemon=True).start()\n"
                               "time.sleep(600)\n"}))
        command.push_back(std::move(part));
    harness::Process holder({"port holder", command, {}, 0});
    const std::string process = std::to_string(holder.pid());
    std::string thread;
    holder.waitUntil(
        [&] {
            for (const auto &task : std::filesystem::directory_iterator("/proc/" + process + "/task"))
                if (task.path().filename() != process)
                    thread = task.path().filename();
            return !thread.empty() && platform::processHoldsDevice(holder.pid(), device()).value_or(false)
                && harness::readFile("/proc/" + process + "/comm") == "python3\n";
        },
        "open the port");

    const UucpLockHolder expected{QString::fromStdString(lockFile()), holder.pid(), QStringLiteral("python3"), kNobody};
    for (const std::string &named : {process, thread}) {
        SCOPED_TRACE(named == process ? "the process" : "another of its threads");
        plant(tenDigits(std::stoi(named)));
        EXPECT_EQ(platform::uucpLockHolder(device()), expected);
        EXPECT_FALSE(UucpLock(device()).held());
        EXPECT_EQ(harness::readFile(lockFile()), tenDigits(std::stoi(named))) << "left as it was";
        ::unlink(lockFile().c_str());
    }
}

// An old program's binary lock whose four bytes also read as a text lock:
// pid 2610 is "2\n" and two zeros, process 2.
TEST_F(UucpLockTest, ABinaryLockThatAlsoReadsAsTextNamesItsHolder)
{
    std::vector<pid_t> readAsText;
    for (const char blank : {' ', '\t', '\n', '\v', '\f', '\r'})
        for (char digit = '0'; digit <= '9'; ++digit)
            readAsText.push_back(pid_t(uchar(digit) | uchar(blank) << 8));
    std::vector<std::string> command = {"/bin/sh", "-c", "exec \"$@\" <\"$0\"", m_device};
    for (std::string &part : harness::asOtherUser({"sleep", "600"}))
        command.push_back(std::move(part));
    harness::Process holder({"port holder", command, {}, 0, false, readAsText});
    ASSERT_NE(std::ranges::find(readAsText, holder.pid()), readAsText.end());
    holder.waitUntil(
        [&] {
            return platform::processHoldsDevice(holder.pid(), device()).value_or(false)
                && harness::readFile("/proc/" + std::to_string(holder.pid()) + "/comm") == "sleep\n";
        },
        "open the port");

    plant(binary(holder.pid()));
    EXPECT_EQ(platform::uucpLockHolder(device()),
              (UucpLockHolder{QString::fromStdString(lockFile()), holder.pid(), QStringLiteral("sleep"), kNobody}));
    EXPECT_FALSE(UucpLock(device()).held());
    EXPECT_EQ(harness::readFile(lockFile()), binary(holder.pid())) << "left as it was";
}

// Another user's process, to a user who is not root: its open files cannot
// be read, so the user who made its lock must be one who could use the
// device, as the kernel lets one in by the device's owner, group and mode or
// its access list and mask. That user's groups are the group database's
// and, when the process runs as that user, really or effectively, the
// process's own; the kernel, asked to open the node with the process's
// credentials, agrees wherever the database adds nothing.
TEST_F(UucpLockTest, WhereTheHoldersFilesCannotBeReadTheLockCountsWhenItsMakerMayUseTheDevice)
{
    constexpr uid_t kUser = 65533, kThirdUser = 65532;
    constexpr gid_t kServiceGroup = 4242;
    const group *dialout = ::getgrnam("dialout");
    ASSERT_NE(dialout, nullptr);
    const gid_t portGroup = dialout->gr_gid;
    ASSERT_EQ(::chmod(m_folder.path().c_str(), 0755), 0);
    // A device node where access lists may lie, which /dev/pts does not take.
    const std::string node = m_folder.file("modem");
    const std::string lock = lockFolder() + "/" + platform::uucpLockName(QString::fromStdString(node)).toStdString();
    // Only the user's console sees nobody in dialout.
    const std::string dialoutWithNobody = harness::groupFileWithMember(m_folder.file("group"), "dialout", "nobody");
    const auto withNobodyInDialout = [&] {
        harness::ownMountNamespace();
        harness::useGroupFile(dialoutWithNobody);
    };
    // How the holder is started: `setpriv ... --`.
    const std::vector<std::string> plainNobody = harness::asOtherUser({});
    const auto nobodyWith = [](gid_t group, const std::vector<gid_t> &groups) {
        return harness::asUser(kNobody, group, groups, {});
    };
    // A program set to nobody for another user who ran it, as a setuid one
    // is: nobody is its effective user, the groups are the other user's.
    const std::vector<std::string> setToNobody = {"setpriv", "--ruid=" + std::to_string(kThirdUser), "--euid=65534",
                                                  "--regid=65534", "--groups=" + std::to_string(portGroup), "--"};

    const struct
    {
        const char *name;
        uid_t nodeOwner;
        mode_t mode;
        std::string acl;  // setfacl's entries, if any
        bool nobodyInDialout;
        std::vector<std::string> holder;
        bool counts;
    } cases[] = {
        {"root:dialout 0660", 0, 0660, {}, false, plainNobody, false},
        {"root:dialout 0660, nobody in dialout", 0, 0660, {}, true, plainNobody, true},
        {"nobody's own device", kNobody, 0600, {}, false, plainNobody, true},
        {"a device every user may use", 0, 0666, {}, false, plainNobody, true},
        {"root:dialout 0660, dialout among the process's groups", 0, 0660, {}, false, nobodyWith(kNobody, {portGroup}),
         true},
        {"root:dialout 0660, dialout the process's group", 0, 0660, {}, false, nobodyWith(portGroup, {}), true},
        {"root:dialout 0660, dialout among the groups of a program set to nobody for a dialout user", 0, 0660, {},
         false, setToNobody, true},
        {"an access list letting nobody in", 0, 0660, "u:65534:rw", false, plainNobody, true},
        {"an access list naming only another user", 0, 0660, "u:65532:rw", false, plainNobody, false},
        {"nobody's entry under a read-only mask", 0, 0660, "u:65534:rw,m::r", false, plainNobody, false},
        {"an entry for a group of the process's", 0, 0660, "g:4242:rw", false, nobodyWith(kNobody, {kServiceGroup}),
         true},
        {"an entry for a group of the process's that keeps it out of a node open to all", 0, 0666, "g:4242:-", false,
         nobodyWith(kNobody, {kServiceGroup}), false},
        // With the mode's group bits, which are the mask, empty the kernel
        // does not read the list: the node's group meets the empty mask,
        // everyone else the others' bits, whatever entries name them.
        {"nobody's entry under a mask of ---, others let in", 0, 0606, "u:65534:rw,m::---", false, plainNobody, true},
        {"an entry for a group of the process's under a mask of ---, others let in", 0, 0606, "g:4242:rw,m::---",
         false, nobodyWith(kNobody, {kServiceGroup}), true},
        {"under a mask of ---, the node's group among the process's groups", 0, 0606, "u:65534:rw,m::---", false,
         nobodyWith(kNobody, {portGroup}), false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> sleep = c.holder;
        sleep.insert(sleep.end(), {"sleep", "600"});
        harness::Process holder({"holder", sleep, {}, 0});
        holder.waitUntil(
            [&] { return harness::readFile("/proc/" + std::to_string(holder.pid()) + "/comm") == "sleep\n"; }, "start");
        ::unlink(node.c_str());
        ASSERT_EQ(::mknod(node.c_str(), S_IFCHR | c.mode, ::makedev(1, 3)), 0);
        ASSERT_EQ(::chown(node.c_str(), c.nodeOwner, portGroup), 0);
        ASSERT_EQ(::chmod(node.c_str(), c.mode), 0);
        if (!c.acl.empty())
            harness::runChecked({"setfacl", "-m", c.acl, node});
        harness::writeFileAtomically(lock, tenDigits(holder.pid()));
        ASSERT_EQ(::lchown(lock.c_str(), kNobody, kNobody), 0);

        const auto look = [&] { return std::to_string(platform::uucpLockHolder(QString::fromStdString(node)).pid); };
        const std::string seen = harness::runAsUser(
            kUser, {portGroup}, look, c.nobodyInDialout ? std::function<void()>(withNobodyInDialout) : nullptr);
        EXPECT_EQ(seen, std::to_string(c.counts ? holder.pid() : 0));
        if (!c.nobodyInDialout) {
            std::vector<std::string> open = c.holder;
            // -p: the shell keeps an effective user that is not its real one.
            open.insert(open.end(), {"/bin/sh", "-p", "-c", "exec 3<>\"$0\"", node});
            EXPECT_EQ(harness::runCommand(open).exitCode == 0, c.counts) << "as the kernel lets the holder in";
        }
        ::unlink(lock.c_str());
    }
}

} // namespace
