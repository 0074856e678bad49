// The Orba, Fenn and Tervalon members of the threshold dialog family: what
// each does beyond the ATS one.
#include "ParamsFixture.h"
#include "monitor/core/QuorlaneIds.h"
#include "monitor/params/DlgFennPara.h"
#include "monitor/params/DlgOrbaPara.h"
#include "monitor/params/DlgTervalonPara.h"
#include "tests/support/DialogDriver.h"

#include <QDir>

using namespace paramstest;

namespace {

// Adds nothing to ParamsTest; it only names the group.
class KindPara : public ParamsTest
{
};

// The first run's file with some of its column records replaced.
QByteArray defaultFileWith(const QList<std::pair<cfgtest::ColumnRow, cfgtest::ColumnRow>> &changes)
{
    // Starts from the bytes of the file as the first run wrote it.
    QByteArray file = cfgtest::DefaultFile();
    // Each pair replaces the first copy of its before record with its after record. A missing
    // before record fails the test and is skipped, and the remaining pairs are still applied.
    for (const auto &[before, after] : changes) {
        const QByteArray old = columnBytes(before);
        const qsizetype at = file.indexOf(old);
        EXPECT_GE(at, 0) << "column " << before.type;
        if (at >= 0)
            file.replace(at, old.size(), columnBytes(after));
    }
    return file;
}

} // namespace

TEST_F(KindPara, OrbaOpensItsVoltageRowFromTheLastPhaseColumn)
{
    using namespace orba_para_dialog;
    // Input voltage kept as its R and T columns, with different levels.
    QList<CColumnData> columns = doc.m_arrColSets[COLSET_ORBA];
    // Columns of type 31 and 40 are taken out, so row 1 can open only from the 32 and 34 columns
    // added below.
    columns.removeIf([](const CColumnData &c) { return c.m_iColType == 31 || c.m_iColType == 40; });
    CColumnData r;
    r.m_iColType = 32;
    r.m_dAboveCritical = 210;
    CColumnData t;
    t.m_iColType = 34;
    t.m_bBelowAlarm = 1;
    // Only t, the column added last, carries 240 and a below alarm. r carries 210.
    t.m_dAboveCritical = 240;
    t.m_dBelowWarning = 188.5;
    columns << r << t;
    // SetOrbaColumns replaces the whole Orba set, so the copy must keep every other column the
    // dialog reads.
    doc.SetOrbaColumns(columns);

    CDlgOrbaPara dialog(nullptr, doc, cfgPath);
    dialogdriver::runModal(dialog, [](dialogdriver::DialogDriver &d) {
        EXPECT_EQ(d.window()->windowTitle(), QStringLiteral("Orba Parameter"));
        EXPECT_TRUE(d.isChecked(IDC_ENABLE_1));
        // R and T are ticked because their columns exist; S has no column.
        EXPECT_TRUE(d.isChecked(IDC_INPUT_PHASE_R));
        EXPECT_FALSE(d.isChecked(IDC_INPUT_PHASE_S));
        EXPECT_TRUE(d.isChecked(IDC_INPUT_PHASE_T));
        EXPECT_EQ(d.text(IDC_INPUT_PHASE_T), QStringLiteral("Phase T"));
        // The row takes its levels from T, the later column: 240, not R's 210.
        EXPECT_EQ(d.text(IDC_ABOVE_CRITICAL_1), QStringLiteral("240.0"));
        EXPECT_TRUE(d.isChecked(IDC_BELOW_1));
        EXPECT_EQ(d.text(IDC_BELOW_WARNING_1), QStringLiteral("188.5"));
        // Battery Capacity has no column: off with its defaults.
        EXPECT_FALSE(d.isChecked(IDC_ENABLE_4));
        EXPECT_EQ(d.text(IDC_ABOVE_CRITICAL_4), QStringLiteral("70.0"));
        EXPECT_EQ(d.text(IDC_ABOVE_WARNING_4), QStringLiteral("40.0"));
        EXPECT_EQ(d.text(IDC_BELOW_CRITICAL_4), QStringLiteral("40.0"));
        EXPECT_EQ(d.text(IDC_BELOW_WARNING_4), QStringLiteral("70.0"));
        d.screenshot(QStringLiteral("thresh-orba-parameter"));
        // Unticking the row disables its phases, alarms and edits at once.
        d.click(IDC_ENABLE_1);
        // The ids are UINT, and isEnabled takes an int.
        for (UINT id : {IDC_INPUT_PHASE_R, IDC_INPUT_PHASE_S, IDC_ABOVE_1, IDC_BELOW_1, IDC_ABOVE_CRITICAL_1,
                        IDC_BELOW_WARNING_1})
            EXPECT_FALSE(d.isEnabled(int(id))) << id;
        d.click(IDC_CANCEL);
    });
}

TEST_F(KindPara, OrbaApplyGivesEveryColumnOfAVoltageRowTheSameLevels)
{
    using namespace orba_para_dialog;
    RecordingPage page(cfgPath);
    CDlgOrbaPara dialog(nullptr, doc, cfgPath);
    dialog.SetNotifyWindow(page.GetSafeHwnd());
    dialogdriver::runModal(dialog, [](dialogdriver::DialogDriver &d) {
        d.click(IDC_INPUT_PHASE_R);
        d.setText(IDC_ABOVE_CRITICAL_1, QStringLiteral("230"));
        d.click(IDC_ABOVE_1);
        d.setText(IDC_BELOW_CRITICAL_6, QStringLiteral("49.5"));
        d.click(IDC_APPLY);
    });
    // Exactly one Apply reached the page.
    ASSERT_EQ(page.applied, 1);
    const auto *record = static_cast<const OrbaColumnParameters *>(page.record);
    EXPECT_EQ(record->enable[OrbaColumnParameters::InputThreeLine], 1);
    // The page was told before the file was written.
    EXPECT_EQ(page.fileWhileHandled, cfgtest::DefaultFile());
    // Only column 31 and frequency column 42 differ from the first run's file: row 1's levels go
    // into 31, and row 6's 49.5 goes into 42's low critical.
    cfgtest::ColumnRow in = defaultRow(COLSET_ORBA, 31), inAfter = in;
    inAfter.highCheck = 1;
    inAfter.highCritical = 230;
    cfgtest::ColumnRow freq = defaultRow(COLSET_ORBA, 42), freqAfter = freq;
    freqAfter.lowCritical = 49.5;
    EXPECT_EQ(readFile(cfgPath), defaultFileWith({{in, inAfter}, {freq, freqAfter}}));
}

// A folder in the file's place: the Apply is told even though a save before
// it had told the same cause, and its levels reach the file once it can be
// written.
TEST_F(KindPara, AnApplyThatCannotSaveIsToldAndItsLevelsKept)
{
    using namespace orba_para_dialog;
    dialogdriver::ScriptedMessageBoxes boxes;
    // A folder with the file's name makes every save fail with "Is a directory".
    ASSERT_TRUE(QFile::remove(cfgPath));
    ASSERT_TRUE(QDir().mkdir(cfgPath));
    EXPECT_FALSE(doc.OnSaveDocument(cfgPath)); // a group switch, say
    const QString told = QStringLiteral("The settings could not be saved to %1: Is a directory.").arg(cfgPath);
    // The failed save showed exactly one box with that text.
    ASSERT_EQ(boxes.texts(), QStringList {told});
    RecordingPage page(cfgPath);
    CDlgOrbaPara dialog(nullptr, doc, cfgPath);
    dialog.SetNotifyWindow(page.GetSafeHwnd());
    dialogdriver::runModal(dialog, [](dialogdriver::DialogDriver &d) {
        d.click(IDC_INPUT_PHASE_R);
        d.setText(IDC_ABOVE_CRITICAL_1, QStringLiteral("230"));
        d.click(IDC_ABOVE_1);
        d.click(IDC_APPLY);
    });
    // The Apply's own failed save shows the same text again, as a second box with the stop icon.
    EXPECT_EQ(boxes.texts(), (QStringList {told, told}));
    EXPECT_EQ(boxes.boxes().last().style & MB_ICONMASK, UINT(MB_ICONSTOP));

    // Once the folder is gone the document saves, and the file holds the Apply's levels, so the
    // document kept them through the failed save.
    ASSERT_TRUE(QDir(cfgPath).removeRecursively());
    ASSERT_TRUE(doc.OnSaveDocument(cfgPath));
    cfgtest::ColumnRow in = defaultRow(COLSET_ORBA, 31), inAfter = in;
    inAfter.highCheck = 1;
    inAfter.highCritical = 230;
    EXPECT_EQ(readFile(cfgPath), defaultFileWith({{in, inAfter}}));
}

TEST_F(KindPara, FennKeepsTheLevelsAndFlipsTheDirection)
{
    using namespace fenn_para_dialog;
    // Column 105 is row 1. It opens with its high check on, so the Above radio is chosen.
    setLevels(COLSET_FENN, 105, 1, 50.0, 40.0, 0, 55.0, 58.0);
    RecordingPage page(cfgPath);
    CDlgFennPara dialog(nullptr, doc, cfgPath);
    dialog.SetNotifyWindow(page.GetSafeHwnd());
    dialogdriver::runModal(dialog, [](dialogdriver::DialogDriver &d) {
        EXPECT_EQ(d.window()->windowTitle(), QStringLiteral("Fenn"));
        EXPECT_TRUE(d.isChecked(IDC_ABOVE_1));
        EXPECT_FALSE(d.isChecked(IDC_BELOW_1));
        EXPECT_TRUE(d.isChecked(IDC_ABOVE_3)); // the default columns are for rising values
        // Row 3 shows the critical of its default column.
        EXPECT_EQ(d.text(IDC_CRITICAL_3), QStringLiteral("5.0"));
        d.screenshot(QStringLiteral("thresh-fenn-parameter"));
        // Flips row 1 to Below.
        d.click(IDC_BELOW_1);
        // A box switches its row at once, and a wrong text does not undo it.
        d.click(IDC_ENABLE_4);
        EXPECT_FALSE(d.isEnabled(IDC_CRITICAL_4));
        // "2.55" has two decimals, so when the focus moves to the critical edit it is put back to
        // 2.0.
        d.setText(IDC_WARNING_3, QStringLiteral("2.55"));
        d.click(IDC_CRITICAL_3);
        EXPECT_EQ(d.text(IDC_WARNING_3), QStringLiteral("2.0"));
        EXPECT_FALSE(d.isChecked(IDC_ENABLE_4));
        EXPECT_TRUE(d.isChecked(IDC_BELOW_1));
        d.click(IDC_ALARM_1);
        d.click(IDC_APPLY);
    });
    ASSERT_EQ(page.applied, 1);
    const auto *record = static_cast<const FennColumnParameters *>(page.record);
    // The value put back, 2.0, is the one the record carries for row 3 below.
    EXPECT_EQ(record->levels[0].direction, 1); // Below
    EXPECT_EQ(record->enable[FennColumnParameters::Current], 0);
    EXPECT_EQ(record->enable[FennColumnParameters::Alarm1], 0); // unticked
    EXPECT_FLOAT_EQ(record->levels[2].warning, 2.0f);
    // The written column keeps 50 and 40 in its high fields with highCheck cleared. Its low fields
    // keep the first run's values, not setLevels' 55 and 58.
    cfgtest::ColumnRow temp = defaultRow(COLSET_FENN, 105), tempAfter = temp;
    tempAfter.highCheck = 0;
    tempAfter.highCritical = 50.0;
    tempAfter.highWarning = 40.0;
    EXPECT_EQ(readFile(cfgPath), defaultFileWith({{temp, tempAfter}}));
}

TEST_F(KindPara, TervalonReadsEachEditOnItsOwnAndOpensTheChosenDirection)
{
    using namespace tervalon_para_dialog;
    // Column 61 is row 2. It opens with neither check on, so the dialog chooses Below and shows
    // the high levels, 90 and 80.
    setLevels(COLSET_TERVALON, 61, 0, 90.0, 80.0, 0, 55.0, 58.0);
    RecordingPage page(cfgPath);
    CDlgTervalonPara dialog(nullptr, doc, cfgPath);
    dialog.SetNotifyWindow(page.GetSafeHwnd());
    dialogdriver::runModal(dialog, [](dialogdriver::DialogDriver &d) {
        EXPECT_EQ(d.window()->windowTitle(), QStringLiteral("Tervalon Parameter"));
        EXPECT_TRUE(d.isChecked(IDC_BELOW_2));
        EXPECT_EQ(d.text(IDC_CRITICAL_2), QStringLiteral("90.0"));
        EXPECT_TRUE(d.isChecked(IDC_ALARM_3));
        d.screenshot(QStringLiteral("thresh-tervalon-parameter"));
        // 100 and 5 are each taken when the focus leaves their edit. The click on row 3's critical
        // edit takes the second one.
        d.setText(IDC_CRITICAL_1, QStringLiteral("100.0"));
        d.setText(IDC_WARNING_1, QStringLiteral("5"));
        d.click(IDC_CRITICAL_3);
        d.click(IDC_ENABLE_3); // Temperature-2 off: its edits and radios at once
        EXPECT_FALSE(d.isEnabled(IDC_CRITICAL_3));
        EXPECT_FALSE(d.isEnabled(IDC_ABOVE_3));
        // Unticks row 3's alarm. The record gives this as sensor 1's AlarmA off, with AlarmB still
        // on.
        d.click(IDC_ALARM_3);
        d.click(IDC_APPLY);
    });
    ASSERT_EQ(page.applied, 1);
    const auto *record = static_cast<const TervalonColumnParameters *>(page.record);
    using T = TervalonColumnParameters;
    EXPECT_FLOAT_EQ(record->sensor[0].temperature.highCritical, 100.0f);
    EXPECT_FLOAT_EQ(record->sensor[0].temperature.highWarning, 5.0f);
    EXPECT_EQ(record->sensor[0].humidity.highCheck, 0);
    EXPECT_EQ(record->sensor[1].enable[T::Temperature], 0);
    EXPECT_EQ(record->sensor[1].enable[T::AlarmA], 0);
    EXPECT_EQ(record->sensor[1].enable[T::AlarmB], 1);
    // Column 51 is row 1, sensor 0's temperature, and it stores the two typed levels.
    cfgtest::ColumnRow temp1 = defaultRow(COLSET_TERVALON, 51), temp1After = temp1;
    temp1After.highCritical = 100.0;
    temp1After.highWarning = 5.0;
    // Column 61 is written with highCheck 0 and the high levels it opened with.
    cfgtest::ColumnRow hum1 = defaultRow(COLSET_TERVALON, 61), hum1After = hum1;
    hum1After.highCheck = 0;
    hum1After.highCritical = 90.0;
    hum1After.highWarning = 80.0;
    EXPECT_EQ(readFile(cfgPath), defaultFileWith({{temp1, temp1After}, {hum1, hum1After}}));
}
