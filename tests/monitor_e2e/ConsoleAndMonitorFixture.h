#pragma once
// Both programs as the product runs them, copied into the test's folder:
// the console, started by the test, starts the monitor beside it.
#include "tests/harness/NetNamespace.h"
#include "tests/harness/PrivateSharedMemory.h"
#include "tests/harness/TempDir.h"
#include "tests/pipe/PipeTestSupport.h"

#include <QByteArray>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <sys/types.h>
#include <vector>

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

    // The console's end of the pipe in `runtime` has taken a client.
    static bool monitorConnected(const std::string &runtime);
    // Any process running the monitor's program from `folder`.
    static bool monitorRunning(const std::string &folder);

    // A run of both programs from `folder` as `user` (and the group of the
    // same number) with the supplementary `groups`, its settings in
    // `home`/config and its runtime files in `home`/run, folders of the
    // user's: the console starts, the monitor connects and `ready` holds;
    // then the uninstaller ends the console, which ends the monitor. The
    // trap port is theirs to take in this network, as the capability the
    // product may grant the console would let them. What both said; a
    // test failure when a step does not come.
    std::string runBothAs(uid_t user, const std::vector<gid_t> &groups, const std::string &home,
                          const std::string &folder, const std::function<bool()> &ready = {});
    // A home for runBothAs, the user's, with the settings of the folder
    // `settings` when given.
    static void makeHome(const harness::TempDir &home, uid_t user, const std::string &settings = {});

    harness::TempDir m_folder;
    pipetest::RuntimeFolderScope m_runtime;
};
