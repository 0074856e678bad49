// Finding the modem, initialising it and unlocking its SIM card, against a
// scripted modem on a pty that the registry maps to a COM number.
#include "notify/SmsLog.h"
#include "notify/SmsModem.h"
#include "platform/core/AnsiCodePage.h"
#include "platform/core/DeviceHolders.h"
#include "platform/core/OwnFile.h"
#include "platform/core/ProgramFolder.h"
#include "platform/core/UniqueFd.h"
#include "platform/core/UucpLock.h"
#include "tests/harness/OtherUser.h"
#include "tests/harness/PrivateView.h"
#include "tests/harness/Process.h"
#include "tests/harness/TempDir.h"
#include "tests/harness/PtyModem.h"
#include "tests/harness/TimeScale.h"
#include "tests/sms/SmsFixture.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <atomic>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <future>
#include <grp.h>
#include <gtest/gtest.h>
#include <latch>
#include <optional>
#include <sstream>
#include <sys/file.h>
#include <sys/ioctl.h>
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
    // A bound, not a time goal: an endless answer would hold the probe.
    EXPECT_LT(std::chrono::steady_clock::now() - start, harness::stretched(3s));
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
    const platform::UucpLockHolder expected{QString::fromStdString(LockFile(device)), holder->pid(), QStringLiteral("sleep"), 0};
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
    static constexpr gid_t kServiceGroup = 4242;

    // A holder of a lock case, the terminal it waits on, if any, and the
    // process its lock names when it has none.
    struct Holder
    {
        platform::UniqueFd terminal;
        std::unique_ptr<harness::Process> process;
        pid_t named = 1;

        pid_t pid() const { return process ? process->pid() : named; }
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

    static void WaitUntilHolding(const Holder &holder, const std::string &device, const std::string &program = "sleep")
    {
        holder.process->waitUntil(
            [&] {
                const pid_t pid = holder.process->pid();
                return platform::processHoldsDevice(pid, QString::fromStdString(device)).value_or(false)
                    && harness::readFile("/proc/" + std::to_string(pid) + "/comm") == program + "\n";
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

    // A program of `user` with the group `group` and the `groups`, as a
    // login or a service manager starts it: it opens the port and writes its
    // own lock.
    Holder OwnLock(const std::string &device, uid_t user, gid_t group, const std::vector<gid_t> &groups)
    {
        const std::string lockFile = LockFile(device);
        Holder holder{{}, std::make_unique<harness::Process>(harness::Process::Options{
                              "port holder",
                              harness::asUser(user, group, groups,
                                              {"/bin/sh", "-c",
                                               "exec 3<>\"$0\" && printf '%10d\\n' $$ >\"$1\" && exec sleep 600",
                                               device, lockFile}),
                              {},
                              0})};
        WaitUntilHolding(holder, device);
        EXPECT_EQ(harness::readFile(lockFile), TenDigits(holder.process->pid()));
        return holder;
    }

    // A serial program installed setuid to the planter, a service account
    // outside dialout, run by a dialout member: it opens the port with that
    // member's groups and writes its lock as the planter.
    Holder SetuidProgram(const std::string &device)
    {
        const std::string program = (Folder() + QStringLiteral("/python3")).toStdString();
        std::filesystem::copy_file("/usr/bin/python3", program, std::filesystem::copy_options::overwrite_existing);
        if (::chown(program.c_str(), kPlanter, kPlanter) != 0 || ::chmod(program.c_str(), 04755) != 0)
            throw harness::PeerError("cannot make " + program + " setuid to the planter");
        const std::string lockFile = LockFile(device);
        Holder holder{{}, std::make_unique<harness::Process>(harness::Process::Options{
                              "setuid program",
                              harness::asUser(kThirdUser, kThirdUser, {portGroup},
                                              {program, "-I", "-c",
                                               "import os, sys, time\n"
                                               "port = os.open(sys.argv[1], os.O_RDWR | os.O_NOCTTY)\n"
                                               "lock = os.open(sys.argv[2], os.O_WRONLY | os.O_CREAT | os.O_EXCL)\n"
                                               "os.write(lock, b'%10d\\n' % os.getpid())\n"
                                               "time.sleep(600)\n",
                                               device, lockFile}),
                              {},
                              0})};
        holder.process->waitUntil(
            [&] { return harness::readFile(lockFile) == TenDigits(holder.process->pid()); }, "lock the port");
        WaitUntilHolding(holder, device, "python3");
        struct stat lock{};
        EXPECT_EQ(::stat(lockFile.c_str(), &lock), 0);
        EXPECT_EQ(lock.st_uid, kPlanter) << "the lock is its effective user's";
        return holder;
    }

    static Holder Sleeping(uid_t user, const std::vector<gid_t> &groups = {})
    {
        Holder holder{{}, std::make_unique<harness::Process>(harness::Process::Options{
                              "sleeper", harness::asUser(user, user, groups, {"sleep", "600"}), {}, 0})};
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

    // A process that has ended, its number not yet reused.
    static Holder Ended()
    {
        const pid_t child = ::fork();
        if (child == 0)
            ::_exit(0);
        if (child < 0 || ::waitpid(child, nullptr, 0) != child)
            throw harness::PeerError("no child to end");
        Holder holder;
        holder.named = child;
        return holder;
    }

    static std::string TenDigits(pid_t pid)
    {
        return QByteArray::number(pid).rightJustified(10, ' ').toStdString() + "\n";
    }

    // Names `holder` in the port's lock, made by `owner`: as text, or as
    // old programs write it, a binary int.
    void Lock(const std::string &device, const Holder &holder, uid_t owner, bool binary = false)
    {
        const int named = holder.pid();
        harness::writeFileAtomically(LockFile(device), binary ? std::string(reinterpret_cast<const char *>(&named),
                                                                            sizeof named)
                                                              : std::to_string(named) + "\n");
        ASSERT_EQ(::lchown(LockFile(device).c_str(), owner, owner), 0);
    }

    // What one probe by the console did: whether it found the modem on COM1
    // or told that a lock keeps it off, whether the lock it met was left as
    // it was, and the log it wrote.
    struct Outcome
    {
        std::string found;
        bool lockLeft = false;
        std::string log;
    };

    // One probe by the console, as root or as its user (after `asRoot`);
    // `first` runs in the console before it.
    Outcome Probe(const std::string &device, bool root, const std::function<void()> &asRoot = {},
                  const std::function<std::jthread()> &first = {})
    {
        const std::string lock = LockFile(device);
        const std::string lockBefore = harness::readFile(lock);
        const auto probe = [&] {
            const std::jthread running = first ? first() : std::jthread();
            const ModemDetection found = Detect();
            port.Close();
            return "port " + std::to_string(found.port) + ", told " + std::to_string(found.newlyHeld.size());
        };
        Outcome outcome;
        outcome.found = root ? probe() : harness::runAsUser(kConsoleUser, {portGroup}, probe, asRoot);
        outcome.lockLeft = QFile::exists(QString::fromStdString(lock)) && harness::readFile(lock) == lockBefore;
        outcome.log = SmsLogBytes().toStdString();
        ::unlink(lock.c_str());
        // The log a console of one user leaves is another user's to the next.
        QFile::remove(SmsLog::Path());
        held = {};
        modemPort = 0;
        return outcome;
    }

    gid_t portGroup = 0;
};

// Every holder of the port known to meet the console, as a dialout user
// (with /proc plain or mounted hidepid=2) and as root. Where the holder's
// open files can be read they decide; where not, the user who made the
// lock: it counts when that user could open the node as the kernel judges,
// by the group database and, when the holder runs as that user, really or
// effectively, by its own groups. Where /proc hides the holder it counts
// unless no groups could let that user in, and "sms.log" names the lock for
// a person to judge. A node of the modem's terminal outside /dev/pts carries
// the access lists, which no pty takes; it opens only through /dev/pts, so
// a lock taken for stale there is not told, and the open then fails.
TEST_F(SmsModemLockTest, EveryKnownHolderIsJudgedAsTheKernelWouldLetItsLockMakerIn)
{
    PtyModem modem;
    struct stat terminal{};
    ASSERT_EQ(::stat(modem.devicePath().c_str(), &terminal), 0);
    const std::string listed = (Folder() + QStringLiteral("/modem")).toStdString();
    ASSERT_EQ(::mknod(listed.c_str(), S_IFCHR | 0660, terminal.st_rdev), 0);
    // COM1 leads to the pty or to that node, as each case has it.
    const std::string com1 = (Folder() + QStringLiteral("/com1")).toStdString();
    MapPort(1, com1);
    SetUpConsole(modem.devicePath());
    const std::string pty = modem.devicePath();
    const std::string plantersDialout =
        harness::groupFileWithMember((Folder() + QStringLiteral("/group")).toStdString(), "dialout", "nobody");
    const auto holding = [&](const std::vector<std::string> &command) { return Holding(pty, command); };
    const auto ownLock = [&](uid_t user, gid_t group, const std::vector<gid_t> &groups) {
        return [=, this] { return OwnLock(pty, user, group, groups); };
    };
    const auto consoleThread = [this](const std::string &lock) {
        return [this, lock] {
            std::atomic<pid_t> thread = 0;
            std::jthread running([&thread](const std::stop_token &stop) {
                thread = ::gettid();
                while (!stop.stop_requested())
                    std::this_thread::sleep_for(1ms);
            });
            while (thread == 0)
                std::this_thread::sleep_for(1ms);
            harness::writeFileAtomically(lock, TenDigits(thread));
            return running;
        };
    };

    enum class Verdict {
        Stale,
        Counts,
        Unseen,  // counts, its holder hidden: "sms.log" names the lock
    };
    using enum Verdict;
    constexpr uid_t kOwnLock = uid_t(-1);
    const struct
    {
        const char *name;
        std::string entries;  // none: the pty; else the listed node's access list
        std::function<Holder()> start;
        uid_t owner;  // the lock's maker; kOwnLock: the holder, or the console
        std::optional<Verdict> plain, hidden, root;
        mode_t mode = 0660;             // of the listed node
        bool ofRootGroup = false;       // the listed node's group is root's, not dialout
        bool binary = false;            // the lock holds a binary int
        bool makerInDialout = false;    // the console's group database lists the planter in dialout
        bool namesConsoleThread = false;  // the console writes the lock, naming a thread of its own
    } cases[] = {
        {"the same user's terminal program, port open, its own lock", {},
         [&] { return holding(AsUser(kConsoleUser, {"sleep", "600"})); }, kConsoleUser, Counts, Counts, Counts},
        {"another dialout user's terminal program, port open, its own lock", {},
         ownLock(kThirdUser, kThirdUser, {portGroup}), kOwnLock, Counts, Unseen, Counts},
        {"a service given dialout among its groups by its starter", {}, ownLock(kPlanter, kPlanter, {portGroup}),
         kOwnLock, Counts, Unseen, Counts},
        {"a service given dialout as its group by its starter", {}, ownLock(kPlanter, portGroup, {}), kOwnLock,
         Counts, Unseen, Counts},
        {"a setuid program run by a dialout member, its lock its effective user's", {},
         [&] { return SetuidProgram(pty); }, kOwnLock, Counts, Unseen, Counts},
        {"opened and locked as root, then become a user without dialout", {},
         [&] { return holding(AsUser(kThirdUser, {"sleep", "600"})); }, 0, Counts, Unseen, Counts},
        {"root's lock for a root holder", {}, [&] { return holding({"sleep", "600"}); }, 0, Counts, Unseen,
         Counts},
        {"a binary lock of a live holder", {}, [&] { return holding(AsUser(kConsoleUser, {"sleep", "600"})); },
         kConsoleUser, Counts, Counts, Counts, 0660, false, true},
        {"an access list naming the holder's user", "u:65534:rw", [] { return Sleeping(kPlanter); }, kPlanter, Counts,
         Unseen, std::nullopt},
        {"an access list naming the holder's group", "g:4242:rw", [] { return Sleeping(kPlanter, {kServiceGroup}); },
         kPlanter, Counts, Unseen, std::nullopt},
        {"a dialout user's lock on a 0606 node of root's group, whose mask of --- leaves the list unread",
         "g:dialout:rw,m::---", [&] { return Sleeping(kThirdUser, {portGroup}); }, kThirdUser, Counts, Unseen, std::nullopt, 0606, true},
        {"a dialout user's lock on a 0606 node of dialout, whose mask of --- keeps its group out", "u:65532:rw,m::---",
         [&] { return Sleeping(kThirdUser, {portGroup}); }, kThirdUser, Stale, std::nullopt, std::nullopt, 0606},
        {"su waiting for a password, named in its invoker's lock", {}, Su, kPlanter, Stale, Unseen, Stale},
        {"su waiting for a password, on a node letting in a third user", "u:65532:rw", Su, kPlanter, Stale,
         std::nullopt, std::nullopt},
        {"a dialout user's lock naming another user's unrelated process", {}, [] { return Sleeping(kThirdUser); },
         kPlanter, Stale, Unseen, Stale, 0660, false, false, true},
        {"another user's lock naming a third user's unrelated process", {}, [] { return Sleeping(kThirdUser); },
         kPlanter, Stale, std::nullopt, Stale},
        {"a planted lock naming the planter's process, which may have dialout from a starter where /proc hides it",
         {}, [] { return Sleeping(kPlanter); }, kPlanter, Stale, Unseen, Stale},
        {"a planted lock on a node whose access list lets in only a third user", "u:65532:rw,g::-",
         [] { return Sleeping(kPlanter); }, kPlanter, Stale, Stale, std::nullopt},
        {"a planted lock on a node letting in a third user and dialout", "u:65532:rw",
         [] { return Sleeping(kPlanter); }, kPlanter, Stale, Unseen, std::nullopt},
        {"a planted lock under a read-only mask", "u:65534:rw,m::r", [] { return Sleeping(kPlanter); }, kPlanter,
         Stale, Stale, std::nullopt},
        {"that user's own lock, the user kept from the port", {},
         [&] { return holding(AsUser(kThirdUser, {"sleep", "600"})); }, kThirdUser, Stale, std::nullopt, Counts},
        {"a dead PID", {}, Ended, kPlanter, Stale, Stale, Stale},
        {"PID 1, in another user's lock", {}, nullptr, kPlanter, Stale, Stale, Stale},
        {"PID 1, in root's lock", {}, nullptr, 0, Stale, Stale, Stale},
        {"a thread of the console itself", {}, nullptr, kOwnLock, Stale, Stale, Stale, 0660, false, false, false,
         true},
    };
    for (const auto &c : cases) {
        const std::string device = c.entries.empty() ? pty : listed;
        ::unlink(com1.c_str());
        ASSERT_EQ(::symlink(device.c_str(), com1.c_str()), 0);
        if (!c.entries.empty()) {
            harness::runChecked({"setfacl", "-b", listed});
            ASSERT_EQ(::chown(listed.c_str(), 0, c.ofRootGroup ? 0 : portGroup), 0);
            ASSERT_EQ(::chmod(listed.c_str(), c.mode), 0);
            harness::runChecked({"setfacl", "-m", c.entries, listed});
        }
        const struct
        {
            const char *name;
            std::optional<Verdict> expected;
            bool root, hidden;
        } consoles[] = {
            {"a dialout user, /proc plain", c.plain, false, false},
            {"a dialout user, /proc hidepid=2", c.hidden, false, true},
            {"root", c.root, true, false},
        };
        for (const auto &console : consoles) {
            if (!console.expected)
                continue;
            SCOPED_TRACE(std::string(c.name) + "; console: " + console.name);
            const Holder holder = c.start ? c.start() : Holder{};
            if (c.owner != kOwnLock)
                Lock(device, holder, c.owner, c.binary);
            struct stat lock{};
            ::stat(LockFile(device).c_str(), &lock);
            std::function<void()> asRoot;
            if (console.hidden || c.makerInDialout) {
                asRoot = [&] {
                    harness::ownMountNamespace();
                    if (console.hidden)
                        harness::hideOtherUsersProcesses();
                    if (c.makerInDialout)
                        harness::useGroupFile(plantersDialout);
                };
            }
            const size_t commandsBefore = modem.commands().size();
            const Outcome outcome =
                Probe(device, console.root, asRoot,
                      c.namesConsoleThread ? consoleThread(LockFile(device)) : std::function<std::jthread()>());

            const bool counts = *console.expected != Stale;
            EXPECT_EQ(outcome.found, counts ? "port 0, told 1" : device == pty ? "port 1, told 0" : "port 0, told 0");
            if (device == pty) {
                EXPECT_EQ(modem.commands().size() > commandsBefore, !counts) << "commands sent into the port";
            }
            if (counts) {
                EXPECT_TRUE(outcome.lockLeft);
            }
            std::string hidden;  // the log's line on a holder /proc hides
            std::istringstream lines(outcome.log);
            for (std::string line; std::getline(lines, line);)
                if (line.find("/proc hides") != std::string::npos)
                    hidden = line;
            if (*console.expected == Unseen) {
                for (const std::string &named : {LockFile(device), platform::UserName(lock.st_uid).toStdString(),
                                                 "process " + std::to_string(holder.pid())})
                    EXPECT_NE(hidden.find(named), std::string::npos) << named << " in the log:\n" << outcome.log;
            } else {
                EXPECT_EQ(hidden, "");
            }
        }
    }
}

} // namespace
