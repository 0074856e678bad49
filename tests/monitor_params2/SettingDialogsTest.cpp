// The parameter dialogs of the Tervalon II, Tervalon Pro, Sorvik 8000 and
// Sorvik 1200 kinds driven as a person would, with their setting records
// checked in "Quorlane.cfg" against bytes written from the file's layout.
#include "CfgGolden.h"
#include "monitor/core/QuorlaneIds.h"
#include "monitor/params/DlgSorvik1200Para.h"
#include "monitor/params/DlgSorvik8000Para.h"
#include "monitor/params/DlgTervalon2Para.h"
#include "monitor/params/DlgTervalonIO2400Para.h"
#include "monitor/params/SetDODialog.h"
#include "monitor/params/TervalonProEMDSettingDlg.h"
#include "monitor/ui/QuorlaneApp.h"
#include "platform/core/MessageTarget.h"
#include "tests/harness/TempDir.h"
#include "tests/support/DialogDriver.h"
#include "tests/support/FileBytes.h"

#include <QTest>
#include <limits>
#include <gtest/gtest.h>

using namespace dialogdriver;
using cfgtest::Bytes;

// gtest picks this overload for QString arguments, so failed expectations print the text in quotes
// rather than raw object bytes.
void PrintTo(const QString &text, std::ostream *out) { *out << '"' << text.toStdString() << '"'; }

namespace {

// One application object serves every test, and the dialogs are handed its document through
// m_context, so SetUp must reset its records and file path before each test.
CQuorlaneApp theApp;

// Where each setting record lies in the settings block of the file, and its size.
constexpr int kEmdAt = 0, kEmdSize = 40;
// The records lie back to back: each offset is the previous offset plus that record's size,
// 0+40=40, 40+52=92, 92+152=244.
constexpr int kSorvik8000At = 40, kSorvik8000Size = 52;
constexpr int kSorvik1200At = 92, kSorvik1200Size = 152;
constexpr int kTervalon2At = 244, kTervalon2Size = 120;

class SettingDialogs : public ::testing::Test
{
protected:
    // Each test starts from a freshly made default file whose bytes are kept in m_before, so a
    // test can prove exactly which bytes a save changed.
    void SetUp() override
    {
        QCoreApplication::setApplicationName(QStringLiteral("Quorlane"));
        m_folder = QString::fromStdString(m_dir.path()) + u'/';
        CCfgDocument &doc = theApp.m_doc;
        // These records are cleared so that a change left by an earlier test cannot carry over
        // through the shared theApp.
        doc.m_setEmd = {};
        doc.m_setSorvik8000 = {};
        doc.m_setSorvik1200 = {};
        doc.m_setTervalon2 = {};
        ASSERT_TRUE(doc.CreateDefaultConfigFile(m_folder, QStringLiteral("Quorlane.cfg")));
        theApp.m_strCfgPath = m_folder + QStringLiteral("Quorlane.cfg");
        m_context = {.document = &doc, .configPath = theApp.m_strCfgPath};
        m_before = filebytes::read(theApp.m_strCfgPath);
        Bytes defaults;
        cfgtest::AppendDefaultSettings(defaults);
        // The settings block is found by searching the file for the default records' bytes, and
        // every expectRecord offset is counted from this position.
        m_settingsAt = int(m_before.indexOf(defaults.bytes()));
        ASSERT_GE(m_settingsAt, 0) << "the default setting records are in the file";
    }

    // The file is the one before, with `record` in place of the bytes at
    // `at` of the settings block.
    void expectRecord(int at, int size, const Bytes &record) const
    {
        // The expected record is checked against its size first, so a miscounted field fails here
        // rather than as a shifted byte comparison.
        ASSERT_EQ(record.size(), size);
        const QByteArray after = filebytes::read(theApp.m_strCfgPath);
        // Saving must not grow or shrink the file. The three comparisons then cover the bytes
        // before, inside and after the record.
        ASSERT_EQ(after.size(), m_before.size());
        const int offset = m_settingsAt + at;
        EXPECT_EQ(after.left(offset), m_before.left(offset));
        EXPECT_EQ(after.mid(offset, size).toHex(' '), record.bytes().toHex(' '));
        EXPECT_EQ(after.mid(offset + size), m_before.mid(offset + size));
    }

    void expectFileUnchanged() const { EXPECT_EQ(filebytes::read(theApp.m_strCfgPath), m_before); }

    harness::TempDir m_dir;
    MonitorContext m_context;
    QString m_folder;
    QByteArray m_before;
    int m_settingsAt = -1;
};

void pressEnter(DialogDriver &d)
{
    // Return goes to whichever widget has focus, falling back to the window, so Enter reaches the
    // dialog as it would from the keyboard, without the edit being left first.
    QWidget *focus = QApplication::focusWidget();
    QTest::keyClick(focus ? focus : d.window(), Qt::Key_Return);
}

// ---- Tervalon II

TEST_F(SettingDialogs, Tervalon2ShowsTheRecordAndStoresItInFileOrder)
{
    // These are set before the dialog opens, to show that it displays the document's record: 66.5
    // appears in 1168, and VDC mode 1 checks 1440.
    theApp.m_doc.m_setTervalon2.m_fHumWarning[2] = 66.5f;
    theApp.m_doc.m_setTervalon2.m_nVdcMode[1] = 1;
    CCDlgTervalon2Para dialog(m_context);
    const INT_PTR result = runModal(dialog, [](DialogDriver &d) {
        EXPECT_EQ(d.text(1157), QStringLiteral("45.0"));
        EXPECT_EQ(d.text(1158), QStringLiteral("38.0"));
        EXPECT_EQ(d.text(1168), QStringLiteral("66.5"));
        EXPECT_EQ(d.text(1176), QStringLiteral("38.0"));
        EXPECT_TRUE(d.isChecked(1388));
        EXPECT_TRUE(d.isChecked(1440)) << "VDC sensor 2 is on Below";
        EXPECT_EQ(d.text(1395), QStringLiteral("VDC Sensor-2"));
        EXPECT_EQ(d.window()->windowTitle(), QStringLiteral("TervalonII Parameter"));
        d.setText(1161, QStringLiteral("41.5"));  // EMD-2 temperature Critical
        d.setText(1172, QStringLiteral("60"));    // EMD-4 humidity Warning
        d.setText(1173, QStringLiteral("12.5"));  // VDC 1 Critical
        d.setText(1176, QString());               // VDC 2 Warning: empty stores 0.0
        d.setChecked(1415, true);                 // EMD-3 temperature Below
        d.setChecked(1391, true);                 // EMD-1 humidity Below
        d.setChecked(1439, true);                 // VDC 2 Above
        d.screenshot(QStringLiteral("params2-tervalon2"));
        d.click(1378);
    });
    EXPECT_EQ(result, IDOK);

    // The expected record is built in file order: temperature Critical, temperature Warning,
    // humidity Critical and humidity Warning for the four EMDs, then four temperature modes, four
    // humidity modes, two VDC Criticals, two VDC Warnings and two VDC modes. That makes 30
    // four-byte values, or 120 bytes.
    Bytes record;
    for (float v : {45.f, 41.5f, 45.f, 45.f})
        record.f32(v); // temperature Critical of EMD-1 to EMD-4
    for (int i = 0; i < 4; ++i)
        record.f32(38.f);
    for (int i = 0; i < 4; ++i)
        record.f32(85.f);
    for (float v : {70.f, 70.f, 66.5f, 60.f})
        record.f32(v);
    record.i32(0).i32(0).i32(1).i32(0);     // temperature modes
    record.i32(1).i32(0).i32(0).i32(0);     // humidity modes
    record.f32(12.5f).f32(45.f);            // VDC Critical
    record.f32(38.f).f32(0.f);              // VDC Warning
    // Both VDC modes are 0 because checking 1439 moved sensor 2 from Below (1) back to Above (0).
    record.i32(0).i32(0);                   // VDC modes
    expectRecord(kTervalon2At, kTervalon2Size, record);

    // Read back, the record is what was stored.
    CCfgData loaded(&cfgtest::EnglishText);
    // The saved file is loaded into a separate CCfgData and compared with the document, which
    // shows that the bytes hold exactly what the dialog stored.
    ASSERT_EQ(loaded.LoadFile(theApp.m_strCfgPath), CfgFileStatus::Loaded);
    EXPECT_EQ(loaded.m_setTervalon2, theApp.m_doc.m_setTervalon2);
}

TEST_F(SettingDialogs, Tervalon2RefusedEntryResetsOnlyItself)
{
    CCDlgTervalon2Para dialog(m_context);
    runModal(dialog, [](DialogDriver &d) {
        d.setChecked(1389, true);                // EMD-1 temperature Below
        d.setText(1158, QStringLiteral("30.5")); // accepted when it is left
        d.setText(1157, QStringLiteral("12."));
        d.click(1159);                           // leaving it refuses "12."
        EXPECT_EQ(d.text(1157), QStringLiteral("45.0"));
        EXPECT_EQ(d.text(1158), QStringLiteral("30.5"));
        EXPECT_TRUE(d.isChecked(1389)) << "a choice made since opening stays";
        d.setText(1159, QStringLiteral("1.25"));
        d.click(1160);
        // "1.25" has two decimals, so it is refused as well, and 1159 returns to its opening 85.0.
        EXPECT_EQ(d.text(1159), QStringLiteral("85.0"));
        d.setText(1160, QStringLiteral(".5"));
        d.setText(1162, QStringLiteral("1000"));
        // An entry above the maximum is clamped to 999.0 straight after being typed, before the
        // edit is left.
        EXPECT_EQ(d.text(1162), QStringLiteral("999.0"));
        d.click(1378);
    });
    // Refused fields keep their opening values and accepted ones are stored. The Below choice
    // stores temperature mode 1, and temperature Warning [1] holds the clamped 999.
    const CTervalon2SettingData &s = theApp.m_doc.m_setTervalon2;
    EXPECT_EQ(s.m_fTempCritical[0], 45.f);
    EXPECT_EQ(s.m_fTempWarning[0], 30.5f);
    EXPECT_EQ(s.m_nTempMode[0], 1);
    EXPECT_EQ(s.m_fHumWarning[0], 0.5f);
    EXPECT_EQ(s.m_fTempWarning[1], 999.f);
}

TEST_F(SettingDialogs, Tervalon2EnterWithARefusedEntryStoresNothing)
{
    CCDlgTervalon2Para dialog(m_context);
    // Return applies without a leaving step, so the refused "1.25" is caught only at apply. The
    // dialog stays open with the field reset, and clicking 2 then ends it with IDCANCEL.
    const INT_PTR result = runModal(dialog, [](DialogDriver &d) {
        d.setText(1165, QStringLiteral("1.25"));
        pressEnter(d);                           // Apply, without leaving the edit
        EXPECT_TRUE(d.window()->isVisible());
        EXPECT_EQ(d.text(1165), QStringLiteral("45.0"));
        d.click(2);
    });
    EXPECT_EQ(result, IDCANCEL);
    expectFileUnchanged();
    // The record still equals the cleared one SetUp left, so a refused apply stores no field at
    // all.
    EXPECT_EQ(theApp.m_doc.m_setTervalon2, CTervalon2SettingData());
}

TEST_F(SettingDialogs, Tervalon2UnknownModeAndLevelAboveTheMaximum)
{
    // Mode 7 matches neither choice, so both buttons of that row open unchecked and OK stores -1.
    // 1500 is over the 999 maximum, so it shows and stores as 999.
    theApp.m_doc.m_setTervalon2.m_nHumMode[3] = 7;
    theApp.m_doc.m_setTervalon2.m_fVdcCritical[0] = 1500.f;
    CCDlgTervalon2Para dialog(m_context);
    runModal(dialog, [](DialogDriver &d) {
        EXPECT_FALSE(d.isChecked(1429));
        EXPECT_FALSE(d.isChecked(1430));
        EXPECT_EQ(d.text(1173), QStringLiteral("999.0"));
        d.click(1378);
    });
    EXPECT_EQ(theApp.m_doc.m_setTervalon2.m_nHumMode[3], -1);
    EXPECT_EQ(theApp.m_doc.m_setTervalon2.m_fVdcCritical[0], 999.f);
}

// Values with no plain text form open as numbers. NaN and minus infinity show 0.0, infinity and
// the float maximum show 999.0, and the int minimum stored as a mode comes back as -1.
TEST_F(SettingDialogs, RecordsAtTheirLimitsOpenAsNumbers)
{
    CTervalon2SettingData &t2 = theApp.m_doc.m_setTervalon2;
    t2.m_fTempCritical[0] = std::numeric_limits<float>::quiet_NaN();
    t2.m_fTempWarning[0] = std::numeric_limits<float>::infinity();
    t2.m_fHumCritical[0] = -std::numeric_limits<float>::infinity();
    t2.m_fHumWarning[0] = std::numeric_limits<float>::max();
    t2.m_nTempMode[0] = std::numeric_limits<int32_t>::min();
    CCDlgTervalon2Para t2Dialog(m_context);
    runModal(t2Dialog, [](DialogDriver &d) {
        EXPECT_EQ(d.text(1157), QStringLiteral("0.0"));
        EXPECT_EQ(d.text(1158), QStringLiteral("999.0"));
        EXPECT_EQ(d.text(1159), QStringLiteral("0.0"));
        EXPECT_EQ(d.text(1160), QStringLiteral("999.0"));
        d.click(1378);
    });
    EXPECT_EQ(t2.m_fTempCritical[0], 0.f);
    EXPECT_EQ(t2.m_fHumWarning[0], 999.f);
    EXPECT_EQ(t2.m_nTempMode[0], -1);

    // This dialog shows two decimals with a 99.99 cap on this field, so infinity opens as 99.99
    // and NaN as 0.00.
    theApp.m_doc.m_setEmd.m_fHumCritical = std::numeric_limits<float>::infinity();
    theApp.m_doc.m_setEmd.m_fTempWarning = std::numeric_limits<float>::quiet_NaN();
    CTervalonProEMDSettingDlg emdDialog(m_context);
    runModal(emdDialog, [](DialogDriver &d) {
        EXPECT_EQ(d.text(1115), QStringLiteral("99.99"));
        EXPECT_EQ(d.text(1112), QStringLiteral("0.00"));
        d.click(1099);
    });
    EXPECT_EQ(theApp.m_doc.m_setEmd.m_fHumCritical, 99.99f);
}

// A file stands where the folder should be, so the save fails. The dialog still ends with IDOK,
// and exactly one message box names the path.
TEST_F(SettingDialogs, FailedSaveIsReported)
{
    // The configuration's folder is a file: nothing can be written there.
    const QString blocked = QString::fromStdString(m_dir.write("blocked", "x"));
    theApp.m_strCfgPath = blocked + QStringLiteral("/Quorlane.cfg");
    m_context.configPath = theApp.m_strCfgPath;
    // Collects the texts of message boxes shown while it lives, so the test can count and read
    // them.
    ScriptedMessageBoxes boxes;
    CCDlgTervalon2Para dialog(m_context);
    const INT_PTR result = runModal(dialog, [](DialogDriver &d) { d.click(1378); });
    EXPECT_EQ(result, IDOK);
    ASSERT_EQ(boxes.texts().size(), 1);
    EXPECT_TRUE(boxes.texts().first().contains(theApp.m_strCfgPath)) << qPrintable(boxes.texts().first());
}

// ---- Sorvik 8000

TEST_F(SettingDialogs, Sorvik8000StoresLevelsModesAndPowerState)
{
    CDlgSorvik8000Para dialog(m_context);
    const INT_PTR result = runModal(dialog, [](DialogDriver &d) {
        EXPECT_EQ(d.text(1220), QStringLiteral("220.0"));
        EXPECT_EQ(d.text(1233), QStringLiteral("3.0"));
        EXPECT_TRUE(d.isChecked(1222));
        EXPECT_TRUE(d.isChecked(1237)) << "power status Off";
        d.setText(1224, QStringLiteral("1000"));
        EXPECT_EQ(d.text(1224), QStringLiteral("999.0"));
        d.setText(1229, QStringLiteral("45.5"));
        d.setChecked(1231, true);                    // input frequency Below
        d.setChecked(1240, true);                    // OnToOff
        d.screenshot(QStringLiteral("params2-sorvik8000"));
        d.click(1015);
    });
    EXPECT_EQ(result, IDOK);
    Bytes record;
    // Eight four-byte levels and five four-byte ints make the 52 bytes of kSorvik8000Size. 1000
    // was clamped, so 999 is stored.
    for (float v : {220.f, 999.f, 60.f, 5.f, 200.f, 3.f, 45.5f, 3.f})
        record.f32(v);
    record.i32(0).i32(0).i32(1).i32(0).i32(3);
    expectRecord(kSorvik8000At, kSorvik8000Size, record);
}

TEST_F(SettingDialogs, Sorvik8000RefusedEntryAndCancel)
{
    // The refused "12." resets only its own field, and the radio choice made before it stays.
    // Clicking 1006 ends with IDCANCEL, which leaves the file as it was.
    CDlgSorvik8000Para dialog(m_context);
    const INT_PTR result = runModal(dialog, [](DialogDriver &d) {
        d.setChecked(1238, true);
        d.setText(1232, QStringLiteral("12."));
        d.click(1233);
        EXPECT_EQ(d.text(1232), QStringLiteral("5.0"));
        EXPECT_TRUE(d.isChecked(1238));
        d.click(1006);
    });
    EXPECT_EQ(result, IDCANCEL);
    expectFileUnchanged();
}

// ---- Sorvik 1200

TEST_F(SettingDialogs, Sorvik1200StoresEveryRowAndKeepsTheUninterpretedValues)
{
    // The dialog shows neither of these values, yet the save must write 7 and -9 back in the two
    // ints that follow the levels.
    theApp.m_doc.m_setSorvik1200.m_nUnused[0] = 7;
    theApp.m_doc.m_setSorvik1200.m_nUnused[1] = -9;
    CDlgSorvik1200Para dialog(m_context);
    runModal(dialog, [](DialogDriver &d) {
        EXPECT_EQ(d.text(1236), QStringLiteral("60.0"));  // power Critical
        EXPECT_EQ(d.text(1116), QStringLiteral("40.0"));  // humidity Warning
        EXPECT_EQ(d.text(1272), QStringLiteral("90.0"));  // power factor Critical
        d.setText(1241, QStringLiteral("55"));            // power Warning
        d.setText(1249, QStringLiteral("18.5"));          // temperature Warning
        d.setText(1357, QStringLiteral("2.5"));           // outlet current Warning
        d.setText(1273, QString());                       // power factor Warning
        d.setChecked(1118, true);                         // humidity Below
        d.setChecked(1275, true);                         // power factor Below
        d.screenshot(QStringLiteral("params2-sorvik1200"));
        d.click(1015);
    });
    Bytes record;
    for (float v : {220.f, 5.f, 60.f, 60.f, 60.f, 25.f, 50.f})
        record.f32(v);
    for (float v : {200.f, 3.f, 50.f, 55.f, 50.f, 18.5f, 40.f})
        record.f32(v);
    for (float v : {220.f, 5.f, 60.f, 60.f, 90.f})
        record.f32(v);
    for (float v : {200.f, 2.5f, 50.f, 50.f, 0.f})
        record.f32(v);
    record.i32(7).i32(-9);
    // 24 levels, the two kept ints and 12 modes make 152 bytes. The two 1s come from the humidity
    // and power factor Below choices, and the emptied power factor Warning stores 0.
    for (int mode : {0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1})
        record.i32(mode);
    expectRecord(kSorvik1200At, kSorvik1200Size, record);
}

// ---- Tervalon Pro EMD

TEST_F(SettingDialogs, EmdShowsTheRecordAndStoresItInFileOrder)
{
    // This dialog caps 1109 at 99.90 and 1116 at 99.99. It accepts "12.", which the one-decimal
    // rule refuses, and stores it as 12.
    CTervalonProEMDSettingDlg dialog(m_context);
    runModal(dialog, [](DialogDriver &d) {
        EXPECT_EQ(d.text(1109), QStringLiteral("30.00"));
        EXPECT_EQ(d.text(1112), QStringLiteral("20.00"));
        EXPECT_EQ(d.text(1115), QStringLiteral("40.00"));
        EXPECT_EQ(d.text(1116), QStringLiteral("30.00"));
        EXPECT_TRUE(d.isChecked(1113) && d.isChecked(1117));
        EXPECT_TRUE(d.isChecked(1102) && d.isChecked(1105)) << "both alarms Active";
        EXPECT_TRUE(d.isChecked(1107) && d.isChecked(1110)) << "both outputs ON";
        d.setText(1109, QStringLiteral("100"));
        EXPECT_EQ(d.text(1109), QStringLiteral("99.90"));
        d.setText(1116, QStringLiteral("100"));
        EXPECT_EQ(d.text(1116), QStringLiteral("99.99"));
        d.setText(1112, QStringLiteral("12."));        // passes this dialog's rule
        d.setChecked(1118, true);
        d.setChecked(1101, true);                      // Alarm-1 InActive
        d.setChecked(1106, true);                      // Alarm-2 Disable
        d.setChecked(1111, true);                      // DO-2 OFF
        d.screenshot(QStringLiteral("params2-emd-setting"));
        d.click(1099);
    });
    Bytes record;
    // Ten four-byte values make the 40 bytes of kEmdSize.
    record.f32(99.9f).f32(12.f).i32(0).f32(40.f).f32(99.99f).i32(1).i32(2).i32(0).i32(1).i32(2);
    expectRecord(kEmdAt, kEmdSize, record);
}

TEST_F(SettingDialogs, EmdRefusesApplyWhileAnEntryIsIllegal)
{
    ScriptedMessageBoxes boxes;
    CTervalonProEMDSettingDlg dialog(m_context);
    // Here a bad entry is reported when the edit is left, and its text is kept rather than reset.
    // Apply is refused without a second box until the text is mended, and the other fields keep
    // their values.
    const INT_PTR result = runModal(dialog, [&boxes](DialogDriver &d) {
        d.setText(1115, QStringLiteral("1.2.3"));
        d.click(1116);
        EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("Illegal input!")});
        EXPECT_EQ(d.text(1115), QStringLiteral("1.2.3")) << "the text stays to be mended";
        d.click(1099);
        EXPECT_EQ(boxes.texts().size(), 1) << "one box for one mistake";
        EXPECT_TRUE(d.window()->isVisible());
        EXPECT_EQ(theApp.m_doc.m_setEmd.m_fHumCritical, 40.f) << "nothing stored as 0.0";
        d.setText(1115, QStringLiteral("55.5"));
        d.click(1099);
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(theApp.m_doc.m_setEmd.m_fHumCritical, 55.5f);
    EXPECT_EQ(theApp.m_doc.m_setEmd.m_fTempCritical, 30.f);
}

TEST_F(SettingDialogs, EmdOutputOutsideItsChoicesStoresZero)
{
    // States 0 and 5 match no button, so both rows open unchecked. The row left alone stores 0,
    // and the row given 1108 stores 2.
    theApp.m_doc.m_setEmd.m_nDO1State = 0;
    theApp.m_doc.m_setEmd.m_nDO2State = 5;
    CTervalonProEMDSettingDlg dialog(m_context);
    runModal(dialog, [](DialogDriver &d) {
        EXPECT_FALSE(d.isChecked(1107) || d.isChecked(1108));
        EXPECT_FALSE(d.isChecked(1110) || d.isChecked(1111));
        d.setChecked(1108, true);
        d.click(1099);
    });
    EXPECT_EQ(theApp.m_doc.m_setEmd.m_nDO1State, 2);
    EXPECT_EQ(theApp.m_doc.m_setEmd.m_nDO2State, 0);
}

// ---- Tervalon IO 2400, with no device selected

class CountingPage : public platform::MessageTarget
{
public:
    // The handle is created in the constructor, so GetSafeHwnd can be handed to a dialog as its
    // notice target.
    CountingPage() { CreateHandle(); }
    LRESULT WindowProc(UINT message, WPARAM, LPARAM) override
    {
        if (message == WM_USER + 5)
            ++notified;
        return 0;
    }
    int notified = 0;
};

// With no device chosen, the dialog still writes the humidity levels into the document's IO2400
// column set and sends the page one notice. 1168 gives direction 1, which leaves the column's
// m_bAboveAlarm at 0.
TEST_F(SettingDialogs, Io2400WithoutDevicesStoresTheLevelsAndTellsThePage)
{
    CountingPage page;
    CDlgTervalonIO2400Para dialog(m_context);
    dialog.SetNotifyWindow(page.GetSafeHwnd());
    runModal(dialog, [](DialogDriver &d) {
        for (int id = 1110; id <= 1117; ++id)
            EXPECT_EQ(d.text(id), QStringLiteral("0"));
        EXPECT_FALSE(d.isChecked(1143) || d.isChecked(1078) || d.isChecked(1086)) << "no DI1 mode";
        EXPECT_FALSE(d.isChecked(1151) || d.isChecked(1094) || d.isChecked(1102)) << "no DO1 setting";
        EXPECT_TRUE(d.isChecked(1122)) << "AI1 on Current";
        d.setText(1155, QStringLiteral("66.5"));
        d.setChecked(1168, true);
        d.click(1126);
    });
    EXPECT_EQ(page.notified, 1);
    EXPECT_EQ(dialog.m_columnParameters.humidity.critical, 66.5f);
    EXPECT_EQ(dialog.m_columnParameters.humidity.direction, 1);
    const CColumnData *hum = theApp.m_doc.GetColumn(268, COLSET_TERVALON_IO2400);
    ASSERT_TRUE(hum);
    EXPECT_EQ(hum->m_dAboveCritical, 66.5);
    EXPECT_EQ(hum->m_bAboveAlarm, 0);
    expectFileUnchanged(); // the page saves while it handles the notice
}

TEST_F(SettingDialogs, EnterWithoutADefaultButtonStoresNothing)
{
    // Return pressed in an edit closes both dialogs with IDOK, yet nothing is stored: the page
    // gets no notice, the IO2400 temperature level is unchanged, and the 1200 record is still the
    // cleared one.
    CDlgSorvik1200Para sorvik(m_context);
    EXPECT_EQ(runModal(sorvik, [](DialogDriver &d) {
                  d.setText(1220, QStringLiteral("230"));
                  pressEnter(d);
              }),
              IDOK);
    // This level is read before the second dialog runs, so its value afterwards can be compared
    // with it.
    const double temperatureCritical = theApp.m_doc.GetColumn(267, COLSET_TERVALON_IO2400)->m_dAboveCritical;
    CountingPage page;
    CDlgTervalonIO2400Para io2400(m_context);
    io2400.SetNotifyWindow(page.GetSafeHwnd());
    EXPECT_EQ(runModal(io2400, [](DialogDriver &d) {
                  d.setText(1156, QStringLiteral("50"));
                  pressEnter(d);
              }),
              IDOK);
    EXPECT_EQ(page.notified, 0);
    EXPECT_EQ(theApp.m_doc.GetColumn(267, COLSET_TERVALON_IO2400)->m_dAboveCritical, temperatureCritical);
    EXPECT_EQ(theApp.m_doc.m_setSorvik1200, CSorvik1200SettingData());
    expectFileUnchanged();
}

TEST_F(SettingDialogs, TheGridsSetDoOpenerShowsTheRowAndItsCells)
{
    CDeviceData device;
    device.m_strIP = QStringLiteral("fd00::2");
    // The steps run inside the dialog that RunSetDoDialog opens. ran() confirms they ran, so the
    // expectations cannot have been skipped without notice.
    NextModal steps([](DialogDriver &d) {
        EXPECT_EQ(d.text(1170), QStringLiteral("Device IP : fd00::2"));
        EXPECT_EQ(d.comboSelection(1166), 1);
        EXPECT_EQ(d.comboSelection(1167), 0);
        EXPECT_EQ(d.comboSelection(1168), -1) << "\"-1\" chooses nothing";
        EXPECT_EQ(d.comboSelection(1169), -1) << "nor a missing cell";
        d.click(2);
    });
    RunSetDoDialog({QStringLiteral("OFF"), QStringLiteral("ON"), QStringLiteral("-1")}, {device});
    EXPECT_TRUE(steps.ran());
}

} // namespace
