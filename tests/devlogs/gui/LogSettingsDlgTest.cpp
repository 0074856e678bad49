// The log settings dialogs, driven as a person would: what OK stores, what
// it refuses, and the system-log entries of a change.
#include "../LogWorld.h"
#include "devlogs/dialogs/LogFolderChooser.h"
#include "devlogs/LogSettings.h"
#include "devlogs/dialogs/LogSettingsDlg.h"
#include "engine/PelwickIds.h"
#include "tests/support/DialogDriver.h"

using namespace dialogdriver;

namespace {

class LogSettingsDialogs : public testing::Test
{
protected:
    // Runs after each test, because the chooser lambdas capture that test's locals by reference.
    void TearDown() override { setLogFolderChooser({}); }

    static QString stored(const LogCollection &collection, const QString &name)
    {
        platform::HKEY key = 0;
        platform::RegOpenKeyEx(platform::HKEY_LOCAL_MACHINE, collection.settingsKey, &key);
        char16_t buffer[300] = {};
        DWORD size = sizeof buffer;
        DWORD type = 0;
        // The value's length comes back in bytes and is halved into UTF-16 units; the 300-unit
        // buffer bounds what can be read.
        platform::RegQueryValueEx(key, name, &type, reinterpret_cast<BYTE *>(buffer), &size);
        platform::RegCloseKey(key);
        return QString::fromUtf16(buffer, size / 2);
    }

    devlogstest::LogWorld world;
    ScriptedMessageBoxes boxes;
};

} // namespace

TEST_F(LogSettingsDialogs, StoresANewPeriodAndLogsTheChange)
{
    using namespace set_log_view;
    CSetLogViewDlg dialog;
    const INT_PTR result = runModal(dialog, [&](DialogDriver &d) {
        EXPECT_EQ(d.window()->windowTitle(), QStringLiteral("Setting Log View"));
        EXPECT_TRUE(d.isChecked(IDC_SAVE_LOG));
        EXPECT_EQ(d.text(IDC_LOG_PATH), world.adapterFolder());
        EXPECT_EQ(d.text(IDC_WAIT_TIME), QStringLiteral("60"));
        // 59 is below the minimum, so OK shows a message box, keeps the dialog open and stores
        // nothing.
        d.setText(IDC_WAIT_TIME, QStringLiteral("59"));
        d.click(IDOK);
        EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("Please set Synchrony-time longer than 60.")});
        EXPECT_EQ(stored(adapterLogCollection(), QStringLiteral("WaitTime")), QStringLiteral("60"));
        // The field takes at most four characters: "12345" is kept as "1234".
        d.setText(IDC_WAIT_TIME, QStringLiteral("12345"));
        EXPECT_EQ(d.text(IDC_WAIT_TIME), QStringLiteral("1234"));
        d.setText(IDC_WAIT_TIME, QStringLiteral("120"));
        d.screenshot(QStringLiteral("w19-set-log-view"));
        d.click(IDOK);
    });
    EXPECT_EQ(result, IDOK);
    // The world stored "enable", and OK writes back its own "Enable".
    EXPECT_EQ(stored(adapterLogCollection(), QStringLiteral("SaveLog")), QStringLiteral("Enable"));
    EXPECT_EQ(stored(adapterLogCollection(), QStringLiteral("WaitTime")), QStringLiteral("120"));
    // Exactly one system-log entry, naming the new period in minutes.
    EXPECT_EQ(world.systemLogEvents(), QStringList{QStringLiteral("User change Orba Log Synchrony-time to 120 minutes")});
}

TEST_F(LogSettingsDialogs, SwitchesTransferSwitchLogsOffIntoAChosenFolder)
{
    using namespace set_ats_log;
    const QString chosen = world.root.path() + QStringLiteral("/chosen");
    // Browse calls this in place of a folder dialog; the test checks the title it is given and
    // answers with a fixed folder.
    setLogFolderChooser([&](QWidget *, const QString &title) {
        EXPECT_EQ(title, QStringLiteral("Please choose a folder"));
        return chosen;
    });
    // Starts enabled in the transfer-switch key, so the test sees it switched off.
    devlogstest::LogWorld::setSettings(atsLogCollection(), QStringLiteral("Enable"), world.atsFolder(), QStringLiteral("60"));
    CSetATSLogDlg dialog;
    runModal(dialog, [&](DialogDriver &d) {
        EXPECT_EQ(d.window()->windowTitle(), QStringLiteral("Setting ATS Log View"));
        d.click(IDC_BROWSE);
        EXPECT_EQ(d.text(IDC_LOG_PATH), chosen);
        d.setText(IDC_WAIT_TIME, QStringLiteral("90"));
        d.setChecked(IDC_SAVE_LOG, false);
        // Unchecking greys out the period. Checking again brings back the loaded 60 and drops the
        // typed 90.
        EXPECT_FALSE(d.isEnabled(IDC_WAIT_TIME));
        d.setChecked(IDC_SAVE_LOG, true);
        EXPECT_EQ(d.text(IDC_WAIT_TIME), QStringLiteral("60")) << "the loaded period comes back";
        d.setChecked(IDC_SAVE_LOG, false);
        d.screenshot(QStringLiteral("w19-set-ats-log"));
        d.click(IDOK);
    });
    EXPECT_EQ(stored(atsLogCollection(), QStringLiteral("SaveLog")), QStringLiteral("Disable"));
    EXPECT_EQ(stored(atsLogCollection(), QStringLiteral("ATS Log Path")), chosen);
    // The period stays at 60, because the 90 was dropped before OK.
    EXPECT_EQ(stored(atsLogCollection(), QStringLiteral("WaitTime")), QStringLiteral("60"));
    EXPECT_EQ(world.systemLogEvents(), QStringList{QStringLiteral("User change ATS Log to disable")});
    // The adapters' settings are untouched.
    EXPECT_EQ(stored(adapterLogCollection(), QStringLiteral("SaveLog")), QStringLiteral("enable"));
}

// A folder that is no full path would land wherever the program started:
// OK refuses it until one is chosen.
TEST_F(LogSettingsDialogs, RefusesALogFolderThatIsNoFullPath)
{
    using namespace set_log_view;
    const QString chosen = world.root.path() + QStringLiteral("/chosen");
    setLogFolderChooser([&](QWidget *, const QString &) { return chosen; });
    // Two folders that are not full paths: a bare name and an empty string.
    for (const QString &folder : {QStringLiteral("VelmoraLog"), QString()}) {
        devlogstest::LogWorld::setSettings(adapterLogCollection(), QStringLiteral("Enable"), folder, QStringLiteral("60"));
        CSetLogViewDlg dialog;
        const INT_PTR result = runModal(dialog, [&](DialogDriver &d) {
            EXPECT_EQ(d.text(IDC_LOG_PATH), folder);
            d.click(IDOK);
            ASSERT_FALSE(boxes.texts().isEmpty());
            EXPECT_EQ(boxes.texts().last(), QStringLiteral("The log folder must be a full path, beginning with \"/\"."));
            // The refusal stores nothing; the stored path is still the bad one.
            EXPECT_EQ(stored(adapterLogCollection(), QStringLiteral("Log View Path")), folder);
            d.screenshot(QStringLiteral("w19-set-log-view-relative"));
            // Browse fills in a full path, so the second OK is accepted and closes the dialog.
            d.click(IDC_BROWSE);
            d.click(IDOK);
        });
        EXPECT_EQ(result, IDOK);
        EXPECT_EQ(stored(adapterLogCollection(), QStringLiteral("Log View Path")), chosen);
    }
}

TEST_F(LogSettingsDialogs, CancelStoresNothing)
{
    using namespace set_log_view;
    CSetLogViewDlg dialog;
    EXPECT_EQ(runModal(dialog, [&](DialogDriver &d) {
                  d.setText(IDC_WAIT_TIME, QStringLiteral("300"));
                  d.click(IDCANCEL);
              }),
              IDCANCEL);
    // Cancel leaves the 60 written by the world and adds no system-log entry.
    EXPECT_EQ(stored(adapterLogCollection(), QStringLiteral("WaitTime")), QStringLiteral("60"));
    EXPECT_TRUE(world.systemLogEvents().isEmpty());
}
