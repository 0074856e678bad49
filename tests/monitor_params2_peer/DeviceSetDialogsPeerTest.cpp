// The Tervalon IO 2400 settings dialog and the Set DO dialog write snmpd
// devices, each in the test's own network namespace; the devices record
// every SET they accept, in order, to compare with the requests' tables.
#include "monitor/params/DlgTervalonIO2400Para.h"
#include "monitor/params/SetDODialog.h"
#include "monitor/ui/QuorlaneApp.h"
#include "platform/core/MessageTarget.h"
#include "tests/harness/EventWait.h"
#include "tests/harness/NetNamespace.h"
#include "tests/harness/SimulatedDevice.h"
#include "tests/harness/TempDir.h"
#include "tests/support/DialogDriver.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

using namespace dialogdriver;

// Declared outside the anonymous namespace, so googletest's lookup by argument type finds it and
// prints QString values as quoted text in failures.
void PrintTo(const QString &text, std::ostream *out) { *out << '"' << text.toStdString() << '"'; }

namespace {

// A single application object serves the whole binary. SetUp rewrites its config path and default
// config for each test.
CQuorlaneApp theApp;

const std::string kIo = ".1.3.6.1.4.1.2468.1.3.4.1.4";

std::string oidOf(const char *table, int index)
{
    // The table part carries points on both sides: oidOf(".1.2.", 3) gives kIo + ".1.2.3.0".
    return kIo + table + std::to_string(index) + ".0";
}

// Every object the two dialogs write, writable.
harness::OidTable io2400Table()
{
    harness::OidTable table;
    // The runs give 8+4+8+4+4 = 28 integer objects, all starting at "0". The .2.2 run is the one
    // Set DO writes.
    const std::pair<const char *, int> runs[] = {{".1.2.", 8}, {".3.2.", 4}, {".3.3.", 8}, {".2.3.", 4}, {".2.2.", 4}};
    for (const auto &[part, count] : runs) {
        for (int i = 1; i <= count; ++i)
            table.push_back({oidOf(part, i), "integer", "0"});
    }
    return table;
}

harness::SimulatedDevice::Options deviceAt(const char *address, const char *writeCommunity)
{
    harness::SimulatedDevice::Options options;
    options.address = address;
    options.writeCommunity = writeCommunity;
    options.table = io2400Table();
    return options;
}

// The read community is always "public". The version is passed through as given: 2, 1 and 3 in
// these tests.
CDeviceData row(const char *address, const char *writeCommunity, int version)
{
    CDeviceData d;
    d.m_strIP = QString::fromLatin1(address);
    d.m_strReadCommunity = QStringLiteral("public");
    d.m_strWriteCommunity = QString::fromLatin1(writeCommunity);
    d.m_nSNMP = version;
    return d;
}

// The recorded SETs are flattened in arrival order, so a whole sequence compares at once against
// the expected table.
std::vector<std::pair<std::string, std::string>> setsOf(const harness::SimulatedDevice &device)
{
    std::vector<std::pair<std::string, std::string>> sets;
    for (const harness::OidValue &v : device.recordedSets())
        sets.emplace_back(v.oid, v.value);
    return sets;
}

// The page that Apply tells: keeps what the dialog showed it then.
class NotifiedPage : public platform::MessageTarget
{
public:
    // The handle is what SetNotifyWindow gives the dialog to send to.
    NotifiedPage() { CreateHandle(); }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM) override
    {
        // Only this message is counted. wParam is read as a pointer to the dialog's parameters and
        // copied during the call.
        if (message == WM_USER + 5) {
            ++notified;
            levels = *reinterpret_cast<const TervalonIo2400ColumnParameters *>(wParam);
        }
        return 0;
    }
    int notified = 0;
    TervalonIo2400ColumnParameters levels;
};

class DeviceSetDialogs : public harness::NetNamespaceTest
{
protected:
    void SetUp() override
    {
        NetNamespaceTest::SetUp();
        // A skipped namespace test returns before any address or config is set up.
        if (IsSkipped())
            return;
        // This address lets the IPv6 device in the Set DO test bind inside the namespace.
        netns().addAddress("fd00::2/128");
        QCoreApplication::setApplicationName(QStringLiteral("Quorlane"));
        const QString folder = QString::fromStdString(m_dir.path()) + u'/';
        // Each test gets a fresh default config in its own temp folder, so stored columns do not
        // leak between tests.
        ASSERT_TRUE(theApp.m_doc.CreateDefaultConfigFile(folder, QStringLiteral("Quorlane.cfg")));
        theApp.m_strCfgPath = folder + QStringLiteral("Quorlane.cfg");
        // The context is built after the path is set, so it carries this test's config path.
        m_context = {.document = &theApp.m_doc, .configPath = theApp.m_strCfgPath};
    }

    harness::TempDir m_dir;
    MonitorContext m_context;
};

TEST_F(DeviceSetDialogs, Io2400SettingsGoToEverySelectedDeviceWithItsOwnCommunityAndVersion)
{
    harness::SimulatedDevice v2c(deviceAt("127.0.0.2", "private2"));
    harness::SimulatedDevice v1(deviceAt("127.0.0.3", "private3"));
    // Its 17-character community is one more than FitsSetRequest accepts, so no request may reach
    // this device.
    harness::SimulatedDevice longCommunity(deviceAt("127.0.0.4", "seventeen-chars-x"));

    // The stored column is changed first, so the dialog opens with these levels: 35.0 shows in
    // 1156 and Above is checked.
    CColumnData temp = *theApp.m_doc.GetColumn(267, 2);
    temp.m_bAboveAlarm = 1;
    temp.m_dAboveCritical = 35.0;
    temp.m_dAboveWarning = 30.0;
    temp.m_dBelowCritical = 4.0;
    ASSERT_EQ(theApp.m_doc.UpdateColumn(temp, 2), 1);

    TervalonIO2400ParaInfo first;
    first.address = QStringLiteral("127.0.0.2");
    const int di[8] = {1, 2, 3, 1, 2, 3, 1, 2};
    for (int i = 0; i < 8; ++i)
        first.diSetting[i] = di[i];
    // The fourth lower value, 25, is clamped. It is written later as "20" at .3.3.7.
    const float upper[4] = {5, 6, 7, 8}, lower[4] = {1, 2, 3, 25};
    const int types[4] = {1, 0, 1, 0}, outputs[4] = {1, 2, 3, 2};
    for (int i = 0; i < 4; ++i) {
        first.aiUpper[i] = upper[i];
        first.aiLower[i] = lower[i];
        first.aiSwitch[i] = types[i];
        first.doSetting[i] = first.doSettingCopy[i] = outputs[i];
    }
    // The second copy differs only in its address.
    TervalonIO2400ParaInfo second = first;
    second.address = QStringLiteral("127.0.0.3");

    ScriptedMessageBoxes boxes;
    NotifiedPage page;
    CDlgTervalonIO2400Para dialog(m_context);
    // Only the first two rows name a device whose community matches. The third device must receive
    // nothing, and the fourth address has no device at all. Both of these must appear in the
    // single message box.
    dialog.m_arrDevices = {row("127.0.0.2", "private2", 2), row("127.0.0.3", "private3", 1),
                           row("127.0.0.4", "seventeen-chars-x", 2), row("127.0.0.5", "private", 3)};
    dialog.m_arrDalbyData = {first, second, first, first};
    dialog.SetNotifyWindow(page.GetSafeHwnd());
    // runModal drives the shown dialog through the lambda and returns its result. Clicking 1126
    // ends it with IDOK.
    const INT_PTR result = runModal(dialog, [](DialogDriver &d) {
        EXPECT_EQ(d.text(1110), QStringLiteral("5"));
        EXPECT_EQ(d.text(1114), QStringLiteral("1"));
        EXPECT_EQ(d.text(1117), QStringLiteral("20.0")) << "a device's 25 is above the analog maximum";
        EXPECT_TRUE(d.isChecked(1143) && d.isChecked(1079) && d.isChecked(1088));
        EXPECT_TRUE(d.isChecked(1118) && d.isChecked(1123));
        EXPECT_TRUE(d.isChecked(1151) && d.isChecked(1095) && d.isChecked(1104) && d.isChecked(1097));
        EXPECT_EQ(d.text(1156), QStringLiteral("35.0"));
        EXPECT_TRUE(d.isChecked(1164));
        d.setChecked(1089, true);                  // DI4 Normal Close
        // The typed "1.2" reaches the device as 12 at .3.3.4.
        d.setText(1111, QStringLiteral("1.2"));    // AI2 High: digits only, so "12"
        d.setChecked(1165, true);                  // temperature Below
        d.setText(1156, QStringLiteral("150"));
        // The clamp applies as soon as the text is set, not only at Apply.
        EXPECT_EQ(d.text(1156), QStringLiteral("100.0"));
        d.setChecked(1154, true);                  // DO4 Disable
        d.screenshot(QStringLiteral("params2-io2400-settings"));
        d.click(1126);
    });
    EXPECT_EQ(result, IDOK);

    // The order matches the six requests of the unit test. DI4 is 3 after Normal Close where the
    // info had 1. DO4 is 1 after Disable where the info had 2.
    const std::vector<std::pair<std::string, std::string>> expected = {
        {oidOf(".1.2.", 1), "1"}, {oidOf(".1.2.", 2), "2"}, {oidOf(".1.2.", 3), "3"}, {oidOf(".1.2.", 4), "3"},
        {oidOf(".1.2.", 5), "2"}, {oidOf(".1.2.", 6), "3"}, {oidOf(".1.2.", 7), "1"}, {oidOf(".1.2.", 8), "2"},
        {oidOf(".3.2.", 1), "1"}, {oidOf(".3.2.", 2), "2"}, {oidOf(".3.2.", 3), "1"}, {oidOf(".3.2.", 4), "2"},
        {oidOf(".3.3.", 2), "5"}, {oidOf(".3.3.", 4), "12"}, {oidOf(".3.3.", 6), "7"}, {oidOf(".3.3.", 8), "8"},
        {oidOf(".3.3.", 1), "1"}, {oidOf(".3.3.", 3), "2"}, {oidOf(".3.3.", 5), "3"}, {oidOf(".3.3.", 7), "20"},
        {oidOf(".2.3.", 1), "1"}, {oidOf(".2.3.", 2), "2"}, {oidOf(".2.3.", 3), "3"}, {oidOf(".2.3.", 4), "1"},
    };
    // Both devices, each written with its own community and version, must record the same 24 SETs
    // in the same order. pumpUntil runs the event loop until all have arrived.
    for (const harness::SimulatedDevice *device : {&v2c, &v1}) {
        EXPECT_TRUE(harness::pumpUntil([&] { return device->recordedSets().size() >= expected.size(); }))
            << device->address() << "\n" << device->log();
        EXPECT_EQ(setsOf(*device), expected) << device->address();
    }
    // No wait is needed here, because the other devices were already waited on.
    EXPECT_TRUE(longCommunity.recordedSets().empty()) << "a request that would not fit is not sent";

    // A single box lists both devices that were skipped.
    ASSERT_EQ(boxes.texts().size(), 1);
    EXPECT_TRUE(boxes.texts().first().contains(QStringLiteral("127.0.0.4"))) << qPrintable(boxes.texts().first());
    EXPECT_TRUE(boxes.texts().first().contains(QStringLiteral("127.0.0.5"))) << qPrintable(boxes.texts().first());

    // The page is told once: critical 100 after the clamp, warning 30 unchanged, and direction 1
    // for Below.
    EXPECT_EQ(page.notified, 1);
    EXPECT_EQ(page.levels.temperature.critical, 100.0f);
    EXPECT_EQ(page.levels.temperature.warning, 30.0f);
    EXPECT_EQ(page.levels.temperature.direction, 1) << "Below: the levels are lower limits";
    const CColumnData *stored = theApp.m_doc.GetColumn(267, 2);
    ASSERT_TRUE(stored);
    // The Above alarm flag is cleared, but the Above critical still takes the new 100.
    EXPECT_EQ(stored->m_bAboveAlarm, 0);
    EXPECT_EQ(stored->m_dAboveCritical, 100.0);
    EXPECT_EQ(stored->m_dAboveWarning, 30.0);
    EXPECT_EQ(stored->m_dBelowCritical, 4.0) << "the Below fields stay";
}

TEST_F(DeviceSetDialogs, Io2400SetWaitsWhileAnEntryIsIllegal)
{
    harness::SimulatedDevice device(deviceAt("127.0.0.2", "private"));
    ScriptedMessageBoxes boxes;
    CDlgTervalonIO2400Para dialog(m_context);
    dialog.m_arrDevices = {row("127.0.0.2", "private", 2)};
    runModal(dialog, [&](DialogDriver &d) {
        // "1.2.3" breaks the one-point rule of both checks.
        d.setText(1163, QStringLiteral("1.2.3"));
        d.click(1155);
        EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("Illegal input!")});
        // The rejected text is left in place rather than cleared.
        EXPECT_EQ(d.text(1163), QStringLiteral("1.2.3"));
        d.click(1126);
        // While the entry stays illegal, 1126 does not close the dialog.
        EXPECT_TRUE(d.window()->isVisible());
        d.click(1160);
    });
    // The condition never holds, so this waits the full 300 ms for any stray SET before checking
    // that none arrived.
    harness::pumpUntil([] { return false; }, std::chrono::milliseconds(300));
    EXPECT_TRUE(device.recordedSets().empty());
}

TEST_F(DeviceSetDialogs, SetDoWritesTheOutputsOfEveryDevice)
{
    harness::SimulatedDevice v2c(deviceAt("127.0.0.2", "private"));
    // This address was added to the namespace in SetUp.
    harness::SimulatedDevice v1(deviceAt("fd00::2", "secret"));
    // Refuses the community it is given: its error answer is only traced.
    harness::SimulatedDevice refusing(deviceAt("127.0.0.4", "other"));
    ScriptedMessageBoxes boxes;
    // The four texts preselect the four combos. The exact "ON" and "OFF" pick items 0 and 1. The
    // lower-case "on" and the empty text pick none.
    CSetDODialog dialog(QStringLiteral("ON"), QStringLiteral("OFF"), QStringLiteral("on"), QString());
    dialog.m_arrDevices = {row("127.0.0.2", "private", 2), row("fd00::2", "secret", 1),
                           row("127.0.0.4", "wrong", 2)};
    // ON is written as 1 and OFF as 2, matching SetDoRequest({1,2,2,1}).
    const std::vector<std::pair<std::string, std::string>> expected = {
        {oidOf(".2.2.", 1), "1"}, {oidOf(".2.2.", 2), "2"}, {oidOf(".2.2.", 3), "2"}, {oidOf(".2.2.", 4), "1"}};
    runModal(dialog, [&](DialogDriver &d) {
        EXPECT_EQ(d.text(1170), QStringLiteral("Device IP : 127.0.0.2  ..."));
        EXPECT_EQ(d.comboItems(1166), (QStringList{QStringLiteral("ON"), QStringLiteral("OFF")}));
        EXPECT_EQ(d.comboSelection(1166), 0);
        EXPECT_EQ(d.comboSelection(1167), 1);
        EXPECT_EQ(d.comboSelection(1168), -1) << "a lower-case cell text chooses nothing";
        EXPECT_EQ(d.comboSelection(1169), -1);
        // 1161 refuses while any combo is empty and names the first empty one: DO3 first, then DO4
        // once DO3 is chosen.
        d.click(1161);
        EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("Please select DO3 !")});
        d.selectCombo(1168, QStringLiteral("OFF"));
        d.click(1161);
        EXPECT_EQ(boxes.texts().last(), QStringLiteral("Please select DO4 !"));
        d.selectCombo(1169, QStringLiteral("ON"));
        d.screenshot(QStringLiteral("params2-set-do"));
        d.click(1161);
        // These checks run while the dialog is still open, so the SETs go out without closing it.
        for (const harness::SimulatedDevice *device : {&v2c, &v1}) {
            EXPECT_TRUE(harness::pumpUntil([&] { return device->recordedSets().size() >= 4; })) << device->log();
            EXPECT_EQ(setsOf(*device), expected) << device->address();
        }
        // The full 500 ms passes before checking that the refusing device recorded nothing.
        harness::pumpUntil([] { return false; }, std::chrono::milliseconds(500));
        EXPECT_TRUE(refusing.recordedSets().empty());
        EXPECT_TRUE(d.window()->isVisible()) << "the dialog stays for the next choice";
        // Control 2 is IDCANCEL, which closes the dialog.
        d.click(2);
    });
    // The only boxes are the DO3 and DO4 prompts.
    EXPECT_EQ(boxes.texts().size(), 2) << "a device's answer raises no box";
}

} // namespace
