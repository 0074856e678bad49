#pragma once
// Both programs as the product runs them, copied into the test's folder:
// the console, started by the test, starts the monitor beside it.
#include "tests/harness/NetNamespace.h"
#include "tests/harness/PrivateSharedMemory.h"
#include "tests/harness/TempDir.h"
#include "tests/pipe/PipeTestSupport.h"

#include <QByteArray>
#include <filesystem>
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

    harness::TempDir m_folder;
    pipetest::RuntimeFolderScope m_runtime;
};
