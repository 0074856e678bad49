#pragma once
// Both programs as the product runs them, copied into the test's folder:
// the console, started by the test, starts the monitor beside it.
#include "tests/harness/NetNamespace.h"
#include "tests/harness/PrivateSharedMemory.h"
#include "tests/harness/TempDir.h"
#include "tests/pipe/PipeTestSupport.h"

#include <QByteArray>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <gtest/gtest.h>

class ConsoleAndMonitor : public harness::NetNamespaceTest
{
protected:
    void SetUp() override
    {
        harness::NetNamespaceTest::SetUp();
        if (IsSkipped())
            return;
        std::string whyNot;
        ASSERT_TRUE(harness::enterPrivateSharedMemory(whyNot)) << whyNot;
        std::filesystem::copy_file(PELWICK_PROGRAM, m_folder.file("Pelwick"));
        std::filesystem::copy_file(QUORLANE_PROGRAM, m_folder.file("Quorlane"));
        qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(m_folder.file("config")));
        qputenv("QT_QPA_PLATFORM", "offscreen");
        qputenv("VELMORA_MESSAGE_BOXES", "stderr");
    }

    // The console's end of the pipe has taken a client: the socket it
    // accepted is listed connected under the name it was bound to, which
    // begins with the pipe's.
    bool monitorConnected() const
    {
        const std::string pipe = qEnvironmentVariable("XDG_RUNTIME_DIR").toStdString() + "/Velmora";
        std::ifstream table("/proc/net/unix");
        std::string line;
        while (std::getline(table, line)) {
            std::istringstream fields(line);
            std::string num, refs, protocol, flags, type, state, inode, path;
            if (fields >> num >> refs >> protocol >> flags >> type >> state >> inode >> path && state == "03"
                && path.rfind(pipe, 0) == 0)
                return true;
        }
        return false;
    }

    harness::TempDir m_folder;
    pipetest::RuntimeFolderScope m_runtime;
};
