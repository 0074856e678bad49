// The device monitor's end of the pipe: how a read becomes events, what it
// sends, and a whole exchange with the console's own end of the link.
#include "engine/ThreadNamedPipe.h"
#include "engine/ThreadNamedPipeConsole.h"
#include "monitor/core/MonitorPipeClient.h"
#include "platform/core/MessageTarget.h"
#include "tests/harness/EventWait.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <mutex>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

using harness::pumpUntil;

namespace {

// ---- wire bytes by hand

std::string le32(uint32_t v)
{
    // Each byte i takes bits 8i to 8i+7 of the value, lowest byte first, so le32(0x20040101) gives
    // the bytes 01 01 04 20.
    std::string b(4, '\0');
    for (int i = 0; i < 4; ++i)
        b[i] = char((v >> (8 * i)) & 0xFF);
    return b;
}

std::string field(const std::string &text, size_t size)
{
    std::string b = text.substr(0, size - 1);
    b.resize(size, '\0');
    return b;
}

// A message on the wire is the command word, one zero byte, then the record's bytes; with no
// record it is just the word and its terminator.
std::string message(const std::string &word, const std::string &record = {})
{
    return word + '\0' + record;
}

// 4 length bytes, a 40-byte address, 1 status byte and 3 padding bytes add up to 48, the length
// written in the header.
std::string statusRecord(const std::string &ip, uint8_t status)
{
    return le32(48) + field(ip, 40) + char(status) + std::string(3, '\0');
}

// 4 length bytes plus a 40-byte address give the default of 44; a caller can pass another length
// to claim a size the bytes do not have.
std::string addressRecord(const std::string &ip, uint32_t length = 44)
{
    return le32(length) + field(ip, 40);
}

// The fields add up to the default 300: 4 + 2×32 + 40 + 4 + 4×32 + 6×4 + 32 + 1 + 3. Passing
// another length changes only the header, not the bytes that follow.
std::string deviceRecord(const std::string &name, const std::string &ip, uint8_t status, uint32_t length = 300)
{
    std::string b = le32(length) + field("Root Node", 32) + field(name, 32) + field(ip, 40) + le32(0x20040101);
    b += field("public", 32) + field("", 32) + field("", 32) + field("", 32);
    b += le32(0) + le32(0) + le32(1) + le32(2) + le32(0) + le32(0) + field("private", 32);
    return b + char(status) + std::string(3, '\0');
}

// ---- what a read becomes

struct Seen
{
    // A copy of what an event carried, so events can still be compared after the dispatcher reuses
    // its ring slots; status stays -1 and ip stays empty when no record came with the event.
    MonitorPipeCommand command {};
    UINT message = 0;
    bool sendAndWait = false;
    WPARAM wParam = 0;
    std::string ip;
    int status = -1;
};

// The address is taken from the first record pointer that is set, checked as device, then status,
// then address; an address record has no status, so status stays -1 for it.
Seen seen(const MonitorPipeEvent &e)
{
    Seen s;
    s.command = e.command;
    s.message = e.message;
    s.sendAndWait = e.sendAndWait;
    s.wParam = e.wParam();
    if (e.device) {
        s.ip = PipeText(e.device->ipc_szIP).toStdString();
        s.status = e.device->ipc_cStatus;
    } else if (e.status) {
        s.ip = PipeText(e.status->ipc_szIP).toStdString();
        s.status = e.status->ipc_cStatus;
    } else if (e.address) {
        s.ip = PipeText(e.address->ipc_szIP).toStdString();
    }
    return s;
}

// Runs one read through Dispatch and keeps every event the sink is handed, in the order the sink
// is called.
std::vector<Seen> dispatch(MonitorPipeDispatch &d, const std::string &read)
{
    std::vector<Seen> out;
    d.Dispatch(read.data(), read.size(), [&](const MonitorPipeEvent &e) { out.push_back(seen(e)); });
    return out;
}

} // namespace

TEST(MonitorPipeDispatch, EachWordBecomesItsMessage)
{
    struct Case
    {
        std::string bytes;
        MonitorPipeCommand command;
        UINT message;
        bool sendAndWait;
        std::string ip;
    };
    const Case cases[] = {
        {message("ADD_ONE_DEVICE", deviceRecord("a", "10.0.0.1", 0)), MonitorPipeCommand::AddOneDevice, 1124, true, "10.0.0.1"},
        {message("REPLY_ONE_DEVICE_INFO", deviceRecord("b", "10.0.0.2", 0)), MonitorPipeCommand::ReplyOneDeviceInfo, 1126, true, "10.0.0.2"},
        {message("SHOW_QUORLANE"), MonitorPipeCommand::ShowQuorlane, 1127, false, ""},
        {message("CLOSE_QUORLANE"), MonitorPipeCommand::CloseQuorlane, 1128, false, ""},
        {message("UPDATE_STATUS", statusRecord("10.0.0.3", 5)), MonitorPipeCommand::UpdateStatus, 1130, false, "10.0.0.3"},
        {message("DEL_ONE_DEVICE", addressRecord("10.0.0.4")), MonitorPipeCommand::DelOneDevice, 1131, false, "10.0.0.4"},
        {message("NOTIFY_DEL_MSG"), MonitorPipeCommand::NotifyDelMsg, 1132, false, ""},
        {message("KILL_FOCUS_QUORLANE"), MonitorPipeCommand::KillFocusQuorlane, 1133, false, ""},
        {message("ECHO_DEVICE_INFO", deviceRecord("c", "10.0.0.5", 9)), MonitorPipeCommand::EchoDeviceInfo, 1135, true, "10.0.0.5"},
        {message("DELETE_ALL_DEVICE"), MonitorPipeCommand::DeleteAllDevice, 1136, true, ""},
    };
    // One dispatcher is used for every case, so its ring indices add up across the table: three
    // words carry a device record and the status and address words one record each.
    MonitorPipeDispatch d;
    for (const Case &c : cases) {
        const std::vector<Seen> events = dispatch(d, c.bytes);
        ASSERT_EQ(events.size(), 1u) << c.message;
        EXPECT_EQ(events[0].command, c.command) << c.message;
        EXPECT_EQ(events[0].message, c.message);
        EXPECT_EQ(events[0].sendAndWait, c.sendAndWait) << c.message;
        EXPECT_EQ(events[0].ip, c.ip) << c.message;
        // wParam is nonzero exactly for the words that carry a record, because it points at the
        // ring slot that holds the record's copy.
        EXPECT_EQ(events[0].wParam == 0, c.ip.empty()) << c.message;
    }
    // The device records share one ring.
    EXPECT_EQ(d.Rings().deviceIndex, 3);
    EXPECT_EQ(d.Rings().statusIndex, 1);
    EXPECT_EQ(d.Rings().addressIndex, 1);
}

TEST(MonitorPipeDispatch, OneReadOfSeveralMessagesInOrder)
{
    MonitorPipeDispatch d;
    // Three messages arrive in one read; the walk must step over each record by its length to find
    // the next word.
    const std::vector<Seen> events = dispatch(
        d, message("UPDATE_STATUS", statusRecord("10.0.0.7", 4)) + message("DEL_ONE_DEVICE", addressRecord("10.0.0.8"))
               + message("CLOSE_QUORLANE"));
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].message, 1130u);
    EXPECT_EQ(events[0].status, 4);
    // Each ring is used once here, so each record's wParam is the address of slot 0 of its ring.
    EXPECT_EQ(events[0].wParam, reinterpret_cast<WPARAM>(&d.Rings().status[0]));
    EXPECT_EQ(events[1].message, 1131u);
    EXPECT_EQ(events[1].wParam, reinterpret_cast<WPARAM>(&d.Rings().address[0]));
    EXPECT_EQ(events[2].message, 1128u);
}

TEST(MonitorPipeDispatch, UnknownWordDropsTheRestOfTheRead)
{
    MonitorPipeDispatch d;
    // The unknown word in the middle ends the walk: the event before it is still delivered, but
    // the well-formed DEL_ONE_DEVICE after it gives none.
    const std::vector<Seen> events = dispatch(d, message("ADD_ONE_DEVICE", deviceRecord("a", "10.0.0.1", 0))
                                                     + message("RECONNECT_SNMPV3")
                                                     + message("DEL_ONE_DEVICE", addressRecord("10.0.0.9")));
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].message, 1124u);
}

TEST(MonitorPipeDispatch, ShortRecordFillsAWholeSlotAndTheWalkFollowsItsLength)
{
    MonitorPipeDispatch d;
    // A device record that says 120 bytes: the rest of its slot is zeros.
    const std::string shortDevice = deviceRecord("short", "10.0.0.1", 0, 120).substr(0, 120);
    const std::vector<Seen> events =
        dispatch(d, message("ADD_ONE_DEVICE", shortDevice) + message("UPDATE_STATUS", statusRecord("10.0.0.2", 2)));
    ASSERT_EQ(events.size(), 2u);
    const PipeDeviceRecord &slot = d.Rings().device[0];
    EXPECT_EQ(PipeText(slot.ipc_szName), QStringLiteral("short"));
    EXPECT_EQ(PipeText(slot.ipc_szWriteCommunity), QString());
    EXPECT_EQ(slot.ipc_dwSnmpVersion, 0u);
    EXPECT_EQ(slot.ipc_cStatus, 0);
    EXPECT_EQ(events[1].ip, "10.0.0.2");
}

TEST(MonitorPipeDispatch, RecordPastTheReadEndsTheWalk)
{
    MonitorPipeDispatch d;
    // A length of 4000 runs past the end of the read, and a one-byte status record cannot even
    // hold its length field; both end the walk with no event, and the indices at 0 show that no
    // slot was taken.
    EXPECT_TRUE(dispatch(d, message("DEL_ONE_DEVICE", le32(4000) + "10.0.0.1")).empty());
    EXPECT_TRUE(dispatch(d, message("UPDATE_STATUS", "\x30")).empty());
    EXPECT_EQ(d.Rings().addressIndex, 0);
    EXPECT_EQ(d.Rings().statusIndex, 0);
}

TEST(MonitorPipeDispatch, The251stDeviceRecordTakesSlotZeroAgain)
{
    MonitorPipeDispatch d;
    std::vector<Seen> all;
    for (int i = 1; i <= 251; ++i) {
        for (const Seen &s : dispatch(d, message("ECHO_DEVICE_INFO", deviceRecord("d", "10.0.9." + std::to_string(i), 0))))
            all.push_back(s);
    }
    ASSERT_EQ(all.size(), 251u);
    EXPECT_EQ(all[250].wParam, reinterpret_cast<WPARAM>(&d.Rings().device[0]));
    EXPECT_EQ(all[249].wParam, reinterpret_cast<WPARAM>(&d.Rings().device[249]));
    EXPECT_EQ(PipeText(d.Rings().device[0].ipc_szIP), QStringLiteral("10.0.9.251"));
    EXPECT_EQ(d.Rings().deviceIndex, 1);
}

namespace {

// A private runtime folder, where both ends look for the pipe.
class RuntimeFolder
{
public:
    // Saves the old value of the variable and whether it was set, then points it at a new
    // temporary directory; m_dir is declared first, so it exists before the body reads its path.
    RuntimeFolder() : m_old(qgetenv("XDG_RUNTIME_DIR")), m_hadOld(qEnvironmentVariableIsSet("XDG_RUNTIME_DIR"))
    {
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_dir.path()));
    }
    // Puts the variable back, or unsets it if it was not set before, so later tests see the
    // environment as it was; m_dir is removed after this body runs.
    ~RuntimeFolder()
    {
        if (m_hadOld)
            qputenv("XDG_RUNTIME_DIR", m_old);
        else
            qunsetenv("XDG_RUNTIME_DIR");
    }
    QString pipePath() const { return m_dir.path() + QStringLiteral("/Velmora"); }

private:
    QTemporaryDir m_dir;
    QByteArray m_old;
    bool m_hadOld;
};

// Events as the reader hands them over, kept for the test's thread.
class EventLog
{
public:
    // The reader may call the sink on its own thread, so every append takes the mutex; the
    // callable captures this, so the log must outlive the reading.
    MonitorPipeDispatch::EventSink sink()
    {
        return [this](const MonitorPipeEvent &e) {
            std::lock_guard guard(m_mutex);
            m_events.push_back(seen(e));
        };
    }
    // Returns a copy taken under the lock, so the test can look at it while the reader keeps
    // appending.
    std::vector<Seen> events()
    {
        std::lock_guard guard(m_mutex);
        return m_events;
    }
    size_t size() { return events().size(); }

private:
    std::mutex m_mutex;
    std::vector<Seen> m_events;
};

// A console end written straight on the socket calls.
class RawServer
{
public:
    // SOCK_SEQPACKET keeps message boundaries, so each send arrives at the client as one read and
    // each recv here returns one whole message. The zeroed address supplies the terminator after
    // the path.
    explicit RawServer(const QString &path)
    {
        m_listen = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
        sockaddr_un address {};
        address.sun_family = AF_UNIX;
        const QByteArray encoded = QFile::encodeName(path);
        std::memcpy(address.sun_path, encoded.constData(), size_t(encoded.size()));
        m_ok = ::bind(m_listen, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0 && ::listen(m_listen, 1) == 0;
    }
    ~RawServer()
    {
        if (m_conn >= 0)
            ::close(m_conn);
        ::close(m_listen);
    }
    bool ok() const { return m_ok; }
    // Blocks until a client connects; the tests call it after Open, so a connection is already
    // queued.
    bool accept() { return (m_conn = ::accept(m_listen, nullptr, nullptr)) >= 0; }
    // MSG_NOSIGNAL makes a send to a closed peer return an error instead of raising SIGPIPE; the
    // result is true only when every byte went out.
    bool send(const std::string &bytes) { return ::send(m_conn, bytes.data(), bytes.size(), MSG_NOSIGNAL) == ssize_t(bytes.size()); }
    std::string receive()
    {
        pollfd ready {m_conn, POLLIN, 0};
        // Waits at most 3 seconds; the marker strings "(nothing)" and "(error)" make the caller's
        // comparison fail instead of hanging.
        if (::poll(&ready, 1, 3000) != 1)
            return "(nothing)";
        char buffer[2048];
        const ssize_t n = ::recv(m_conn, buffer, sizeof buffer, 0);
        return n < 0 ? "(error)" : std::string(buffer, size_t(n));
    }
    // Closing the accepted connection is how the client sees the console go away.
    void hangUp()
    {
        ::close(m_conn);
        m_conn = -1;
    }

private:
    int m_listen = -1;
    int m_conn = -1;
    bool m_ok = false;
};

} // namespace

TEST(MonitorPipeClient, NoConsoleMeansTwoBoxesAndTheProgramEnds)
{
    RuntimeFolder folder;
    MonitorPipeClient client;
    // Nothing listens at the pipe path, so Open fails and returns two stop notices and a message
    // for the owner; afterwards both reading and requesting refuse.
    const PipeOpenResult result = client.Open();
    EXPECT_FALSE(result.connected);
    ASSERT_EQ(result.notices.size(), 2);
    EXPECT_EQ(result.notices[0].textId, 60834u);
    EXPECT_EQ(result.notices[0].style, UINT(MB_OK | MB_ICONSTOP));
    EXPECT_EQ(result.notices[1].textId, 62342u);
    EXPECT_EQ(result.notices[1].style, UINT(MB_OK | MB_ICONSTOP));
    EXPECT_EQ(result.ownerMessage, 1129u);
    EXPECT_FALSE(client.StartReading([](const MonitorPipeEvent &) {}));
    EXPECT_FALSE(client.RequestAllDeviceInfo());
}

TEST(MonitorPipeClient, SendsItsTwoRequestsAsTheirBytes)
{
    RuntimeFolder folder;
    RawServer server(folder.pipePath());
    ASSERT_TRUE(server.ok());
    MonitorPipeClient client;
    ASSERT_TRUE(client.Open().connected);
    ASSERT_TRUE(server.accept());

    EXPECT_TRUE(client.RequestAllDeviceInfo());
    EXPECT_EQ(server.receive(), message("GET_ALL_DEVICE_INFO"));

    const std::string ipv6 = "2001:0db8:85a3:0000:0000:8a2e:0370:7334";
    EXPECT_TRUE(client.RequestDeviceInfo(QString::fromStdString(ipv6)));
    // The address is 39 characters, so its text and one zero fill the 40-byte field of a 44-byte
    // address record exactly.
    EXPECT_EQ(server.receive(), message("GET_DEVICE_INFO", le32(44) + ipv6 + '\0'));

    // An address text of 40 characters or more is cut to 39.
    EXPECT_TRUE(client.RequestDeviceInfo(QString(45, u'a')));
    EXPECT_EQ(server.receive(), message("GET_DEVICE_INFO", le32(44) + std::string(39, 'a') + '\0'));
}

TEST(MonitorPipeClient, ReadsUntilTheConsoleGoesAndSkipsWhatItDoesNotKnow)
{
    RuntimeFolder folder;
    RawServer server(folder.pipePath());
    ASSERT_TRUE(server.ok());
    MonitorPipeClient client;
    ASSERT_TRUE(client.Open().connected);
    ASSERT_TRUE(server.accept());
    EventLog log;
    ASSERT_TRUE(client.StartReading(log.sink()));

    // The unknown word drops the rest of its read, SHOW_QUORLANE included, and the garbage read
    // gives nothing; only the third send becomes an event, which is why the log waits for exactly
    // one.
    ASSERT_TRUE(server.send(message("RECONNECT_SNMPV3") + message("SHOW_QUORLANE")));
    ASSERT_TRUE(server.send(std::string("\xFF\xFE garbage", 10)));
    ASSERT_TRUE(server.send(message("UPDATE_STATUS", statusRecord("fe80::7", 2))));
    ASSERT_TRUE(pumpUntil([&] { return log.size() == 1; }));
    const std::vector<Seen> events = log.events();
    EXPECT_EQ(events[0].message, 1130u);
    EXPECT_EQ(events[0].ip, "fe80::7");
    EXPECT_EQ(events[0].status, 2);

    server.hangUp();
    // The hang-up must add no event, so the log still holds only the status update.
    client.Close(); // the reader has ended or ends now; either way this returns
    EXPECT_EQ(log.size(), 1u);
}

namespace {

// The console's main frame as its end of the link sees it: answers the
// monitor's requests the way the device list does.
class FrameDouble : public platform::MessageTarget
{
public:
    // Creating the handle gives the console's end a window to post the monitor's requests to.
    FrameDouble() { CreateHandle(); }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM) override
    {
        if (message == WM_PIPE_GET_ALL_DEVICE_INFO) {
            ++allRequests;
            for (int i = 0; i < 3; ++i) {
                PipeDeviceRecord record = MakePipeDeviceRecord();
                SetPipeText(record.ipc_szIP, QStringLiteral("10.0.1.%1").arg(i));
                link->WriteCommand(PIPE_REPLY_ONE_DEVICE_INFO, &record);
            }
        } else if (message == WM_PIPE_GET_DEVICE_INFO) {
            // TakePayload takes ownership of the record passed in wParam; when there is none, the
            // request is ignored and nothing is written back.
            const std::unique_ptr<PipeAddressRecord> request = platform::TakePayload<PipeAddressRecord>(wParam);
            if (!request)
                return 0;
            asked.push_back(PipeText(request->ipc_szIP));
            PipeDeviceRecord echo = MakePipeDeviceRecord();
            // The whole 40-byte field is copied, so the echo carries exactly the address bytes
            // that were asked for.
            std::memcpy(echo.ipc_szIP, request->ipc_szIP, sizeof echo.ipc_szIP);
            echo.ipc_cStatus = STATUS_NOT_EXIST;
            link->WriteCommand(PIPE_ECHO_DEVICE_INFO, &echo);
        }
        return 0;
    }

    CThreadNamedPipe *link = nullptr;
    int allRequests = 0;
    std::vector<QString> asked;
};

} // namespace

TEST(MonitorPipeClient, TalksWithTheConsolesOwnEndOfTheLink)
{
    RuntimeFolder folder;
    FrameDouble frame;
    // The console's end runs on its own thread and posts to the frame's handle; link is set before
    // the thread starts, so the frame can write replies on the first request.
    auto console = std::make_unique<CThreadNamedPipe>(frame.GetSafeHwnd(), PIPE_ROLE_SERVER, TheConsolePipeProgram());
    frame.link = console.get();
    ASSERT_TRUE(console->CreateThread());
    // The client can only connect once the server has created the pipe file, so the test waits for
    // it first.
    ASSERT_TRUE(pumpUntil([&] { return QFileInfo::exists(folder.pipePath()); }));

    MonitorPipeClient client;
    ASSERT_TRUE(client.Open().connected);
    EventLog log;
    ASSERT_TRUE(client.StartReading(log.sink()));

    // The Add Device dialog's request: one reply per device.
    ASSERT_TRUE(client.RequestAllDeviceInfo());
    // One request brings one reply for each of the three records the frame writes back.
    ASSERT_TRUE(pumpUntil([&] { return log.size() == 3; }));
    EXPECT_EQ(frame.allRequests, 1);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(log.events()[i].message, 1126u);
        EXPECT_EQ(log.events()[i].ip, "10.0.1." + std::to_string(i));
    }

    // A page's request for one device it does not hold.
    const QString ipv6 = QStringLiteral("2001:0db8:85a3:0000:0000:8a2e:0370:7334");
    ASSERT_TRUE(client.RequestDeviceInfo(ipv6));
    ASSERT_TRUE(pumpUntil([&] { return log.size() == 4; }));
    EXPECT_EQ(frame.asked, std::vector<QString>{ipv6});
    EXPECT_EQ(log.events()[3].message, 1135u);
    EXPECT_EQ(log.events()[3].ip, ipv6.toStdString());
    EXPECT_EQ(log.events()[3].status, int(STATUS_NOT_EXIST));

    // What the console sends on its own.
    PipeDeviceRecord device = MakePipeDeviceRecord();
    SetPipeText(device.ipc_szIP, QStringLiteral("10.0.0.6"));
    device.ipc_cStatus = 3;
    const PipeStatusRecord status = MakePipeStatusRecord(QStringLiteral("10.0.0.6"), 5);
    const PipeAddressRecord address = MakePipeAddressRecord(QStringLiteral("10.0.0.6"));
    console->WriteCommand(PIPE_ADD_ONE_DEVICE, &device);
    console->WriteCommand(PIPE_UPDATE_STATUS, &status);
    console->WriteCommand(PIPE_DEL_ONE_DEVICE, &address);
    console->WriteCommand(PIPE_NOTIFY_DEL_MSG);
    console->WriteCommand(PIPE_DELETE_ALL_DEVICE);
    console->WriteCommand(PIPE_SHOW_QUORLANE);
    console->WriteCommand(PIPE_CLOSE_QUORLANE);
    // The four earlier events plus the seven commands here make 11, and they arrive in the order
    // they were written.
    ASSERT_TRUE(pumpUntil([&] { return log.size() == 11; }));
    const std::vector<Seen> events = log.events();
    const UINT expected[] = {1124, 1130, 1131, 1132, 1136, 1127, 1128};
    for (size_t i = 0; i < std::size(expected); ++i)
        EXPECT_EQ(events[4 + i].message, expected[i]) << i;
    EXPECT_EQ(events[4].status, 3);
    EXPECT_EQ(events[5].status, 5);
    EXPECT_EQ(events[6].ip, "10.0.0.6");

    // The console's end is destroyed first, so the client's reader sees the link close before
    // Close is called.
    console.reset();
    client.Close();
}
