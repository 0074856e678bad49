/*
 * Runs CThreadNamedPipe end to end on a real socket in a private runtime folder. In the server
 * role with the console's program, a raw client plays the device monitor. Requests it sends are
 * posted to FrameDouble on the test thread, which answers through WriteCommand, and the tests pump
 * that thread with pumpUntil so the posts arrive. In the client role, MonitorDouble and
 * OwnerDouble stand in for the monitor, and a platform::NamedPipe plays the console. BoxRecorder
 * catches every box, so the tests check that the good paths show none and the failing ones show
 * the expected text and style.
 */
#include "engine/ThreadNamedPipe.h"
#include "engine/ThreadNamedPipeConsole.h"
#include "monitor/core/QuorlaneIds.h"
#include "platform/core/MessageTarget.h"
#include "PipeTestSupport.h"
#include "tests/harness/EventWait.h"

#include <QFileInfo>
#include <QThread>
#include <algorithm>
#include <chrono>
#include <cstring>
#include <future>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using namespace pipetest;
using namespace std::chrono_literals;
using harness::pumpFor;
using harness::pumpUntil;

namespace {

template<typename Record>
std::string bytesOf(const Record &record)
{
    return std::string(reinterpret_cast<const char *>(&record), sizeof record);
}

// The main frame as the link sees it: a window on the test's thread that
// takes the forwarded requests and answers the way the device list will.
class FrameDouble : public platform::MessageTarget
{
public:
    FrameDouble() { CreateHandle(); }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM) override
    {
        // Stays true only while every call comes on the thread that built the double.
        onFrameThread = onFrameThread && QThread::currentThread() == m_thread;
        if (message == WM_PIPE_GET_ALL_DEVICE_INFO) {
            ++allRequests;
            for (int i = 0; i < devicesToReply; ++i) {
                PipeDeviceRecord record = MakePipeDeviceRecord();
                SetPipeText(record.ipc_szIP, QStringLiteral("10.0.1.%1").arg(i));
                link->WriteCommand(PIPE_REPLY_ONE_DEVICE_INFO, &record);
            }
        } else if (message == WM_PIPE_GET_DEVICE_INFO) {
            // Takes ownership of the record the link posted with the request; a post without one
            // is ignored.
            const std::unique_ptr<PipeAddressRecord> request = platform::TakePayload<PipeAddressRecord>(wParam);
            if (!request)
                return 0;
            addresses.push_back(PipeText(request->ipc_szIP));
            if (!echoRequests)
                return 0;
            PipeDeviceRecord echo = MakePipeDeviceRecord();
            // Copies the whole 40-byte field as received, NUL and trailing bytes included.
            std::memcpy(echo.ipc_szIP, request->ipc_szIP, sizeof echo.ipc_szIP);
            // The test reads this status back at record offset 296.
            echo.ipc_cStatus = STATUS_NOT_EXIST;
            link->WriteCommand(PIPE_ECHO_DEVICE_INFO, &echo);
        }
        return 0;
    }

    CThreadNamedPipe *link = nullptr;
    int devicesToReply = 0;
    // Turned off where the client reads no replies.
    bool echoRequests = true;
    int allRequests = 0;
    std::vector<QString> addresses;
    bool onFrameThread = true;

private:
    // Captured at construction, which happens on the test's thread.
    QThread *m_thread = QThread::currentThread();
};

// The console's link, started as start-up starts it, with a frame double.
struct ConsoleLink : ::testing::Test
{
    void SetUp() override
    {
        // The frame's handle is where the link posts the requests it reads.
        link = std::make_unique<CThreadNamedPipe>(frame.GetSafeHwnd(), PIPE_ROLE_SERVER, TheConsolePipeProgram());
        // Set after construction, since the frame answers through the link.
        frame.link = link.get();
        ASSERT_TRUE(link->CreateThread());
        link->SetThreadPriority(platform::THREAD_PRIORITY_NORMAL);
        // Waits for the socket file, so the client's connect does not race the server's start.
        ASSERT_TRUE(pumpUntil([this] { return QFileInfo::exists(pipePath()); }));
    }
    QString pipePath() const { return folder.path(QStringLiteral("Velmora")); }
    // Connects the client and waits until the console has taken it.
    void connectClient()
    {
        ASSERT_TRUE(client.connectTo(pipePath()));
        // The frame counting one more request proves the server took this client and read from it.
        // With devicesToReply at 0, nothing is sent back.
        const int before = frame.allRequests;
        ASSERT_TRUE(client.send(message("GET_ALL_DEVICE_INFO")));
        ASSERT_TRUE(pumpUntil([&] { return frame.allRequests == before + 1; }));
    }

    // Declaration order makes the folder, the box service and the frame exist before the link
    // starts. Destruction runs in reverse, so the link goes before the frame it posts to and
    // before the box service and folder.
    RuntimeFolderScope folder;
    BoxRecorder boxes;
    FrameDouble frame;
    std::unique_ptr<CThreadNamedPipe> link;
    RawClient client;
};

} // namespace

TEST_F(ConsoleLink, EveryConsoleCommandReachesTheClientAsItsBytes)
{
    connectClient();
    PipeDeviceRecord device = MakePipeDeviceRecord();
    SetPipeText(device.ipc_szName, QStringLiteral("UPS room 2"));
    SetPipeText(device.ipc_szIP, QStringLiteral("fe80::1"));
    device.ipc_cStatus = 4;
    const PipeStatusRecord status = MakePipeStatusRecord(QStringLiteral("10.0.0.7"), 5);
    const PipeAddressRecord address = MakePipeAddressRecord(QStringLiteral("10.0.0.8"));

    struct Case
    {
        const char *word;
        const void *record;
        std::string wire;
    };
    const Case cases[] = {
        {PIPE_ADD_ONE_DEVICE, &device, message("ADD_ONE_DEVICE", bytesOf(device))},
        {PIPE_REPLY_ONE_DEVICE_INFO, &device, message("REPLY_ONE_DEVICE_INFO", bytesOf(device))},
        {PIPE_ECHO_DEVICE_INFO, &device, message("ECHO_DEVICE_INFO", bytesOf(device))},
        {PIPE_UPDATE_STATUS, &status, message("UPDATE_STATUS", statusRecord("10.0.0.7", 5))},
        {PIPE_DEL_ONE_DEVICE, &address, message("DEL_ONE_DEVICE", addressRecord("10.0.0.8"))},
        {PIPE_NOTIFY_DEL_MSG, nullptr, message("NOTIFY_DEL_MSG")},
        {PIPE_DELETE_ALL_DEVICE, nullptr, message("DELETE_ALL_DEVICE")},
        {PIPE_SHOW_QUORLANE, nullptr, message("SHOW_QUORLANE")},
        {PIPE_CLOSE_QUORLANE, nullptr, message("CLOSE_QUORLANE")},
    };
    // All nine are written before any read, so the loop below also checks that they come out in
    // order, one message each.
    for (const Case &c : cases)
        link->WriteCommand(c.word, c.record);
    for (const Case &c : cases) {
        std::string received;
        ASSERT_TRUE(client.receive(&received)) << c.word;
        EXPECT_EQ(received, c.wire) << c.word;
    }
    EXPECT_TRUE(boxes.texts().empty());
}

TEST_F(ConsoleLink, RequestsReachTheFrameOnItsThreadAndAreAnswered)
{
    // Set before connectClient, whose request is the one that triggers the three replies.
    frame.devicesToReply = 3;
    connectClient();
    for (int i = 0; i < 3; ++i) {
        std::string reply;
        ASSERT_TRUE(client.receive(&reply));
        // 22 bytes is the 21-character word and its NUL; 322 adds the 300-byte device record.
        EXPECT_EQ(reply.substr(0, 22), message("REPLY_ONE_DEVICE_INFO"));
        EXPECT_EQ(reply.size(), 322u);
    }

    const std::string ipv6 = "2001:0db8:85a3:0000:0000:8a2e:0370:7334";
    ASSERT_TRUE(client.send(message("GET_DEVICE_INFO", addressRecord(ipv6))));
    ASSERT_TRUE(pumpUntil([&] { return frame.addresses.size() == 1; }));
    EXPECT_EQ(frame.addresses[0].toStdString(), ipv6);
    std::string echo;
    ASSERT_TRUE(client.receive(&echo));
    // The 16-character word, its NUL and the 300-byte device record.
    ASSERT_EQ(echo.size(), 17u + 300u);
    EXPECT_EQ(echo.substr(0, 17), message("ECHO_DEVICE_INFO"));
    // The address lies at record offset 68 (4 + 32 + 32); 39 characters plus a NUL fill its 40
    // bytes.
    EXPECT_EQ(echo.substr(17 + 68, 40), std::string(ipv6) + '\0');
    EXPECT_EQ(echo[17 + 296], char(STATUS_NOT_EXIST));
    // Every forwarded request was handled on the test thread, not on the link's reader.
    EXPECT_TRUE(frame.onFrameThread);
}

TEST_F(ConsoleLink, EveryRequestOfABurstReachesTheFrameWithItsOwnAddress)
{
    // The frame does not pump while the reader takes the whole burst, far
    // more requests than a fixed store of waiting records would hold.
    connectClient();
    // No echoes, since the client reads none here.
    frame.echoRequests = false;
    constexpr int kBurst = 600;
    for (int i = 0; i < kBurst; ++i)
        ASSERT_TRUE(client.send(message("GET_DEVICE_INFO", addressRecord("10.0." + std::to_string(i / 250) + "." + std::to_string(i % 250)))));
    // Gives the reader time to take all 600 before the first post is handled.
    std::this_thread::sleep_for(300ms);
    ASSERT_TRUE(pumpUntil([&] { return frame.addresses.size() == kBurst; }));
    for (int i = 0; i < kBurst; ++i)
        ASSERT_EQ(frame.addresses[size_t(i)], QStringLiteral("10.0.%1.%2").arg(i / 250).arg(i % 250)) << i;
}

TEST_F(ConsoleLink, BadMessagesAreDroppedAndTheLinkGoesOn)
{
    // Connects without connectClient, so only the last bad message can raise allRequests.
    ASSERT_TRUE(client.connectTo(pipePath()));
    const std::string bad[] = {
        std::string("\x01\x02\xFFgarbage", 10),
        message("RECONNECT_SNMPV3"),
        message("GET_DEVICE_INFO", le32(4000) + "10.0.0.1"),         // length past the message
        message("GET_DEVICE_INFO", le32(2)),                          // shorter than its length word
        message("GET_DEVICE_INFO", "\x2C"),                           // length word cut off
        std::string(70000, 'A'),                                      // longer than a read
        std::string(),                                                // empty message
        message("GET_ALL_DEVICE_INFO") + std::string(30000, '\xEE'),  // good word, garbage behind
    };
    for (const std::string &bytes : bad)
        ASSERT_TRUE(client.send(bytes));
    // A good request after the bad ones shows the link still reads.
    ASSERT_TRUE(client.send(message("GET_DEVICE_INFO", addressRecord("10.0.0.2"))));
    ASSERT_TRUE(pumpUntil([&] { return frame.addresses.size() == 1; }));
    // A short extra pump, so any late request born from the bad bytes would show up.
    pumpFor(100ms);
    // The good word ahead of the garbage in the last bad message is still acted on, once.
    EXPECT_EQ(frame.allRequests, 1);
    EXPECT_EQ(frame.addresses, std::vector<QString>{QStringLiteral("10.0.0.2")});
    EXPECT_TRUE(boxes.texts().empty());
}

TEST_F(ConsoleLink, AClientThatGoesMakesRoomForTheNextOne)
{
    connectClient();
    EXPECT_TRUE(link->HasClient());
    // Half a request, then the client is gone.
    ASSERT_TRUE(client.send(message("GET_DEVICE_INFO", addressRecord("10.0.0.3").substr(0, 20))));
    client.close();
    ASSERT_TRUE(pumpUntil([&] { return !link->HasClient(); }));
    EXPECT_TRUE(frame.addresses.empty());

    // Writes while no one is there are lost without a word; a word kept for
    // the next client is the first it reads, as a device monitor started
    // again is asked to show itself.
    for (int i = 0; i < 50; ++i)
        link->WriteCommand(PIPE_UPDATE_STATUS, nullptr);
    // WriteWhenConnected keeps the word for the next client when none is connected now.
    link->WriteWhenConnected(PIPE_SHOW_QUORLANE);
    RawClient next;
    // Retries until the socket file is there and a connect goes through.
    ASSERT_TRUE(pumpUntil([&] { return QFileInfo::exists(pipePath()) && next.connectTo(pipePath()); }));
    std::string first;
    ASSERT_TRUE(next.receive(&first));
    // The 50 status writes made while no one was connected never arrive; the kept word comes
    // first.
    EXPECT_EQ(first, message("SHOW_QUORLANE"));
    ASSERT_TRUE(next.send(message("GET_DEVICE_INFO", addressRecord("10.0.0.4"))));
    ASSERT_TRUE(pumpUntil([&] { return frame.addresses.size() == 1; }));
    EXPECT_EQ(frame.addresses, std::vector<QString>{QStringLiteral("10.0.0.4")});
    EXPECT_TRUE(boxes.texts().empty());
}

// "Open Quorlane" just as the device monitor ends: the word is written while
// the reader has found the monitor gone but still counts it; the next one
// started must read it.
TEST_F(ConsoleLink, AWordForTheNextClientSurvivesTheLastOneGoingAsItIsWritten)
{
    auto seenGone = std::make_shared<std::promise<void>>();
    auto written = std::make_shared<std::promise<void>>();
    std::future<void> gone = seenGone->get_future();
    // Runs on the reader when it sees the client gone. It clears itself so it runs once, signals
    // the test, then holds the reader until the test has written, so the write lands while the
    // link still counts the old client.
    link->SetClientGoneHook([this, seenGone, writtenDone = written->get_future().share()] {
        link->SetClientGoneHook({});
        seenGone->set_value();
        writtenDone.wait();
    });
    connectClient();
    client.close();
    gone.wait();
    EXPECT_TRUE(link->HasClient());
    // Told that it was not taken, and that the one that took none had connected.
    unsigned served = 0;
    // Not taken now, but kept for the next client.
    EXPECT_FALSE(link->WriteWhenConnected(PIPE_SHOW_QUORLANE, &served));
    // served is 1 here and 2 once the next client is connected.
    EXPECT_EQ(served, 1u);
    // Lets the reader go on and take the next client.
    written->set_value();

    RawClient next;
    ASSERT_TRUE(pumpUntil([&] { return QFileInfo::exists(pipePath()) && next.connectTo(pipePath()); }));
    std::string first;
    ASSERT_TRUE(next.receive(&first));
    EXPECT_EQ(first, message("SHOW_QUORLANE"));
    // The one connected now takes it at once.
    EXPECT_TRUE(link->WriteWhenConnected(PIPE_SHOW_QUORLANE, &served));
    EXPECT_EQ(served, 2u);
    ASSERT_TRUE(next.receive(&first));
    EXPECT_EQ(first, message("SHOW_QUORLANE"));
}

TEST_F(ConsoleLink, OneClientPerRunAndEarlierWritesAreLost)
{
    // Written before any client and lost: the first message the client reads is the later close
    // word.
    link->WriteCommand(PIPE_SHOW_QUORLANE);
    connectClient();
    RawClient second;
    // A second connect fails while the first client is being served.
    EXPECT_FALSE(second.connectTo(pipePath()));
    link->WriteCommand(PIPE_CLOSE_QUORLANE);
    std::string first;
    ASSERT_TRUE(client.receive(&first));
    EXPECT_EQ(first, message("CLOSE_QUORLANE"));
}

TEST_F(ConsoleLink, ASecondConsoleCannotTakeTheLink)
{
    FrameDouble otherFrame;
    // Same program and socket name as the running console, so this link fails with the two boxes
    // below.
    CThreadNamedPipe other(otherFrame.GetSafeHwnd(), PIPE_ROLE_SERVER, TheConsolePipeProgram());
    ASSERT_TRUE(other.CreateThread());
    // The boxes come from the other link's thread, so the test waits for both.
    ASSERT_TRUE(pumpUntil([&] { return boxes.texts().size() == 2; }));
    EXPECT_EQ(boxes.texts(), (std::vector<QString>{QStringLiteral("Create Pipe Fail !"), QStringLiteral("Connect Pipe Client Fail !")}));
    EXPECT_EQ(boxes.styles(), (std::vector<UINT>{MB_OK | MB_ICONSTOP, MB_OK | MB_ICONSTOP}));
    other.WriteCommand(PIPE_CLOSE_QUORLANE);

    // The first console still takes its client and answers it.
    connectClient();
    // Nothing reached the failed console's frame.
    EXPECT_EQ(otherFrame.allRequests, 0);
}

namespace {

// The device monitor's side as a test double: four of its words, each
// passed on to its owner by a post with the record the reader received.
class MonitorDouble : public PipeProgram
{
public:
    // MessageOf turns an index into this list into a message: UPDATE_STATUS at index 1 gives
    // WM_USER + 201.
    std::span<const PipeWord> Words() const override { return kWords; }
    UINT MessageOf(size_t index) const override { return WM_USER + 200 + UINT(index); }
    void Relay(UINT message, std::unique_ptr<ReceivedPipeRecord> record, HWND owner) override
    {
        // Posts the record with the message; OwnerDouble takes it back with TakePayload.
        platform::PostMessage(owner, message, std::move(record));
    }
    QString LangString(UINT id) const override { return QStringLiteral("text %1").arg(id); }
    // So the first box reads "text " followed by the id of IDS_FAILED_TO_CONNECT.
    QString OpenFailedText() const override { return LangString(IDS_FAILED_TO_CONNECT); }

    static constexpr PipeWord kWords[] = {
        {"ADD_ONE_DEVICE", true}, {"UPDATE_STATUS", true}, {"DEL_ONE_DEVICE", true}, {"CLOSE_QUORLANE", false},
    };
};

// The messages it got, with the record each one handed over ("-" for none).
class OwnerDouble : public platform::MessageTarget
{
public:
    OwnerDouble() { CreateHandle(); }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM) override
    {
        const std::unique_ptr<ReceivedPipeRecord> record = platform::TakePayload<ReceivedPipeRecord>(wParam);
        // "-" marks a post with no record, unlike an empty record.
        received.emplace_back(message, record ? record->bytes : std::string("-"));
        return 0;
    }
    std::vector<std::pair<UINT, std::string>> received;
};

} // namespace

TEST(MonitorLink, ClientTakesTheConsolesMessagesAndSendsItsRequests)
{
    RuntimeFolderScope folder;
    BoxRecorder boxes;
    platform::NamedPipe console;
    // Plays the console under the socket name the console's link uses.
    ASSERT_TRUE(console.create(QStringLiteral("Velmora")));
    // connect blocks until a client comes, so it runs on another thread while the link starts.
    auto accepted = std::async(std::launch::async, [&] { return console.connect(); });
    MonitorDouble program;
    OwnerDouble owner;
    CThreadNamedPipe link(owner.GetSafeHwnd(), PIPE_ROLE_CLIENT, program);
    ASSERT_TRUE(link.CreateThread());
    // True once the link's client side has connected.
    ASSERT_TRUE(accepted.get());

    const std::string status = message("UPDATE_STATUS", statusRecord("10.0.0.7", 5));
    const std::string del = message("DEL_ONE_DEVICE", addressRecord("10.0.0.8"));
    const std::string close = message("CLOSE_QUORLANE");
    for (const std::string *m : {&status, &del, &close})
        ASSERT_TRUE(console.write(m->data(), m->size()));
    ASSERT_TRUE(pumpUntil([&] { return owner.received.size() == 3; }));
    // The last word carries no record, yet the owner gets an empty one rather than none.
    EXPECT_EQ(owner.received, (std::vector<std::pair<UINT, std::string>>{
                                  {WM_USER + 201, statusRecord("10.0.0.7", 5)},
                                  {WM_USER + 202, addressRecord("10.0.0.8")},
                                  {WM_USER + 203, ""}}));

    const PipeAddressRecord request = MakePipeAddressRecord(QStringLiteral("10.0.0.9"));
    link.WriteCommand(PIPE_GET_DEVICE_INFO, &request);
    link.WriteCommand(PIPE_GET_ALL_DEVICE_INFO);
    char buffer[2048];
    // Each read returns one message: the two writes arrive apart and in order, and max keeps a
    // failed read from giving a negative size.
    long n = console.read(buffer, sizeof buffer);
    EXPECT_EQ(std::string(buffer, size_t(std::max(n, 0L))), message("GET_DEVICE_INFO", addressRecord("10.0.0.9")));
    n = console.read(buffer, sizeof buffer);
    EXPECT_EQ(std::string(buffer, size_t(std::max(n, 0L))), message("GET_ALL_DEVICE_INFO"));
    EXPECT_TRUE(boxes.texts().empty());
}

TEST(MonitorLink, NoConsoleShowsTwoBoxesAndTellsTheOwner)
{
    RuntimeFolderScope folder;
    BoxRecorder boxes;
    MonitorDouble program;
    OwnerDouble owner;
    CThreadNamedPipe link(owner.GetSafeHwnd(), PIPE_ROLE_CLIENT, program);
    ASSERT_TRUE(link.CreateThread());
    // The owner is told by a post with no record.
    ASSERT_TRUE(pumpUntil([&] { return !owner.received.empty(); }));
    EXPECT_EQ(owner.received, (std::vector<std::pair<UINT, std::string>>{{WM_PIPE_OPEN_FAILED, "-"}}));
    // The first box is the program's OpenFailedText; the second is a fixed text from the link.
    EXPECT_EQ(boxes.texts(), (std::vector<QString>{QStringLiteral("text 60834"), QStringLiteral("Quorlane will be closed !")}));
    link.WriteCommand(PIPE_GET_ALL_DEVICE_INFO); // lost without a word
}
