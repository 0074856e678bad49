/*
 * Test scaffolding for device pages and containers. RuntimeFolder points XDG_RUNTIME_DIR at a
 * private temporary folder, so the console pipe is created there. ConsoleFrame records each
 * device-info request the console posts to it, with a timestamp, and counts the all-device
 * requests. PagesFixture holds the document, its file path, the context the pages use and a host
 * window. connectConsole() can join a real console server thread to a monitor client. TearDown
 * drops the client first, then stops the console off the GUI thread.
 */
#pragma once
// Device pages and containers in a window of their own, with the document
// and file they keep, and the console's real end of the pipe counting what
// the containers ask for.
#include "engine/PipeCommands.h"
#include "engine/PipeRecords.h"
#include "engine/ThreadNamedPipe.h"
#include "engine/ThreadNamedPipeConsole.h"
#include "monitor/core/CfgDocument.h"
#include "monitor/core/MonitorPipeClient.h"
#include "monitor/core/MonitorContext.h"
#include "monitor/pages/PageStatus.h"
#include "platform/core/MessagePayload.h"
#include "platform/core/MessageTarget.h"
#include "platform/framework/Wnd.h"
#include "tests/harness/EventWait.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QWidget>
#include <atomic>
#include <gtest/gtest.h>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace pagestest {

class RuntimeFolder
{
public:
    // Remembers whether the variable was set, and its old value, before redirecting it, so the
    // destructor can restore it or unset it.
    RuntimeFolder() : m_old(qgetenv("XDG_RUNTIME_DIR")), m_hadOld(qEnvironmentVariableIsSet("XDG_RUNTIME_DIR"))
    {
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_dir.path()));
    }
    ~RuntimeFolder()
    {
        if (m_hadOld)
            qputenv("XDG_RUNTIME_DIR", m_old);
        else
            qunsetenv("XDG_RUNTIME_DIR");
    }
    // The pipe's file inside the private runtime folder; tests poll for it to learn that the
    // console server is listening.
    QString pipePath() const { return m_dir.path() + QStringLiteral("/Velmora"); }

private:
    QTemporaryDir m_dir;
    QByteArray m_old;
    bool m_hadOld;
};

// The console's frame: every GET_DEVICE_INFO that reached it, with the time.
class ConsoleFrame : public platform::MessageTarget
{
public:
    // The window handle is created at once, so the console's pipe thread has a target to post its
    // messages to.
    ConsoleFrame() { CreateHandle(); }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM) override
    {
        if (message == WM_PIPE_GET_DEVICE_INFO) {
            // The payload is taken from wParam; a missing record is still counted, as an ask with
            // an empty address.
            const auto record = platform::TakePayload<PipeAddressRecord>(wParam);
            std::lock_guard lock(m_mutex);
            // Times are measured from construction or from the last restartClock(), so tests
            // restart the clock just before the behaviour they time.
            m_asked.push_back({record ? PipeText(record->ipc_szIP) : QString(), m_clock.elapsed()});
        } else if (message == WM_PIPE_GET_ALL_DEVICE_INFO) {
            ++allRequests;
        }
        return 0;
    }
    struct Ask
    {
        QString address;
        qint64 ms;
    };
    std::vector<Ask> asked()
    {
        std::lock_guard lock(m_mutex);
        // Returns a copy taken under the lock, so callers may iterate it while new asks arrive.
        return m_asked;
    }
    void restartClock() { m_clock.restart(); }
    // True once everything written to `client` so far has reached this
    // frame: the console reads and posts in order, so an answered request
    // behind it is the sign.
    bool reached(MonitorPipeClient &client)
    {
        // The expected count is fixed before the request is sent, so a very fast answer is not
        // missed. If the request can't be written, this returns false without waiting.
        const int answered = allRequests + 1;
        return client.RequestAllDeviceInfo() && harness::pumpUntil([&] { return allRequests == answered; });
    }
    std::atomic<int> allRequests {0};

private:
    std::mutex m_mutex;
    std::vector<Ask> m_asked;
    QElapsedTimer m_clock;
};

// Version 3 and status 0 by default; tests pass a status to build echoed records with a given
// state.
inline PipeDeviceRecord device(const QString &name, const QString &ip, uint32_t version = 3, uint8_t status = 0)
{
    PipeDeviceRecord record = MakePipeDeviceRecord();
    SetPipeText(record.ipc_szGroup, QStringLiteral("Root Node"));
    SetPipeText(record.ipc_szName, name);
    SetPipeText(record.ipc_szIP, ip);
    SetPipeText(record.ipc_szReadCommunity, QStringLiteral("public"));
    record.ipc_dwSnmpVersion = version;
    record.ipc_cStatus = status;
    return record;
}

class PagesFixture : public testing::Test
{
protected:
    void SetUp() override
    {
        // The application name is set for the test and cleared in TearDown.
        QCoreApplication::setApplicationName(QStringLiteral("Quorlane"));
        auto *window = new QWidget;
        window->resize(1300, 1000);
        host.Attach(window, true);
        window->show();
    }
    void TearDown() override
    {
        // Only when a console was joined: the client end closes first. The console is then
        // destroyed on another thread while this thread keeps pumping events for up to 10 s, so
        // the GUI thread stays responsive while the console shuts down.
        if (console) {
            pipe.reset();
            std::atomic<bool> gone {false};
            std::thread stopper([&] {
                console.reset();
                gone = true;
            });
            harness::pumpUntil([&] { return gone.load(); }, std::chrono::seconds(10));
            stopper.join();
        }
        QCoreApplication::setApplicationName(QString());
    }
    // The console's end of the pipe and ours, joined.
    void connectConsole()
    {
        console = std::make_unique<CThreadNamedPipe>(frame.GetSafeHwnd(), PIPE_ROLE_SERVER, TheConsolePipeProgram());
        ASSERT_TRUE(console->CreateThread());
        // The client can only open the pipe once the server's file exists.
        ASSERT_TRUE(harness::pumpUntil([&] { return QFileInfo::exists(runtime.pipePath()); }));
        pipe = std::make_unique<MonitorPipeClient>();
        ASSERT_TRUE(pipe->Open().connected);
        // The reader discards every incoming event; these tests observe the console's side through
        // frame.
        ASSERT_TRUE(pipe->StartReading([](const MonitorPipeEvent &) {}));
        // The console takes the connection before it reads.
        ASSERT_TRUE(frame.reached(*pipe));
        // From here on, every command a container writes goes through this client to the real
        // console.
        context.writeCommand = [this](const char *word, const void *record) { pipe->WriteCommand(word, record); };
    }

    // Declared first so XDG_RUNTIME_DIR is redirected before any pipe member below is built.
    RuntimeFolder runtime;
    QTemporaryDir dir;
    // Depends on dir being constructed earlier, which declaration order guarantees.
    QString cfgPath = dir.path() + QStringLiteral("/Quorlane.cfg");
    CCfgDocument doc;
    // Points at doc and cfgPath, so it must stay declared after both.
    MonitorContext context {.document = &doc, .configPath = cfgPath};
    framework::CWnd host;
    ConsoleFrame frame;
    std::unique_ptr<CThreadNamedPipe> console;
    std::unique_ptr<MonitorPipeClient> pipe;
};

} // namespace pagestest
