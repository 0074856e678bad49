// Finding the modem, initialising it and unlocking its SIM card, against a
// scripted modem on a pty that the registry maps to a COM number.
#include "notify/SmsLog.h"
#include "notify/SmsModem.h"
#include "platform/core/AnsiCodePage.h"
#include "platform/core/DeviceHolders.h"
#include "platform/core/ProgramFolder.h"
#include "platform/core/UniqueFd.h"
#include "platform/core/UucpLock.h"
#include "tests/harness/OtherUser.h"
#include "tests/harness/Process.h"
#include "tests/harness/TempDir.h"
#include "tests/harness/PtyModem.h"
#include "tests/sms/SmsFixture.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <atomic>
#include <fcntl.h>
#include <functional>
#include <future>
#include <grp.h>
#include <gtest/gtest.h>
#include <latch>
#include <sched.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

using namespace std::chrono_literals;
using harness::PtyModem;
using platform::CSerialPort;

namespace {

using Reports = std::vector<std::pair<int, bool>>;

class SmsModemTest : public SmsFixture
{
protected:
    ModemDetection Detect(const SimPinSettings &pin = {})
    {
        return DetectGsmModem(port, modemPort, pin, [this](int n, bool locked) { reports.emplace_back(n, locked); },
                              held);
    }

    static PtyModem::Options LockedWith(const std::string &pin)
    {
        PtyModem::Options options;
        options.pin = pin;
        return options;
    }

    static std::vector<std::string> Only(const std::vector<std::string> &commands, const std::string &start)
    {
        std::vector<std::string> out;
        for (const std::string &c : commands)
            if (c.starts_with(start))
                out.push_back(c);
        return out;
    }

    // Where the port's lock lies in this test's lock folder.
    std::string LockFile(const std::string &device) const
    {
        return (LockFolder() + u'/' + platform::uucpLockName(QString::fromStdString(device))).toStdString();
    }

    CSerialPort port;
    int modemPort = 0;
    HeldPorts held;
    Reports reports;
};

TEST_F(SmsModemTest, FindsTheModemOnItsPortAndInitialisesItOnce)
{
    PtyModem::Options silent;
    silent.replies = {{"AT+CPIN?", ""}};
    PtyModem::Options noEcho;
    noEcho.echo = false;
    PtyModem com1(silent), com2(noEcho), com3;
    MapPort(1, com1.devicePath());
    MapPort(2, com2.devicePath());
    MapPort(3, com3.devicePath());

    const ModemDetection found = Detect();
    EXPECT_TRUE(found.logged);
    EXPECT_EQ(found.port, 3);
    EXPECT_FALSE(found.simLocked);
    EXPECT_EQ(found.simCode, "READY");
    EXPECT_EQ(found.init, ModemInitResult::Initialised);
    EXPECT_EQ(reports, (Reports{{3, false}}));
    EXPECT_EQ(modemPort, 3);
    EXPECT_EQ(com3.commands(), (std::vector<std::string>{"AT+CPIN?", "AT&F", "AT+IPR=38400", "AT+CMGF=0"}));
    // A device that answers without the echo is no modem.
    EXPECT_EQ(com2.commands(), (std::vector<std::string>{"AT+CPIN?"}));
    EXPECT_TRUE(port.IsOpen());

    const QByteArray log = SmsLogBytes();
    EXPECT_TRUE(log.startsWith("********  Detect GSM Modem  ********\r\nOpen COM1\r\nCOM1 TimeOut=")) << log.constData();
    EXPECT_TRUE(log.contains("Open COM3\r\nCOM3 Data=AT+CPIN?\r\r\r\n+CPIN: READY\r\r\n\r\r\nOK\r\r\n\r\n"
                             "Modem found in COM3, SIM Card ready.\r\n"
                             "********  Initial GSM Modem  ********\r\nInitial GSM Modem OK.\r\n"))
        << log.constData();
    struct stat info{};
    ASSERT_EQ(stat(QFile::encodeName(SmsLog::Path()).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    // Later probes find it again without initialising it again.
    reports.clear();
    EXPECT_EQ(Detect().init, std::nullopt);
    EXPECT_EQ(reports, (Reports{{3, false}}));
    EXPECT_EQ(com3.commands().size(), 5u);
}

TEST_F(SmsModemTest, NoModemClosesThePortAndKeepsTheKnownOne)
{
    modemPort = 3;
    const ModemDetection found = Detect();
    EXPECT_EQ(found.port, 0);
    EXPECT_EQ(reports, (Reports{{0, false}}));
    EXPECT_EQ(modemPort, 3);
    EXPECT_FALSE(port.IsOpen());
    EXPECT_EQ(SmsLogBytes(), "********  Detect GSM Modem  ********\r\nModem not found.\r\n");
}

TEST_F(SmsModemTest, WithoutItsLogNothingIsTried)
{
    PtyModem modem;
    MapPort(1, modem.devicePath());
    platform::overrideProgramFolder(Folder() + QStringLiteral("/missing"));
    EXPECT_FALSE(Detect().logged);
    EXPECT_TRUE(reports.empty());
    EXPECT_TRUE(modem.commands().empty());
}

// In a program folder every user may write, another user's link in the
// log's place, or a file of theirs, takes none of the modem's lines: no port
// is tried, and the system log says why.
TEST_F(SmsModemTest, ALogAnotherUserPutInItsPlaceIsRefusedAndTheSystemLogSaysSo)
{
    PtyModem modem;
    MapPort(1, modem.devicePath());
    ASSERT_EQ(::chmod(QFile::encodeName(Folder()).constData(), 0777), 0);
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QString profile = home.filePath(QStringLiteral(".profile"));
    const QByteArray kept("export PATH=/usr/bin\n");
    QFile file(profile);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(kept);
    file.close();
    const QString log = SmsLog::Path();
    const auto systemLog = [&] {
        QFile read(Folder() + QStringLiteral("/system.log"));
        const QByteArray bytes = read.open(QIODevice::ReadOnly) ? read.readAll() : QByteArray();
        return QString::fromUtf16(reinterpret_cast<const char16_t *>(bytes.constData()), bytes.size() / 2);
    };

    harness::linkAsOtherUser(profile.toStdString(), log.toStdString());
    EXPECT_FALSE(Detect().logged);
    EXPECT_TRUE(QFileInfo(log).isSymLink());
    EXPECT_TRUE(systemLog().contains(log + QStringLiteral(" is a link: the program does not use it"))) << qPrintable(systemLog());

    ASSERT_TRUE(QFile::remove(log));
    harness::makeFileAsOtherUser(log.toStdString());
    EXPECT_FALSE(Detect().logged);
    EXPECT_TRUE(systemLog().contains(log + QStringLiteral(" belongs to user nobody"))) << qPrintable(systemLog());
    EXPECT_EQ(QFileInfo(log).size(), 0);

    EXPECT_TRUE(reports.empty());
    EXPECT_TRUE(modem.commands().empty());
    QFile reread(profile);
    ASSERT_TRUE(reread.open(QIODevice::ReadOnly));
    EXPECT_EQ(reread.readAll(), kept);
}

TEST_F(SmsModemTest, LockedCardIsUnlockedWithTheStoredPin)
{
    PtyModem modem(LockedWith("1234"));
    MapPort(2, modem.devicePath());
    const ModemDetection found = Detect({true, QStringLiteral("1234")});
    EXPECT_TRUE(found.simLocked);
    EXPECT_EQ(found.unlock, SimUnlockResult::Unlocked);
    EXPECT_EQ(reports, (Reports{{2, true}, {2, false}}));
    EXPECT_TRUE(modem.simReady());
    EXPECT_EQ(modem.commands(), (std::vector<std::string>{"AT+CPIN?", "AT&F", "AT+IPR=38400", "AT+CMGF=0",
                                                          "AT+CPIN=1234", "AT+CMGF=0"}));
    const QByteArray log = SmsLogBytes();
    EXPECT_TRUE(log.contains("Modem found in COM2, SIM Card is locked.\r\n"));
    EXPECT_TRUE(log.contains("********  Try to UnLock SIM Card  ********\r\nHalf Init Modem OK\r\nUnLock SIM Card OK\r\n"));
    EXPECT_FALSE(log.contains("1234"));

    // Ready at the next probe; the PIN is not sent again.
    reports.clear();
    EXPECT_EQ(Detect({true, QStringLiteral("1234")}).unlock, std::nullopt);
    EXPECT_EQ(reports, (Reports{{2, false}}));
}

TEST_F(SmsModemTest, AWrongPinIsReportedAndNeverLogged)
{
    PtyModem modem(LockedWith("1234"));
    MapPort(1, modem.devicePath());
    EXPECT_EQ(Detect({true, QStringLiteral("4321")}).unlock, SimUnlockResult::PinRefused);
    EXPECT_EQ(reports, (Reports{{1, true}, {1, true}}));
    const QByteArray log = SmsLogBytes();
    EXPECT_TRUE(log.contains("UnLock SIM Card Error! Pin Code is wrong. Data=AT+CPIN=****\r\r\r\n+CME ERROR: 16\r\r\n"))
        << log.constData();
    EXPECT_FALSE(log.contains("4321"));
}

TEST_F(SmsModemTest, OnlyThePinCommandAndItsEchoAreMasked)
{
    // A PIN equal to the port's number: masking every "12" would name it.
    PtyModem modem(LockedWith("12"));
    MapPort(12, modem.devicePath());
    EXPECT_EQ(Detect({true, QStringLiteral("12")}).unlock, SimUnlockResult::Unlocked);
    // The modem echoes the PIN command late, into the next probe's answer.
    PtyModem::Options late;
    late.rawReplies = {{"AT+CPIN?", "AT+CPIN=7789\r\r\n+CPIN: READY\r\n\r\nOK\r\n"}};
    PtyModem lateEcho(late);
    MapPort(12, lateEcho.devicePath());
    Detect({true, QStringLiteral("7789")});
    std::optional<SmsLog> log = SmsLog::Open();
    ASSERT_TRUE(log);
    log->Write(QStringLiteral("Data="), "at+cpin=\"1111\",\"2222\"\r\n");
    log.reset();

    const QByteArray bytes = SmsLogBytes();
    EXPECT_TRUE(bytes.contains("Open COM12\r\n")) << bytes.constData();
    EXPECT_TRUE(bytes.contains("Modem found in COM12, SIM Card is locked.\r\n"));
    for (const char *secret : {"CPIN=12", "7789", "1111", "2222"})
        EXPECT_FALSE(bytes.contains(secret)) << secret << " in\n" << bytes.constData();
    EXPECT_TRUE(bytes.contains("AT+CPIN=****"));
}

TEST_F(SmsModemTest, ACardAskingForItsPukNeverGetsThePin)
{
    PtyModem::Options options = LockedWith("1234");
    options.pukLocked = true;
    PtyModem modem(options);
    MapPort(1, modem.devicePath());
    const ModemDetection found = Detect({true, QStringLiteral("1234")});
    EXPECT_EQ(found.simCode, "SIM PUK");
    EXPECT_EQ(found.unlock, SimUnlockResult::PukRequired);
    EXPECT_EQ(reports, (Reports{{1, true}}));
    EXPECT_TRUE(Only(modem.commands(), "AT+CPIN=").empty());
    EXPECT_TRUE(SmsLogBytes().contains("UnLock SIM Card stopped ! SIM Card asks for its PUK.\r\n"));
}

TEST_F(SmsModemTest, TheLastWrongPinStopsAtThePuk)
{
    PtyModem::Options options = LockedWith("1234");
    options.pinAttempts = 1;
    PtyModem modem(options);
    MapPort(1, modem.devicePath());
    EXPECT_EQ(Detect({true, QStringLiteral("0000")}).unlock, SimUnlockResult::PinRefused);
    ASSERT_TRUE(modem.pukLocked());
    // Even should the operator keep authentication on.
    EXPECT_EQ(Detect({true, QStringLiteral("0000")}).unlock, SimUnlockResult::PukRequired);
    EXPECT_EQ(Only(modem.commands(), "AT+CPIN=").size(), 1u);
}

TEST_F(SmsModemTest, PinsThatCannotBeSentAreNot)
{
    for (const QString &pin : {QString(), QStringLiteral("12345678901"), QStringLiteral("12\r3"),
                               QStringLiteral("1234;+CMGS"), QStringLiteral("\"1234\"")}) {
        PtyModem modem(LockedWith("1234"));
        MapPort(1, modem.devicePath());
        QFile::remove(SmsLog::Path());
        EXPECT_EQ(Detect({true, pin}).unlock, SimUnlockResult::PinNotSent);
        EXPECT_TRUE(Only(modem.commands(), "AT+CPIN=").empty());
        EXPECT_TRUE(SmsLogBytes().endsWith("********  Try to UnLock SIM Card  ********\r\n"));
    }
    // Authentication off: the card stays locked, nothing is tried.
    PtyModem modem(LockedWith("1234"));
    MapPort(1, modem.devicePath());
    EXPECT_EQ(Detect({false, QStringLiteral("1234")}).unlock, std::nullopt);
    EXPECT_TRUE(Only(modem.commands(), "AT+CPIN=").empty());
}

TEST_F(SmsModemTest, SlowAnswersSplitAcrossReadsAreWaitedFor)
{
    PtyModem::Options options = LockedWith("1234");
    options.answerDelay = 60ms;
    options.pieceSize = 3;
    options.pieceGap = 15ms;
    PtyModem modem(options);
    MapPort(1, modem.devicePath());
    const ModemDetection found = Detect({true, QStringLiteral("1234")});
    EXPECT_EQ(found.port, 1);
    EXPECT_EQ(found.simCode, "SIM PIN");
    EXPECT_EQ(found.init, ModemInitResult::Initialised);
    EXPECT_EQ(found.unlock, SimUnlockResult::Unlocked);
}

TEST_F(SmsModemTest, BrokenAnswersAreSkippedInBoundedTime)
{
    PtyModem::Options midLine;
    midLine.rawReplies = {{"AT+CPIN?", "\r\n+CPIN: REA"}};
    PtyModem::Options endless;
    endless.babbleAfter = "AT+CPIN?";
    PtyModem::Options garbage;
    garbage.rawReplies = {{"AT+CPIN?", std::string("\0\xff\r\n", 4) + std::string(3000, 'G') + "\r\nOK\r\n"}};
    PtyModem com1(midLine), com2(endless), com3(garbage), com4;
    MapPort(1, com1.devicePath());
    MapPort(2, com2.devicePath());
    MapPort(3, com3.devicePath());
    MapPort(4, com4.devicePath());

    const auto start = std::chrono::steady_clock::now();
    const ModemDetection found = Detect();
    EXPECT_LT(std::chrono::steady_clock::now() - start, 3s);
    EXPECT_EQ(found.port, 4);
    EXPECT_EQ(reports, (Reports{{4, false}}));
    const QByteArray log = SmsLogBytes();
    EXPECT_TRUE(log.contains("COM1 TimeOut=")) << log.left(2000).constData();
    EXPECT_TRUE(log.contains("COM2 TimeOut="));
    // The quoted reply is cut, as the reads are.
    EXPECT_LT(log.size(), 3000);
}

// Another program has a port at 9600 baud in canonical mode: the probe
// neither writes to it nor changes its line, however it holds the port.
TEST_F(SmsModemTest, APortAnotherProgramHoldsIsLeftAlone)
{
    enum class Hold { Flock, Exclusive, OpenInAnotherProcess, UucpLockOfAnotherProcess };
    for (const Hold hold : {Hold::Flock, Hold::Exclusive, Hold::OpenInAnotherProcess, Hold::UucpLockOfAnotherProcess}) {
        SCOPED_TRACE(int(hold));
        PtyModem held, free;
        MapPort(1, held.devicePath());
        MapPort(2, free.devicePath());
        const int mine = open(held.devicePath().c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
        ASSERT_GE(mine, 0);
        termios before{};
        tcgetattr(mine, &before);
        before.c_lflag |= ICANON;
        cfsetspeed(&before, B9600);
        ASSERT_EQ(tcsetattr(mine, TCSANOW, &before), 0);

        // The other program: a process holding the port open, and naming
        // itself in the port's lock file or not.
        const std::string device = held.devicePath();
        std::unique_ptr<harness::Process> other;
        if (hold == Hold::OpenInAnotherProcess || hold == Hold::UucpLockOfAnotherProcess) {
            other = std::make_unique<harness::Process>(
                harness::Process::Options{"port holder", {"/bin/sh", "-c", "exec sleep 600 <\"$0\"", device}, {}, 0});
            other->waitUntil([&] { return platform::openInAnotherProcess(QString::fromStdString(device)); },
                             "open the port");
            if (hold == Hold::UucpLockOfAnotherProcess)
                harness::writeFileAtomically(LockFile(device), std::to_string(other->pid()) + "\n");
        }
        if (hold == Hold::Flock) {
            ASSERT_EQ(flock(mine, LOCK_EX), 0);
        }
        if (hold == Hold::Exclusive) {
            ASSERT_EQ(ioctl(mine, TIOCEXCL), 0);
        }

        EXPECT_EQ(Detect().port, 2);
        EXPECT_TRUE(held.commands().empty());
        termios after{};
        tcgetattr(mine, &after);
        EXPECT_EQ(cfgetospeed(&after), speed_t(B9600));
        EXPECT_EQ(after.c_lflag, before.c_lflag);
        if (hold == Hold::UucpLockOfAnotherProcess)
            ::unlink(LockFile(device).c_str());
        close(mine);
        port.Close();
        modemPort = 0;
    }
}

// A lock left by a program that has ended counts for nothing; the modem's
// port carries our own lock while we hold it, and loses it when we let go.
TEST_F(SmsModemTest, AStaleLockIsIgnoredAndTheModemPortIsLockedWhileHeld)
{
    PtyModem modem;
    MapPort(1, modem.devicePath());
    const std::string lockFile = LockFile(modem.devicePath());
    const pid_t ended = fork();
    if (ended == 0)
        _exit(0);
    ASSERT_GT(ended, 0);
    waitpid(ended, nullptr, 0);
    harness::writeFileAtomically(lockFile, std::to_string(ended) + "\n");

    EXPECT_EQ(Detect().port, 1);
    EXPECT_FALSE(modem.commands().empty());
    EXPECT_EQ(QByteArray::fromStdString(harness::readFile(lockFile)).trimmed().toLong(), long(getpid()));
    port.Close();
    EXPECT_FALSE(QFile::exists(QString::fromStdString(lockFile)));
}

// Locks that another user of the machine planted for the modem's port name
// no process that holds it: the probe neither waits on them nor leaves the
// modem to them, and replaces them with its own lock.
TEST_F(SmsModemTest, APlantedLockKeepsNoAlertFromTheModem)
{
    PtyModem modem;
    MapPort(1, modem.devicePath());
    const std::string lockFile = LockFile(modem.devicePath());
    for (const bool fifo : {true, false}) {
        SCOPED_TRACE(fifo ? "a FIFO" : "pid 1");
        if (fifo)
            ASSERT_EQ(::mkfifo(lockFile.c_str(), 0644), 0);
        else
            harness::writeFileAtomically(lockFile, "         1\n");
        ASSERT_EQ(::lchown(lockFile.c_str(), 65534, 65534), 0);

        // On a thread of its own: a probe that waits for ever fails the
        // test, and is then let go by a writer for the FIFO.
        std::future<ModemDetection> probe = std::async(std::launch::async, [this] { return Detect(); });
        if (probe.wait_for(20s) != std::future_status::ready) {
            ADD_FAILURE() << "the probe waits on the planted lock";
            if (const int writer = ::open(lockFile.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC); writer >= 0)
                ::close(writer);
        }
        const ModemDetection found = probe.get();
        EXPECT_EQ(found.port, 1);
        EXPECT_TRUE(found.newlyHeld.empty()) << "a stale lock is not told";
        ASSERT_FALSE(reports.empty());
        EXPECT_EQ(reports.back(), (std::pair<int, bool>{1, false}));
        if (port.IsOpen()) {
            EXPECT_EQ(QByteArray::fromStdString(harness::readFile(lockFile)).trimmed().toLong(), long(getpid()));
        }
        port.Close();
        EXPECT_FALSE(QFile::exists(QString::fromStdString(lockFile)));
        ::unlink(lockFile.c_str());
    }
}

// A live program that holds a port by its lock keeps it, and sms.log says
// once which lock and which process, not at every probe; once the program
// has gone, its lock is stale and the port is probed again.
TEST_F(SmsModemTest, APortKeptByALiveLockIsToldOnce)
{
    PtyModem kept, free;
    MapPort(1, kept.devicePath());
    MapPort(2, free.devicePath());
    const std::string device = kept.devicePath();
    auto holder = std::make_unique<harness::Process>(
        harness::Process::Options{"port holder", {"/bin/sh", "-c", "exec sleep 600 <\"$0\"", device}, {}, 0});
    holder->waitUntil(
        [&] {
            return platform::processHoldsDevice(holder->pid(), QString::fromStdString(device)).value_or(false)
                && harness::readFile("/proc/" + std::to_string(holder->pid()) + "/comm") == "sleep\n";
        },
        "open the port");
    harness::writeFileAtomically(LockFile(device), std::to_string(holder->pid()) + "\n");

    const ModemDetection first = Detect();
    EXPECT_EQ(first.port, 2);
    ASSERT_EQ(first.newlyHeld.size(), 1u);
    EXPECT_EQ(first.newlyHeld[0].port, 1);
    const platform::UucpLockHolder expected{QString::fromStdString(LockFile(device)), holder->pid(), QStringLiteral("sleep")};
    EXPECT_EQ(first.newlyHeld[0].holder, expected);
    const QByteArray line = platform::toAnsi(HeldPortText(first.newlyHeld[0])) + "\r\n";
    EXPECT_TRUE(line.contains(QByteArray::number(holder->pid()) + " (sleep)")) << line.constData();
    EXPECT_TRUE(line.contains(QFile::encodeName(QString::fromStdString(LockFile(device))))) << line.constData();
    const ModemDetection second = Detect();
    EXPECT_EQ(second.port, 2);
    EXPECT_TRUE(second.newlyHeld.empty());
    EXPECT_EQ(SmsLogBytes().count(line), 1) << SmsLogBytes().constData();
    EXPECT_TRUE(kept.commands().empty());

    holder.reset();
    port.Close();
    EXPECT_EQ(Detect().port, 1);
    EXPECT_EQ(QByteArray::fromStdString(harness::readFile(LockFile(device))).trimmed().toLong(), long(getpid()));
}

// Thread ids are open to every user, and a thread shares its process's open
// files, the port among them once the probe has it open: a lock naming a
// thread of ours, the probing one or another, keeps nothing from us.
TEST_F(SmsModemTest, ALockNamingOneOfOurThreadsIsOurs)
{
    PtyModem modem;
    MapPort(1, modem.devicePath());
    const std::string lockFile = LockFile(modem.devicePath());
    std::atomic<pid_t> idleThread{0};
    std::latch started(1), finish(1);
    std::thread idle([&] {
        idleThread = gettid();
        started.count_down();
        finish.wait();
    });
    started.wait();
    for (const bool probing : {true, false}) {
        SCOPED_TRACE(probing ? "the probing thread" : "an idle thread");
        const ModemDetection found = std::async(std::launch::async, [&] {
                                         const pid_t named = probing ? gettid() : idleThread.load();
                                         harness::writeFileAtomically(lockFile, std::to_string(named) + "\n");
                                         return Detect();
                                     }).get();
        EXPECT_EQ(found.port, 1);
        EXPECT_TRUE(found.newlyHeld.empty()) << SmsLogBytes().constData();
        EXPECT_EQ(QByteArray::fromStdString(harness::readFile(lockFile)).trimmed().toLong(), long(getpid()));
        port.Close();
        EXPECT_FALSE(QFile::exists(QString::fromStdString(lockFile)));
    }
    finish.count_down();
    idle.join();
}

// A console run without root (with the one capability the README gives it)
// uses the modem as a member of the node's group, dialout, and cannot read
// the open files of other users' processes nor of setuid ones; a console
// run as root reads them all. Its settings and program folder are its own,
// the lock folder everyone's, as /run/lock, and the port root:dialout 0660.
class SmsModemLockTest : public SmsModemTest
{
protected:
    static constexpr uid_t kConsoleUser = 65533, kThirdUser = 65532;
    static constexpr uid_t kPlanter = harness::kOtherUid;

    // A holder of a lock case, and the terminal it waits on, if any.
    struct Holder
    {
        platform::UniqueFd terminal;
        std::unique_ptr<harness::Process> process;
    };

    // The console's user takes over its folders once the ports are mapped.
    void SetUpConsole(const std::string &device)
    {
        const group *dialout = ::getgrnam("dialout");
        ASSERT_NE(dialout, nullptr);
        portGroup = dialout->gr_gid;
        harness::runChecked({"chown", "-R", std::to_string(kConsoleUser), Folder().toStdString()});
        // Other users reach the lock folder inside.
        ASSERT_EQ(::chmod(QFile::encodeName(Folder()).constData(), 0711), 0);
        const QByteArray lockFolder = QFile::encodeName(LockFolder());
        ASSERT_EQ(::chown(lockFolder.constData(), 0, 0), 0);
        ASSERT_EQ(::chmod(lockFolder.constData(), 01777), 0);
        ASSERT_EQ(::chown(device.c_str(), 0, portGroup), 0);
        ASSERT_EQ(::chmod(device.c_str(), 0660), 0);
    }

    static std::vector<std::string> AsUser(uid_t user, const std::vector<std::string> &argv)
    {
        return harness::asUser(user, user, {}, argv);
    }

    static void WaitUntilHolding(const Holder &holder, const std::string &device)
    {
        holder.process->waitUntil(
            [&] {
                const pid_t pid = holder.process->pid();
                return platform::processHoldsDevice(pid, QString::fromStdString(device)).value_or(false)
                    && harness::readFile("/proc/" + std::to_string(pid) + "/comm") == "sleep\n";
            },
            "open the port");
    }

    // A holder of the port: the shell opens it as root, then becomes the user.
    static Holder Holding(const std::string &device, std::vector<std::string> command)
    {
        command.insert(command.begin(), {"/bin/sh", "-c", "exec \"$@\" <\"$0\"", device});
        Holder holder{{}, std::make_unique<harness::Process>(harness::Process::Options{"port holder", command, {}, 0})};
        WaitUntilHolding(holder, device);
        return holder;
    }

    // A service as a service manager starts it: the planter's user, its
    // right to the port from `group` or `groups`. It opens the port and
    // writes its own lock.
    Holder Service(const std::string &device, gid_t group, const std::vector<gid_t> &groups)
    {
        const std::string lockFile = LockFile(device);
        Holder holder{{}, std::make_unique<harness::Process>(harness::Process::Options{
                              "service",
                              harness::asUser(kPlanter, group, groups,
                                              {"/bin/sh", "-c",
                                               "exec 3<>\"$0\" && printf '%10d\\n' $$ >\"$1\" && exec sleep 600",
                                               device, lockFile}),
                              {},
                              0})};
        WaitUntilHolding(holder, device);
        EXPECT_EQ(harness::readFile(lockFile),
                  QByteArray::number(holder.process->pid()).rightJustified(10, ' ').toStdString() + "\n");
        return holder;
    }

    static Holder Sleeping(uid_t user)
    {
        Holder holder{{}, std::make_unique<harness::Process>(
                              harness::Process::Options{"sleeper", AsUser(user, {"sleep", "600"}), {}, 0})};
        holder.process->waitUntil(
            [&] { return harness::readFile("/proc/" + std::to_string(holder.process->pid()) + "/comm") == "sleep\n"; },
            "start");
        return holder;
    }

    // The planter's su, setuid root, waiting for a password on a terminal of
    // its own.
    static Holder Su()
    {
        Holder holder{platform::UniqueFd(::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC | O_NONBLOCK)), nullptr};
        const int terminal = holder.terminal.get();
        if (terminal < 0 || ::grantpt(terminal) != 0 || ::unlockpt(terminal) != 0)
            throw harness::PeerError("no terminal for su");
        const std::string path = ::ptsname(terminal);
        if (::chown(path.c_str(), kPlanter, gid_t(-1)) != 0)
            throw harness::PeerError("cannot hand the terminal to the planter");
        holder.process = std::make_unique<harness::Process>(harness::Process::Options{
            "su", AsUser(kPlanter, {"/bin/sh", "-c", "exec su <\"$0\" >\"$0\" 2>&1", path}), {}, 0});
        std::string prompt;
        holder.process->waitUntil(
            [&] {
                char bytes[64];
                for (ssize_t n; (n = ::read(terminal, bytes, sizeof bytes)) > 0;)
                    prompt.append(bytes, size_t(n));
                return prompt.find("Password:") != std::string::npos
                    && harness::readFile("/proc/" + std::to_string(holder.process->pid()) + "/comm") == "su\n";
            },
            "ask for a password");
        return holder;
    }

    // Names `holder` (none: PID 1) in the port's lock, made by `owner`.
    void Lock(const std::string &device, const Holder &holder, uid_t owner)
    {
        const pid_t named = holder.process ? holder.process->pid() : 1;
        harness::writeFileAtomically(LockFile(device), std::to_string(named) + "\n");
        ASSERT_EQ(::lchown(LockFile(device).c_str(), owner, owner), 0);
    }

    // What one probe by the console did: whether it found the modem on COM1
    // or told that a lock keeps it off, and whether the lock it met was left
    // as it was.
    struct Outcome
    {
        std::string found;
        bool lockLeft = false;
    };

    // One probe by the console, as root or as its user (after `asRoot`).
    Outcome Probe(const std::string &device, bool root, const std::function<void()> &asRoot = {})
    {
        const std::string lock = LockFile(device);
        const std::string lockBefore = harness::readFile(lock);
        const auto probe = [&] {
            const ModemDetection found = Detect();
            port.Close();
            return "port " + std::to_string(found.port) + ", told " + std::to_string(found.newlyHeld.size());
        };
        Outcome outcome{root ? probe() : harness::runAsUser(kConsoleUser, {portGroup}, probe, asRoot)};
        outcome.lockLeft = QFile::exists(QString::fromStdString(lock)) && harness::readFile(lock) == lockBefore;
        ::unlink(lock.c_str());
        // The log a console of one user leaves is another user's to the next.
        QFile::remove(SmsLog::Path());
        held = {};
        modemPort = 0;
        return outcome;
    }

    // The probe of the modem's own port: a lock that counts keeps it off.
    void ExpectProbe(const std::string &device, const PtyModem &modem, bool counts, bool root,
                     const std::function<void()> &asRoot = {})
    {
        const size_t commandsBefore = modem.commands().size();
        const Outcome outcome = Probe(device, root, asRoot);
        EXPECT_EQ(outcome.found, counts ? "port 0, told 1" : "port 1, told 0");
        EXPECT_EQ(modem.commands().size() > commandsBefore, !counts);
        if (counts) {
            EXPECT_TRUE(outcome.lockLeft);
        }
    }

    gid_t portGroup = 0;
};

// Where its process's open files can be read they decide; where not, the
// user who made the lock: it counts when that user could use the node, by
// the group database or, for a service, by the groups it was started with.
TEST_F(SmsModemLockTest, ALockCountsWhileItsProcessHasThePortOrItsMakerMayUseIt)
{
    PtyModem modem;
    MapPort(1, modem.devicePath());
    const std::string device = modem.devicePath();
    SetUpConsole(device);
    const auto holding = [&](const std::vector<std::string> &command) { return Holding(device, command); };

    const struct
    {
        const char *name;
        uid_t owner;  // the lock's; none: the holder writes its own
        std::function<Holder()> start;  // none: the lock names PID 1
        bool countsForDialoutUser;
        bool countsForRoot;
    } cases[] = {
        {"another user's lock naming PID 1", kPlanter, nullptr, false, false},
        {"another user's lock naming a third user's process", kPlanter, [&] { return Sleeping(kThirdUser); }, false,
         false},
        {"root's lock naming a root process that has the port", 0, [&] { return holding({"sleep", "600"}); }, true,
         true},
        {"root's lock naming a process that opened the port as root, then became the user", 0,
         [&] { return holding(AsUser(kThirdUser, {"sleep", "600"})); }, true, true},
        {"that user's own lock on it, the user being kept from the port", kThirdUser,
         [&] { return holding(AsUser(kThirdUser, {"sleep", "600"})); }, false, true},
        {"the console's user's lock naming their own process that has the port", kConsoleUser,
         [&] { return holding(AsUser(kConsoleUser, {"sleep", "600"})); }, true, true},
        {"a lock naming the planter's su waiting for a password", kPlanter, Su, false, false},
        {"a service's own lock, dialout among the groups it was given", uid_t(-1),
         [&] { return Service(device, kPlanter, {portGroup}); }, true, true},
        {"a service's own lock, dialout the group it was given", uid_t(-1),
         [&] { return Service(device, portGroup, {}); }, true, true},
    };
    for (const bool root : {false, true}) {
        for (const auto &c : cases) {
            SCOPED_TRACE(std::string(c.name) + (root ? ", console as root" : ", console as a dialout user"));
            const Holder holder = c.start ? c.start() : Holder{};
            if (c.owner != uid_t(-1))
                Lock(device, holder, c.owner);
            ExpectProbe(device, modem, root ? c.countsForRoot : c.countsForDialoutUser, root);
        }
    }
}

// With /proc mounted hidepid=2 the console's user sees none of the other
// users' processes, alive as kill() finds them: their locks are judged by
// who made them, never taken for a process's that has ended.
TEST_F(SmsModemLockTest, WhereProcHidesOtherUsersALiveHolderIsJudgedByItsMaker)
{
    PtyModem modem;
    MapPort(1, modem.devicePath());
    const std::string device = modem.devicePath();
    SetUpConsole(device);
    const auto hiddenProc = [] {
        if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0
            || ::mount("proc", "/proc", "proc", MS_NOSUID | MS_NODEV | MS_NOEXEC, "hidepid=2") != 0)
            ::_exit(2);
    };

    const struct
    {
        const char *name;
        uid_t owner;
        std::function<Holder()> start;  // none: the lock names PID 1
        bool counts;
    } cases[] = {
        {"root's lock naming a root process that has the port", 0, [&] { return Holding(device, {"sleep", "600"}); },
         true},
        {"root's lock naming a process that opened the port as root, then became a user", 0,
         [&] { return Holding(device, AsUser(kThirdUser, {"sleep", "600"})); }, true},
        {"root's lock naming PID 1", 0, nullptr, false},
        {"the planter's lock naming the planter's process", kPlanter, [] { return Sleeping(kPlanter); }, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const Holder holder = c.start ? c.start() : Holder{};
        Lock(device, holder, c.owner);
        ExpectProbe(device, modem, c.counts, false, hiddenProc);
    }
}

// A node with an access list lets in whom its entries name, under its
// mask, as the kernel reads it: a lock counts when its maker is among them.
// No pty takes an access list, so the console's port is another node of the
// modem's terminal, which opens only through /dev/pts: a lock taken for
// stale is not told, and the open then fails.
TEST_F(SmsModemLockTest, OnANodeWithAnAccessListALockCountsWhenTheListLetsItsMakerIn)
{
    PtyModem modem;
    struct stat terminal{};
    ASSERT_EQ(::stat(modem.devicePath().c_str(), &terminal), 0);
    const std::string device = (Folder() + QStringLiteral("/modem")).toStdString();
    ASSERT_EQ(::mknod(device.c_str(), S_IFCHR | 0660, terminal.st_rdev), 0);
    MapPort(1, device);
    SetUpConsole(device);
    const struct
    {
        const char *name;
        const char *entries;
        std::function<Holder()> start;
        bool counts;
    } cases[] = {
        {"the planter let in, the planter's lock naming the planter's process", "u:65534:rw",
         [] { return Sleeping(kPlanter); }, true},
        {"a third user let in, the planter's lock naming the planter's process", "u:65532:rw",
         [] { return Sleeping(kPlanter); }, false},
        {"a third user let in, the planter's lock naming the planter's su", "u:65532:rw", Su, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        harness::runChecked({"setfacl", "-b", "-m", c.entries, device});
        const Holder holder = c.start();
        Lock(device, holder, kPlanter);
        const Outcome outcome = Probe(device, false);
        EXPECT_EQ(outcome.found, c.counts ? "port 0, told 1" : "port 0, told 0");
        if (c.counts) {
            EXPECT_TRUE(outcome.lockLeft);
        }
    }
}

} // namespace
