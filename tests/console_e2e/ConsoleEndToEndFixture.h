#pragma once
// The running console program in a private network with the test as its
// device monitor: a raw client on the pipe.
#include "tests/harness/NetNamespace.h"
#include "tests/harness/PrivateSharedMemory.h"
#include "tests/harness/Process.h"
#include "tests/harness/TempDir.h"
#include "tests/pipe/PipeTestSupport.h"
#include "tests/sms/HiddenSerialPorts.h"

#include <QDeadlineTimer>
#include <QFile>
#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>

using namespace std::chrono_literals;

class ConsoleEndToEnd : public harness::NetNamespaceTest
{
protected:
    void SetUp() override
    {
        harness::NetNamespaceTest::SetUp();
        if (IsSkipped())
            return;
        // UnInstall's request must reach this test's console only.
        std::string whyNot;
        ASSERT_TRUE(harness::enterPrivateSharedMemory(whyNot)) << whyNot;
        // Pelwick is copied, so nothing lies beside it but what the test puts there.
        m_program = m_folder.file("Pelwick");
        std::filesystem::copy_file(PELWICK_PROGRAM, m_program);
        // Set in this process, so Pelwick, UnInstall and the test's client
        // meet in the same runtime folder.
        qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(m_folder.file("config")));
        HideSerialPorts();
        qputenv("QT_QPA_PLATFORM", "offscreen");
        qputenv("VELMORA_MESSAGE_BOXES", "stderr");
    }

    // Starts Pelwick and connects to its pipe as the device monitor does;
    // `runAs`, when given, is the command that runs it as another user
    // (harness::asUser, with no program yet).
    void startConsole(std::vector<std::string> runAs = {})
    {
        runAs.push_back(m_program);
        m_console = std::make_unique<harness::Process>(harness::Process::Options{"Pelwick", runAs, {}, 0});
        const QString socket = m_runtime.path(QStringLiteral("Velmora"));
        m_console->waitUntil([&] { return QFile::exists(socket) && m_monitor.connectTo(socket); },
                             "open the pipe to the device monitor", 60s);
    }

    // The first message the console sends the device monitor within
    // `timeout` that is no status: polls and traps send those at any time.
    std::string firstMessageButStatuses(std::chrono::milliseconds timeout)
    {
        const std::string status = pipetest::message("UPDATE_STATUS");
        const QDeadlineTimer deadline(timeout);
        std::string message;
        while (m_monitor.receive(&message, int(std::max<qint64>(deadline.remainingTime(), 0))))
            if (message.rfind(status, 0) != 0)
                return message;
        return {};
    }

    harness::TempDir m_folder;
    pipetest::RuntimeFolderScope m_runtime;
    std::string m_program;
    std::unique_ptr<harness::Process> m_console;
    pipetest::RawClient m_monitor;
};
