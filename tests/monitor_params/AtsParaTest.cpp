/*
 * Drives the ATS threshold dialog through a DialogDriver script, then checks the dialog's members,
 * the CCfgDocument columns and the saved file. The assertions pair each dialog row with one ATS
 * column type: row 1 with 303, row 2 with 304, row 3 with 305, row 8 with 310 and row 9 with 311.
 * m_fAbove and m_fBelow are indexed by row, then by critical at 0 and warning at 1. An edit is
 * checked when the focus leaves it, but a number over 999.0 is clamped as soon as it is set. Only
 * Apply writes the document, tells the notify window and saves the file, in that order; Cancel and
 * Enter leave the document and the file as they were.
 */
#include "ParamsFixture.h"
#include "monitor/core/QuorlaneIds.h"
#include "monitor/params/DlgATSPara.h"
#include "tests/support/DialogDriver.h"

#include <QApplication>
#include <QStyleHints>
#include <QLineEdit>
#include <QTest>

using namespace ats_para_dialog;
using namespace paramstest;

namespace {

// Adds nothing to ParamsTest; it only names the group.
class AtsPara : public ParamsTest
{
};

} // namespace

TEST_F(AtsPara, OpensWithTheDocumentsLevelsAndMissingRowsOff)
{
    // The arguments after the column type are the high check, critical and warning, then the low
    // check, critical and warning. Column 305 is row 3.
    setLevels(COLSET_ATS, 305, 1, 230.5, 220.0, 1, 190.0, 195.5);
    // Without column 311, row 9 (Temperature) has no column to open from.
    removeColumn(COLSET_ATS, 311);
    CDlgATSPara dialog(nullptr, doc, cfgPath);
    dialogdriver::runModal(dialog, [](dialogdriver::DialogDriver &d) {
        EXPECT_EQ(d.window()->windowTitle(), QStringLiteral("ATS Parameter"));
        EXPECT_EQ(d.text(IDC_ENABLE_3), QStringLiteral("Source B Voltage"));
        EXPECT_EQ(d.text(IDC_ABOVE_CRITICAL_LABEL_1), QStringLiteral("Critical"));
        EXPECT_TRUE(d.isChecked(IDC_ENABLE_3));
        EXPECT_TRUE(d.isChecked(IDC_ABOVE_3));
        EXPECT_TRUE(d.isChecked(IDC_BELOW_3));
        EXPECT_EQ(d.text(IDC_ABOVE_CRITICAL_3), QStringLiteral("230.5"));
        EXPECT_EQ(d.text(IDC_ABOVE_WARNING_3), QStringLiteral("220.0"));
        EXPECT_EQ(d.text(IDC_BELOW_CRITICAL_3), QStringLiteral("190.0"));
        EXPECT_EQ(d.text(IDC_BELOW_WARNING_3), QStringLiteral("195.5"));
        // Temperature has no column: off, with the defaults, its controls disabled.
        EXPECT_FALSE(d.isChecked(IDC_ENABLE_9));
        EXPECT_EQ(d.text(IDC_ABOVE_CRITICAL_9), QStringLiteral("45.0"));
        EXPECT_EQ(d.text(IDC_BELOW_CRITICAL_9), QStringLiteral("38.0"));
        EXPECT_FALSE(d.isEnabled(IDC_ABOVE_WARNING_9));
        EXPECT_FALSE(d.isEnabled(IDC_BELOW_9));
        EXPECT_TRUE(d.isEnabled(IDC_ENABLE_9));
        d.screenshot(QStringLiteral("thresh-ats-parameter"));
        // Switching the row on shows its controls at once.
        d.click(IDC_ENABLE_9);
        EXPECT_TRUE(d.isEnabled(IDC_ABOVE_WARNING_9));
        d.click(IDC_CANCEL);
    });
    // The members keep what the script did even though Cancel ended the dialog: row 9 was switched
    // on, and row 3's above check came from the document.
    EXPECT_EQ(dialog.m_Row[8].bEnable, 1);
    EXPECT_EQ(dialog.m_Row[2].bAbove, 1);
    EXPECT_FLOAT_EQ(dialog.m_fBelow[2][1], 195.5f);
}

TEST_F(AtsPara, WrongTextGoesBackOnFocusLossAndBigValuesAreClamped)
{
    CDlgATSPara dialog(nullptr, doc, cfgPath);
    dialogdriver::runModal(dialog, [&](dialogdriver::DialogDriver &d) {
        d.setText(IDC_ABOVE_CRITICAL_1, QStringLiteral("210"));
        d.setText(IDC_ABOVE_WARNING_1, QStringLiteral("12."));
        d.click(IDC_BELOW_CRITICAL_1); // the focus leaves: "12." breaks the rule
        // The rejected text goes back to the last value taken, 198.0, which is column 303's above
        // warning in the document.
        EXPECT_EQ(d.text(IDC_ABOVE_WARNING_1), QStringLiteral("198.0"));
        EXPECT_EQ(d.text(IDC_ABOVE_CRITICAL_1), QStringLiteral("210.0")); // read at the valid loss before
        // "1.25" is put back just as "12." was, while ".5" below is taken as 0.5, so the check
        // goes by the form of the text, not by the size of the number.
        d.setText(IDC_BELOW_CRITICAL_1, QStringLiteral("1.25"));
        d.click(IDC_BELOW_WARNING_1);
        EXPECT_EQ(d.text(IDC_BELOW_CRITICAL_1), QStringLiteral("198.0"));
        d.setText(IDC_BELOW_WARNING_1, QStringLiteral(".5"));
        d.click(IDC_ABOVE_CRITICAL_2);
        EXPECT_EQ(d.text(IDC_BELOW_WARNING_1), QStringLiteral(".5"));
        EXPECT_FLOAT_EQ(dialog.m_fBelow[0][1], 0.5f);
        // 1234 is clamped to 999.0 as soon as it is set, with no focus loss, and the clamped text
        // is left selected.
        d.setText(IDC_ABOVE_CRITICAL_2, QStringLiteral("1234"));
        EXPECT_EQ(d.text(IDC_ABOVE_CRITICAL_2), QStringLiteral("999.0"));
        // The control is either a composite holding a QLineEdit or a QLineEdit itself, so both are
        // tried.
        auto *edit = qobject_cast<QLineEdit *>(d.control(IDC_ABOVE_CRITICAL_2)->findChild<QLineEdit *>());
        if (!edit)
            edit = qobject_cast<QLineEdit *>(d.control(IDC_ABOVE_CRITICAL_2));
        ASSERT_TRUE(edit);
        EXPECT_EQ(edit->selectedText(), QStringLiteral("999.0"));
        // A text equal to the maximum stays as typed.
        d.setText(IDC_ABOVE_WARNING_2, QStringLiteral("999.0"));
        EXPECT_EQ(d.text(IDC_ABOVE_WARNING_2), QStringLiteral("999.0"));
        d.setText(IDC_ABOVE_CRITICAL_3, QString()); // empty counts as 0.0
        d.click(IDC_CANCEL);
    });
    // Cancel leaves the taken values in the members: 210 as typed, 198.0 put back and 999.0
    // clamped.
    EXPECT_FLOAT_EQ(dialog.m_fAbove[0][0], 210.0f);
    EXPECT_FLOAT_EQ(dialog.m_fAbove[0][1], 198.0f);
    EXPECT_FLOAT_EQ(dialog.m_fAbove[1][0], 999.0f);
    // Cancel stores nothing.
    EXPECT_EQ(readFile(cfgPath), cfgtest::DefaultFile());
    // The document also keeps its 198.0.
    EXPECT_DOUBLE_EQ(doc.GetColumn(303, COLSET_ATS)->m_dAboveWarning, 198.0);
}

// A person who types a number that is too large gets the largest allowed:
// the keys typed after the clamp leave it, while a new number can be typed
// once the person has cleared it.
TEST_F(AtsPara, TypingPastTheMaximumLeavesTheMaximum)
{
    CDlgATSPara dialog(nullptr, doc, cfgPath);
    const INT_PTR result = dialogdriver::runModal(dialog, [](dialogdriver::DialogDriver &d) {
        d.setText(IDC_ABOVE_CRITICAL_2, QStringLiteral("99999"));
        EXPECT_EQ(d.text(IDC_ABOVE_CRITICAL_2), QStringLiteral("999.0"));
        d.setText(IDC_ABOVE_WARNING_2, QStringLiteral("1234.5"));
        EXPECT_EQ(d.text(IDC_ABOVE_WARNING_2), QStringLiteral("999.0"));
        QWidget *warning = d.control(IDC_ABOVE_WARNING_2)->findChild<QLineEdit *>();
        ASSERT_TRUE(warning);
        // The clamped text is selected, so one Backspace clears all of it and "55" starts a new
        // number.
        QTest::keyClick(warning, Qt::Key_Backspace);
        QTest::keyClicks(warning, QStringLiteral("55"));
        EXPECT_EQ(d.text(IDC_ABOVE_WARNING_2), QStringLiteral("55"));
        d.click(IDC_APPLY);
    });
    EXPECT_EQ(result, IDOK);
    // Column 304 is row 2. It stores both the clamped critical and the typed warning.
    EXPECT_DOUBLE_EQ(doc.GetColumn(304, COLSET_ATS)->m_dAboveCritical, 999.0);
    EXPECT_DOUBLE_EQ(doc.GetColumn(304, COLSET_ATS)->m_dAboveWarning, 55.0);
}

// The clamped maximum stands selected: after a pause, a number typed over it
// replaces it at once, whether the person's own typing or the file's level
// was clamped.
TEST_F(AtsPara, ANumberTypedOverTheClampedMaximumReplacesIt)
{
    // Column 310 is row 8. Its 1500.0 above critical is over the maximum, so the row opens already
    // clamped.
    setLevels(COLSET_ATS, 310, 1, 1500.0, 60.0, 0, 60.0, 80.0);
    CDlgATSPara dialog(nullptr, doc, cfgPath);
    const INT_PTR result = dialogdriver::runModal(dialog, [](dialogdriver::DialogDriver &d) {
        // Waiting past the style's keyboard input interval lets the next keys count as a new entry
        // instead of more of the earlier typing.
        const int pause = QGuiApplication::styleHints()->keyboardInputInterval() + 200;
        auto *opened = d.control(IDC_ABOVE_CRITICAL_8)->findChild<QLineEdit *>();
        ASSERT_TRUE(opened);
        EXPECT_EQ(opened->selectedText(), QStringLiteral("999.0"));
        QTest::qWait(pause);
        // The clamped edit has the focus when the dialog opens, so keys sent to the focus widget
        // land in it.
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("42"));
        EXPECT_EQ(d.text(IDC_ABOVE_CRITICAL_8), QStringLiteral("42"));

        d.setText(IDC_ABOVE_CRITICAL_2, QStringLiteral("1234"));
        ASSERT_EQ(d.text(IDC_ABOVE_CRITICAL_2), QStringLiteral("999.0"));
        QTest::qWait(pause);
        // After the clamp, row 2's critical edit holds the focus, so these keys replace its
        // selected 999.0.
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("250"));
        EXPECT_EQ(d.text(IDC_ABOVE_CRITICAL_2), QStringLiteral("250"));
        d.screenshot(QStringLiteral("thresh-ats-typed-over-maximum"));
        d.click(IDC_APPLY);
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_DOUBLE_EQ(doc.GetColumn(310, COLSET_ATS)->m_dAboveCritical, 42.0);
    EXPECT_DOUBLE_EQ(doc.GetColumn(304, COLSET_ATS)->m_dAboveCritical, 250.0);
}

TEST_F(AtsPara, ApplyWritesTheColumnsTellsThePageThenSaves)
{
    // RecordingPage acts as the notify window. It counts applies, keeps the record pointer and
    // lParam, and reads the file while the message is handled.
    RecordingPage page(cfgPath);
    page.onApplied = [&](const void *record) {
        // The document already holds the levels when the page is told.
        EXPECT_DOUBLE_EQ(doc.GetColumn(303, COLSET_ATS)->m_dAboveCritical, 230.5);
        // The record is the dialog's ATS parameters: levels[0] is row 1 and enable[8] is row 9.
        const auto *ats = static_cast<const AtsColumnParameters *>(record);
        EXPECT_EQ(ats->levels[0].highCheck, 1);
        EXPECT_FLOAT_EQ(ats->levels[0].highCritical, 230.5f);
        EXPECT_EQ(ats->enable[8], 0);
    };
    CDlgATSPara dialog(nullptr, doc, cfgPath);
    dialog.SetNotifyWindow(page.GetSafeHwnd());
    const INT_PTR result = dialogdriver::runModal(dialog, [](dialogdriver::DialogDriver &d) {
        // This click switches row 1's above check on, which gives the highCheck of 1 below.
        d.click(IDC_ABOVE_1);
        d.setText(IDC_ABOVE_CRITICAL_1, QStringLiteral("230.5"));
        d.setText(IDC_BELOW_WARNING_1, QStringLiteral("7"));
        d.click(IDC_ENABLE_9); // off: the list would remove it; its column still takes the levels
        EXPECT_FALSE(d.isEnabled(IDC_ABOVE_CRITICAL_9));
        d.click(IDC_APPLY);
    });
    EXPECT_EQ(result, IDOK);
    ASSERT_EQ(page.applied, 1);
    // The page gets the address of the dialog's own Parameters() object.
    EXPECT_EQ(page.record, static_cast<const void *>(&dialog.Parameters()));
    EXPECT_EQ(page.lastLParam, 0);
    EXPECT_EQ(page.fileWhileHandled, cfgtest::DefaultFile()); // saved after the page was told

    // The file: the first run's, with column 303's record carrying the new levels.
    cfgtest::ColumnRow before = defaultRow(COLSET_ATS, 303);
    // Only column 303's record differs, so switching row 9 off leaves every other column record of
    // the file as it was.
    cfgtest::ColumnRow after = before;
    after.highCheck = 1;
    after.highCritical = 230.5;
    after.lowWarning = 7.0;
    QByteArray expected = cfgtest::DefaultFile();
    // indexOf finds the first copy of the default record. The assert makes sure it exists before
    // it is replaced.
    const qsizetype at = expected.indexOf(columnBytes(before));
    ASSERT_GE(at, 0);
    expected.replace(at, columnBytes(before).size(), columnBytes(after));
    EXPECT_EQ(readFile(cfgPath), expected);
}

TEST_F(AtsPara, ALevelAboveTheMaximumInTheFileOpensClampedAndIsStoredSo)
{
    setLevels(COLSET_ATS, 310, 1, 1500.0, 60.0, 0, 60.0, 80.0);
    CDlgATSPara dialog(nullptr, doc, cfgPath);
    dialogdriver::runModal(dialog, [](dialogdriver::DialogDriver &d) {
        EXPECT_EQ(d.text(IDC_ABOVE_CRITICAL_8), QStringLiteral("999.0"));
        d.click(IDC_APPLY);
    });
    // The clamp reaches the document, not only the edit.
    EXPECT_DOUBLE_EQ(doc.GetColumn(310, COLSET_ATS)->m_dAboveCritical, 999.0);
}

// Apply reached without the focus leaving a wrong text (the button's own
// command, as a keyboard would give it): the text is not stored.
TEST_F(AtsPara, ApplyNeverStoresATextThatBreaksTheRule)
{
    RecordingPage page(cfgPath);
    CDlgATSPara dialog(nullptr, doc, cfgPath);
    dialog.SetNotifyWindow(page.GetSafeHwnd());
    dialogdriver::runModal(dialog, [&](dialogdriver::DialogDriver &d) {
        d.setText(IDC_ABOVE_CRITICAL_2, QStringLiteral("61"));
        d.setText(IDC_ABOVE_WARNING_2, QStringLiteral("1.25"));
        // SendMessage runs the command at once while the focus is still in row 2's warning edit,
        // so no focus loss has checked "1.25".
        dialog.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_APPLY, 0), 0);
    });
    ASSERT_EQ(page.applied, 1);
    const CColumnData *column = doc.GetColumn(304, COLSET_ATS);
    // 55.0 is the value column 304 had before the dialog opened, and the member keeps it too.
    EXPECT_DOUBLE_EQ(column->m_dAboveWarning, 55.0);
    EXPECT_FLOAT_EQ(dialog.m_fAbove[1][1], 55.0f);
}

TEST_F(AtsPara, EnterEndsWithoutStoringSendingOrSaving)
{
    RecordingPage page(cfgPath);
    CDlgATSPara dialog(nullptr, doc, cfgPath);
    dialog.SetNotifyWindow(page.GetSafeHwnd());
    const INT_PTR result = dialogdriver::runModal(dialog, [](dialogdriver::DialogDriver &d) {
        d.setText(IDC_ABOVE_CRITICAL_1, QStringLiteral("230"));
        // Return in an edit triggers the dialog's default action, which ends it with IDOK.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(page.applied, 0);
    // 204.0 is column 303's above critical in the first run's document.
    EXPECT_DOUBLE_EQ(doc.GetColumn(303, COLSET_ATS)->m_dAboveCritical, 204.0);
    EXPECT_EQ(readFile(cfgPath), cfgtest::DefaultFile());
}
