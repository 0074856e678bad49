/*
 * Checks the Edit, ComboBox and ListBox wrappers by typing through QTest and by calling their
 * methods. Limits and character filters act on typing, while program calls set text as given. The
 * change and selection signals show which actions get reported. Searches take a start index and
 * begin after it, and sorted styles order items without regard to case.
 */
#include "platform/framework/ComboBox.h"
#include "platform/framework/Edit.h"
#include "platform/framework/ListBox.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

TEST(Edit, LimitStopsTypingButNotTheProgram)
{
    CEdit edit(nullptr, ES_AUTOHSCROLL);
    edit.show();
    // The limit of 5 stops the typing at abcde.
    edit.LimitText(5);
    QTest::keyClicks(edit.lineEdit(), "abcdefg");
    EXPECT_EQ(edit.GetWindowText(), "abcde");

    edit.SetWindowText("a longer text"); // not cut, as on Windows
    EXPECT_EQ(edit.GetWindowText(), "a longer text");
    QTest::keyClick(edit.lineEdit(), Qt::Key_End);
    QTest::keyClick(edit.lineEdit(), Qt::Key_Backspace); // shrinking is allowed
    EXPECT_EQ(edit.GetWindowText(), "a longer tex");
    // Once the text is longer than the limit, new characters are refused while deleting still
    // works.
    QTest::keyClicks(edit.lineEdit(), "x");
    EXPECT_EQ(edit.GetWindowText(), "a longer tex");
}

TEST(Edit, NumberOnlyAndMultiLine)
{
    CEdit number(nullptr, ES_NUMBER | ES_AUTOHSCROLL);
    number.show();
    // ES_NUMBER drops every non-digit, including the point and the minus sign.
    QTest::keyClicks(number.lineEdit(), "1a2.3-");
    EXPECT_EQ(number.GetWindowText(), "123");

    CEdit lines(nullptr, ES_MULTILINE | ES_NUMBER);
    lines.show();
    lines.LimitText(4);
    // In multi-line mode the text goes through textEdit. The x is dropped, and the limit of 4
    // stops the typing at 9876.
    QTest::keyClicks(lines.textEdit(), "9x87654");
    EXPECT_EQ(lines.GetWindowText(), "9876");
    lines.SetWindowText("first\nsecond");
    EXPECT_EQ(lines.GetLineCount(), 2);
    EXPECT_EQ(lines.GetLine(1), "second");
}

TEST(Edit, StylesAndChangeNotification)
{
    CEdit edit(nullptr, ES_PASSWORD | ES_READONLY);
    EXPECT_EQ(edit.lineEdit()->echoMode(), QLineEdit::Password);
    EXPECT_TRUE(edit.lineEdit()->isReadOnly());
    // A null password character turns the echo back to normal.
    edit.SetPasswordChar(QChar());
    edit.SetReadOnly(FALSE);
    EXPECT_EQ(edit.lineEdit()->echoMode(), QLineEdit::Normal);
    EXPECT_FALSE(edit.IsReadOnly());

    QSignalSpy changes(&edit, &CEdit::changed);
    edit.SetWindowText("999.0");  // the program's own change counts
    edit.SetWindowText("999.0");
    edit.show();
    QTest::keyClicks(edit.lineEdit(), "1");
    // Both identical SetWindowText calls and the one keystroke each emit changed, three in all.
    EXPECT_EQ(changes.size(), 3);
}

TEST(ComboBox, FindAndSelectSearchAfterTheStartAndWrap)
{
    CComboBox combo(nullptr, CBS_DROPDOWNLIST | CBS_SORT);
    combo.AddString("192.0.2.10");
    combo.AddString("192.0.2.1");
    combo.AddString("ALL");
    EXPECT_EQ(combo.GetLBText(0), "192.0.2.1");
    EXPECT_EQ(combo.GetCurSel(), CB_ERR); // adding selects nothing

    // Exact search ignores case but needs the whole text, so a prefix finds nothing.
    EXPECT_EQ(combo.FindStringExact(-1, "all"), 2); // case does not count
    EXPECT_EQ(combo.FindStringExact(-1, "192.0.2"), CB_ERR);
    // The search starts after the given index, so entry 0 is reached only after wrapping past the
    // end.
    EXPECT_EQ(combo.FindStringExact(0, "192.0.2.1"), 0); // wraps to the start
    // A prefix search from after entry 0 finds the longer address first.
    EXPECT_EQ(combo.SelectString(0, "192.0.2.1"), 1);
    EXPECT_EQ(combo.GetWindowText(), "192.0.2.10");
    EXPECT_EQ(combo.FindString(-1, "19"), 0);
    // A failed SelectString keeps the earlier selection, index 1.
    EXPECT_EQ(combo.SelectString(-1, "none"), CB_ERR);
    EXPECT_EQ(combo.GetCurSel(), 1);
}

TEST(ComboBox, ItemsDataAndSelection)
{
    CComboBox combo(nullptr, CBS_DROPDOWNLIST);
    QSignalSpy user(&combo, &CComboBox::selChange);
    for (const char *s : {"Critical", "Warning", "Information"})
        combo.AddString(s);
    // An index of -1 appends, here at index 3, while an index past the end fails.
    EXPECT_EQ(combo.InsertString(-1, "ALL"), 3);
    EXPECT_EQ(combo.InsertString(9, "x"), CB_ERR);
    combo.SetItemData(1, 4);
    EXPECT_EQ(combo.GetItemData(1), 4u);
    EXPECT_EQ(combo.SetCurSel(3), 3);
    // Selecting -1 clears the selection and the shown text, and returns CB_ERR.
    EXPECT_EQ(combo.SetCurSel(-1), CB_ERR);
    EXPECT_EQ(combo.GetWindowText(), "");
    combo.SetCurSel(1);
    // DeleteString returns the remaining count. Deleting an item below the selection moves the
    // selection down by one.
    EXPECT_EQ(combo.DeleteString(0), 3);
    EXPECT_EQ(combo.GetCurSel(), 0); // still "Warning"
    EXPECT_EQ(combo.DeleteString(0), 2);
    EXPECT_EQ(combo.GetCurSel(), CB_ERR); // the selected item went
    EXPECT_EQ(combo.DeleteString(5), CB_ERR);
    EXPECT_EQ(user.size(), 0); // only the user's choices are reported

    combo.show();
    combo.setFocus();
    // A key press on the focused combo counts as a user choice and emits selChange.
    QTest::keyClick(&combo, Qt::Key_Down);
    EXPECT_EQ(user.size(), 1);
}

TEST(ComboBox, EditableKeepsItsText)
{
    CComboBox combo(nullptr, CBS_DROPDOWN);
    combo.AddString("public");
    // A text not in the list stays in the editable field, and the limit of 3 applies to typing.
    combo.SetWindowText("private");
    EXPECT_EQ(combo.GetWindowText(), "private");
    combo.LimitText(3);
    combo.show();
    combo.lineEdit()->clear();
    QTest::keyClicks(combo.lineEdit(), "abcdef");
    EXPECT_EQ(combo.GetWindowText(), "abc");
    combo.ResetContent();
    EXPECT_EQ(combo.GetCount(), 0);
}

TEST(ListBox, SortedFindAndMultipleSelection)
{
    // Sorting ignores case, so A comes first, and exact search finds c from C.
    CListBox single(nullptr, LBS_NOTIFY | LBS_SORT);
    single.AddString("b");
    single.AddString("A");
    single.AddString("c");
    EXPECT_EQ(single.GetText(0), "A");
    EXPECT_EQ(single.FindStringExact(-1, "C"), 2);
    // SelectString searches after index 0 and selects b at 1.
    EXPECT_EQ(single.SelectString(0, "b"), 1);
    EXPECT_EQ(single.GetCurSel(), 1);
    single.SetItemData(2, 77);
    EXPECT_EQ(single.GetItemData(2), 77u);
    // A single-selection list box answers GetSelCount with LB_ERR.
    EXPECT_EQ(single.GetSelCount(), LB_ERR);

    CListBox multi(nullptr, LBS_EXTENDEDSEL);
    for (const char *s : {"x", "y", "z"})
        multi.AddString(s);
    multi.SetSel(0);
    multi.SetSel(2);
    int items[3] = {};
    // GetSelItems fills in the selected indices in order and returns how many there are, here 0
    // and 2.
    ASSERT_EQ(multi.GetSelItems(3, items), 2);
    EXPECT_EQ(items[0], 0);
    EXPECT_EQ(items[1], 2);
    // Index -1 applies the change to every item, so all selections are cleared.
    multi.SetSel(-1, FALSE);
    EXPECT_EQ(multi.GetSelCount(), 0);
}
