// The real device monitor with the console's end of the pipe held by the
// test: devices of the multi-device kinds reach every page of their
// container and are kept in the configuration file.
#include "monitor/core/CfgDocument.h"
#include "tests/harness/Process.h"
#include "tests/harness/TempDir.h"
#include "tests/monitor_e2e/RawConsole.h"
#include "tests/pipe/PipeTestSupport.h"

#include <QFile>
#include <filesystem>
#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

// Builds a device record with a fixed read community and SNMP version 3; only the name, address
// and type vary, and the two tests vary the type to reach different containers.
std::string device(const std::string &name, const std::string &ip, uint32_t type)
{
    pipetest::DeviceFields f;
    f.name = name;
    f.ip = ip;
    f.type = type;
    f.readCommunity = "public";
    f.snmpVersion = 3; // never asked: nothing leaves the test
    return pipetest::deviceRecord(f);
}

} // namespace

// The built program is copied into a temporary folder, and the saved configuration is then read as
// Quorlane.cfg from that same folder. The offscreen platform runs the monitor without a display,
// and message boxes go to stderr so the final check of its output catches them.
TEST(ContainersInTheProgram, DevicesReachEveryPageOfTheirKindAndAreSaved)
{
    harness::TempDir folder;
    pipetest::RuntimeFolderScope runtime;
    const std::string program = folder.file("Quorlane");
    std::filesystem::copy_file(QUORLANE_PROGRAM, program);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("VELMORA_MESSAGE_BOXES", "stderr");
    // The console's end listens inside the scoped runtime folder before the monitor starts;
    // accept() waits for the monitor to connect, and the monitor's output is printed if it never
    // does.
    RawServer console(runtime.path(QStringLiteral("Velmora")));
    harness::Process monitor(harness::Process::Options {"Quorlane", {program}, {}, 0});
    ASSERT_TRUE(console.accept()) << monitor.output();

    using pipetest::message;
    ASSERT_TRUE(console.send(message("ADD_ONE_DEVICE", device("Archive", "192.0.2.40", 0x56788888))));
    // Same address, another name: the check below expects a single entry per slot, still named
    // Archive, so the second add is dropped rather than renaming the first.
    ASSERT_TRUE(console.send(message("ADD_ONE_DEVICE", device("Archive again", "192.0.2.40", 0x56788888))));
    ASSERT_TRUE(console.send(message("ADD_ONE_DEVICE", device("Sensors", "192.0.2.41", 0x20020301))));
    // The configuration file is read only after the monitor ends, so it must have been written by
    // the time CLOSE_QUORLANE has been handled; the wait allows up to 60 s.
    ASSERT_TRUE(console.send(message("CLOSE_QUORLANE")));
    monitor.waitForEnd("end on CLOSE_QUORLANE", 60s);

    CCfgDocument saved;
    ASSERT_TRUE(saved.OnOpenDocument(QString::fromStdString(folder.file("Quorlane.cfg")))) << monitor.output();
    // k walks the three slots of group 0; each slot must hold its own copy of the device.
    for (int k = 0; k < 3; ++k) {
        const CGroupDeviceData &nas = saved.m_grpNas[0].m_slots[size_t(k)];
        ASSERT_EQ(nas.m_arrDevices.size(), 1) << k;
        EXPECT_EQ(nas.m_arrDevices[0].m_strIP, "192.0.2.40");
        EXPECT_EQ(nas.m_arrDevices[0].m_strName, "Archive");
        const CGroupDeviceData &pro = saved.m_grpTervalonPro[0].m_slots[size_t(k)];
        ASSERT_EQ(pro.m_arrDevices.size(), 1) << k;
        EXPECT_EQ(pro.m_arrDevices[0].m_strIP, "192.0.2.41");
    }
    // Any output containing Error fails the test, including a message box routed to stderr.
    EXPECT_EQ(monitor.output().find("Error"), std::string::npos) << monitor.output();
}

// Same start-up as the test above; after DELETE_ALL_DEVICE and close, the saved file still shows
// Archive in every m_grpNas slot while every m_grpTervalonPro slot is empty.
TEST(ContainersInTheProgram, DeleteAllEmptiesTheTervalonProSlotsOnly)
{
    harness::TempDir folder;
    pipetest::RuntimeFolderScope runtime;
    const std::string program = folder.file("Quorlane");
    std::filesystem::copy_file(QUORLANE_PROGRAM, program);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("VELMORA_MESSAGE_BOXES", "stderr");
    RawServer console(runtime.path(QStringLiteral("Velmora")));
    harness::Process monitor(harness::Process::Options {"Quorlane", {program}, {}, 0});
    ASSERT_TRUE(console.accept()) << monitor.output();

    using pipetest::message;
    ASSERT_TRUE(console.send(message("ADD_ONE_DEVICE", device("Archive", "192.0.2.40", 0x56788888))));
    ASSERT_TRUE(console.send(message("ADD_ONE_DEVICE", device("Sensors", "192.0.2.41", 0x20020301))));
    ASSERT_TRUE(console.send(message("DELETE_ALL_DEVICE")));
    ASSERT_TRUE(console.send(message("CLOSE_QUORLANE")));
    monitor.waitForEnd("end on CLOSE_QUORLANE", 60s);

    CCfgDocument saved;
    ASSERT_TRUE(saved.OnOpenDocument(QString::fromStdString(folder.file("Quorlane.cfg")))) << monitor.output();
    for (int k = 0; k < 3; ++k) {
        // The Halvendor pages only forget what they show; the file keeps the box.
        EXPECT_EQ(saved.m_grpNas[0].m_slots[size_t(k)].m_arrDevices.size(), 1) << k;
        EXPECT_TRUE(saved.m_grpTervalonPro[0].m_slots[size_t(k)].m_arrDevices.isEmpty()) << k;
    }
}
