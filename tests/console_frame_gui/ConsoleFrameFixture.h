#pragma once
// The whole console in this process, in a private network, with the test
// as the device monitor on the pipe.
#include "console/MainFrameWnd.h"
#include "console/OrbaFileView.h"
#include "console/OrbaTreeView.h"
#include "engine/AppGlobals.h"
#include "console/MainApp.h"
#include "console/OrbaDocument.h"
#include "engine/ThreadNamedPipe.h"
#include "platform/snmplib/SnmpDll.h"
#include "platform/core/Clock.h"
#include "platform/core/ProgramFolder.h"
#include "platform/core/ThreadQueue.h"
#include "resources/Resources.h"
#include "tests/harness/EventWait.h"
#include "tests/harness/NetNamespace.h"
#include "tests/harness/PrivateSharedMemory.h"
#include "tests/harness/TempDir.h"
#include "tests/pipe/PipeTestSupport.h"
#include "tests/sms/HiddenSerialPorts.h"
#include "tests/support/WorkersHeldClock.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QThread>
#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <memory>
#include <thread>

class ConsoleFrame : public harness::NetNamespaceTest
{
protected:
    // Worker threads that wait never wake again, so no poll of the map's
    // devices changes a status under a test.
    static WorkersHeldClock *heldClock()
    {
        static auto *held = new WorkersHeldClock;
        return held;
    }

    void SetUp() override
    {
        harness::NetNamespaceTest::SetUp();
        if (IsSkipped())
            return;
        netns().addAddress("127.0.0.2/8");
        // The console's close-request watcher must not hear another test's UnInstall.
        std::string whyNot;
        ASSERT_TRUE(harness::enterPrivateSharedMemory(whyNot)) << whyNot;
        m_configHome = qgetenv("XDG_CONFIG_HOME");
        m_hadConfigHome = qEnvironmentVariableIsSet("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(m_folder.file("config")));
        HideSerialPorts();
        platform::overrideProgramFolder(QString::fromStdString(m_folder.path()));
        resources::initialize();
        // Kept for the whole program: a console's poller outlives its test,
        // and must never walk the map of a console that is gone.
        platform::setClock(heldClock());
    }

    void TearDown() override
    {
        // The link takes its next device monitor in the runtime folder once
        // ours has gone; waiting for that here keeps it from making its pipe
        // while the folder is being removed, which would leave the folder.
        if (m_app && m_app->m_pPipeThread) {
            m_monitor.close();
            const QString pipe = m_runtime.path(QStringLiteral("Velmora"));
            harness::pumpUntil([&] { return !m_app->m_pPipeThread->HasClient() && QFileInfo::exists(pipe); },
                               std::chrono::seconds(3));
        }
        // The library's trap listener stays in the namespace of the test that
        // started it; the next console must start its own.
        DLL_StopTrapThread();
        // Every console's trap receiver reads the process's one forwarding
        // channel: this one must leave the next console's traps to it. Only
        // the stop is raised; the held workers are not waited for.
        if (m_document)
            const_cast<platform::StopSignal &>(m_document->WorkerStop()).raise();
        // The notification thread is stopped, as the window's end stops it.
        if (m_app)
            if (auto *frame = dynamic_cast<CMainFrameWnd *>(m_app->m_pMainWnd))
                frame->StopNotificationThread();
        // The document's other worker threads run until the process ends, as in
        // the program: the program object and its map stay for them, the
        // map emptied and the window hidden.
        if (m_app) {
            if (m_document) {
                platform::CAutoCriticalSection lock(&g_csDocument);
                m_document->m_nodeList.clear();
            }
            if (m_app->m_pMainWnd)
                m_app->m_pMainWnd->ShowWindow(framework::SW_HIDE);
            (void)m_app.release();
        }
        // An Exit's quit message ends this program's loop only: the next
        // test's dialogs run their own.
        harness::pumpPosted();
        platform::ThreadQueue::current()->clearQuit();
        platform::overrideProgramFolder(QString());
        if (m_hadConfigHome)
            qputenv("XDG_CONFIG_HOME", m_configHome);
        else
            qunsetenv("XDG_CONFIG_HOME");
    }

    // Pumps this thread, where the frame lives, until `match` is received.
    bool monitorReceives(const std::string &match, int timeoutMs = 30000)
    {
        std::string message;
        bool found = false;
        harness::pumpUntil([&] { return found = m_monitor.receive(&message, 20) && message == match; },
                           std::chrono::milliseconds(timeoutMs));
        return found;
    }

    // The messages the monitor gets: `count` as they come, then any more
    // until the console has handled what it posted and been quiet a while,
    // so that one too many shows.
    std::vector<std::string> monitorMessages(size_t count)
    {
        std::vector<std::string> messages;
        std::string message;
        harness::pumpUntil([&] {
            while (m_monitor.receive(&message, 0))
                messages.push_back(message);
            return messages.size() >= count;
        });
        harness::pumpPosted();
        harness::pumpFor(std::chrono::milliseconds(200));
        while (m_monitor.receive(&message, 50))
            messages.push_back(message);
        return messages;
    }
    void drainMonitor() { monitorMessages(0); }

    // Starts the console and takes the pipe as the device monitor does.
    void startConsole()
    {
        const int held = heldClock()->pollerPauses();
        m_app = std::make_unique<CMainApp>([] { return new CMainFrameWnd; }, [] { return new OrbaTreeView; });
        ASSERT_TRUE(m_app->InitInstance());
        m_frame = static_cast<framework::CFrameWnd *>(m_app->m_pMainWnd);
        m_document = dynamic_cast<OrbaDocument *>(m_frame->GetActiveDocument());
        ASSERT_NE(m_document, nullptr);
        for (framework::CView *view : m_document->GetViews())
            if (auto *list = dynamic_cast<OrbaFileView *>(view))
                m_list = list;
            else if (auto *tree = dynamic_cast<OrbaTreeView *>(view))
                m_tree = tree;
        ASSERT_NE(m_list, nullptr);
        ASSERT_NE(m_tree, nullptr);
        // The pipe thread makes the pipe in its own time; once it has taken
        // its one client, the pipe's name is gone.
        const QString pipe = m_runtime.path(QStringLiteral("Velmora"));
        ASSERT_TRUE(harness::pumpUntil([&] { return QFileInfo::exists(pipe) && m_monitor.connectTo(pipe); }));
        ASSERT_TRUE(harness::pumpUntil([&] { return !QFileInfo::exists(pipe); }));
        // The poller's first cycle, over the empty map, ends in a wait it
        // never leaves: no poll and no walk of a map that a test made or
        // that is gone with its test.
        ASSERT_TRUE(harness::pumpUntil([&] { return heldClock()->pollerPauses() > held; }));
    }

    harness::TempDir m_folder;
    QByteArray m_configHome;
    bool m_hadConfigHome = false;
    pipetest::RuntimeFolderScope m_runtime;
    pipetest::RawClient m_monitor;
    std::unique_ptr<CMainApp> m_app;
    framework::CFrameWnd *m_frame = nullptr;
    OrbaDocument *m_document = nullptr;
    OrbaFileView *m_list = nullptr;
    OrbaTreeView *m_tree = nullptr;
};

