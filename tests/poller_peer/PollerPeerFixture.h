#pragma once
// A poller run on the test's thread inside the test's network namespace,
// against real in.tftpd and snmpd devices: waits cost nothing (they are
// recorded), the logs go to a folder of the test, and the main frame is a
// window that records what the poller posts.
#include "engine/AppGlobals.h"
#include "engine/OrbaMap.h"
#include "engine/PollingThread.h"
#include "engine/TrapLog.h"
#include "platform/core/Clock.h"
#include "platform/core/MessageTarget.h"
#include "platform/core/ProgramFolder.h"
#include "tests/harness/NetNamespace.h"
#include "tests/harness/SimulatedDevice.h"
#include "tests/harness/TftpServer.h"
#include "tests/support/MapNodes.h"
#include "tests/support/StatusFile.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <memory>
#include <vector>

inline void PrintTo(const QString &text, std::ostream *out) { *out << '"' << text.toStdString() << '"'; }

// The date and the tick in real time; what a pause does is the test's own.
class RealTimeClock : public platform::Clock
{
public:
    QDateTime localNow() override { return QDateTime::currentDateTime(); }
    uint64_t tickCount() override { return uint64_t(QDateTime::currentMSecsSinceEpoch()); }
};

class RecordingClock final : public RealTimeClock
{
public:
    void sleep(uint32_t milliseconds) override { sleeps.push_back(milliseconds); }
    std::vector<uint32_t> sleeps;
};

struct Post
{
    UINT message;
    QByteArray address; // taken when the frame handles the message
    LPARAM kind;
    bool operator==(const Post &) const = default;
};

inline std::ostream &operator<<(std::ostream &out, const Post &post)
{
    return out << "{" << post.message << ", " << post.address.constData() << ", " << post.kind << "}";
}

class RecordingFrame final : public platform::MessageTarget
{
public:
    RecordingFrame() { CreateHandle(); }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        const std::unique_ptr<QString> address = platform::TakePayload<QString>(wParam);
        posts.push_back({message, address ? address->toLatin1() : QByteArray(), lParam});
        return 0;
    }
    std::vector<Post> posts;
};

constexpr UINT kInfoChanged = WM_USER + 5;

class PollerPeerTest : public harness::NetNamespaceTest
{
protected:
    void SetUp() override
    {
        harness::NetNamespaceTest::SetUp();
        if (IsSkipped())
            return;
        ASSERT_TRUE(m_folder.isValid());
        platform::overrideProgramFolder(m_folder.path());
        platform::setClock(&m_clock);
        g_nIpMode = 1;
        g_strLocalAddress = QString::fromLatin1(harness::kHostIpv4);
        g_strPeriodDate.clear();
        g_strPeriodTime.clear();
        m_frame = std::make_unique<RecordingFrame>();
        g_hMainFrame = m_frame->GetSafeHwnd();
    }

    void TearDown() override
    {
        g_hMainFrame = 0;
        platform::setClock(nullptr);
        platform::overrideProgramFolder(QString());
    }

    static std::unique_ptr<harness::TftpServer> statusFileServer(const std::string &address,
                                                                  const std::string &firmware = "v2.13")
    {
        auto server = std::make_unique<harness::TftpServer>(address);
        server->putFile("sysinfo", statusfile::sysinfo(address, firmware));
        return server;
    }

    // The posts that reached the frame since the last call.
    std::vector<Post> takePosts()
    {
        QCoreApplication::processEvents();
        return std::exchange(m_frame->posts, {});
    }

    // The lines of the current period after its start-up record.
    static std::vector<QStringList> events()
    {
        // Every poller started writes a start-up record, and a test may start
        // more than one within the period.
        std::vector<QStringList> lines;
        ReadTrapLog(TrapLogScope::CurrentPeriod, [&](const TrapLogLine &line) {
            if (line.fields.value(4) != QLatin1String("Velmora Start Up !!"))
                lines.push_back(line.fields);
        });
        return lines;
    }

    void runCycles(Poller &poller, int until)
    {
        while (poller.cycle() <= until)
            poller.RunCycle();
    }

    QTemporaryDir m_folder;
    RecordingClock m_clock;
    std::unique_ptr<RecordingFrame> m_frame;
    OrbaMap m_document;
};
