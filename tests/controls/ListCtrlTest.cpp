/*
 * Exercises a list control that offers a Windows list-view style API over Qt views, driving it by
 * direct calls and by simulated mouse and keyboard input. Each test checks the resulting item
 * order, text, data, selection state and notification signals. A fixture builds a shown report
 * list of five items, and its helpers read back names, selected rows and item centres so that
 * results compare as plain lists. Lambdas connected to signals before each action record every
 * notification, so the order and count of notifications are checked as well as the final state.
 * The icon, owner-drawn, column and callback-text cases build their own lists.
 */
#include "platform/framework/Edit.h"
#include "platform/framework/ImageList.h"
#include "platform/framework/ListCtrl.h"

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QListView>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Makes a square pixmap of one colour, used as an icon image for the image list.
QPixmap solid(QColor colour, int size)
{
    QPixmap p(size, size);
    p.fill(colour);
    return p;
}

// A report list shown on screen, with items "a".."e" carrying data 50..10.
class ReportList : public ::testing::Test
{
protected:
    // Item i gets data 50 - 10*i, so data falls as the letters rise and a sort by data reverses
    // the alphabetical order. Column 1 holds 10.0.0.i, which shows whether sub-items move with
    // their item.
    void SetUp() override
    {
        list.resize(400, 300);
        list.InsertColumn(0, "Name", LVCFMT_LEFT, 120);
        list.InsertColumn(1, "IP Address", LVCFMT_LEFT, 120);
        for (int i = 0; i < 5; ++i) {
            // Later calls address the row that InsertItem returns.
            const int row = list.InsertItem(i, QString(QChar('a' + i)));
            list.SetItemData(row, DWORD_PTR(50 - 10 * i));
            list.SetItemText(row, 1, QString("10.0.0.%1").arg(i));
        }
        list.show();
        // The ASSERT stops the case if the window never shows, since item rectangles, hit tests
        // and clicks all need a laid-out view.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    }
    // Column 0 text of every row, from top to bottom.
    QStringList names() const
    {
        QStringList out;
        for (int i = 0; i < list.GetItemCount(); ++i)
            out << list.GetItemText(i, 0);
        return out;
    }
    // GetNextSelectedItem returns the current selected row and advances pos, which becomes null
    // after the last one and ends the loop.
    QList<int> selected() const
    {
        QList<int> out;
        POSITION pos = list.GetFirstSelectedItemPosition();
        while (pos)
            out << list.GetNextSelectedItem(pos);
        return out;
    }
    // Centre of one part of an item (the label by default) in list coordinates; the mouse cases
    // map it into the viewport.
    QPoint centreOf(int item, UINT code = LVIR_LABEL) const
    {
        QRect r;
        list.GetItemRect(item, &r, code);
        return r.center();
    }

    // Report view that always shows the selection and allows label editing, built with no parent.
    CListCtrl list{nullptr, LVS_REPORT | LVS_SHOWSELALWAYS | LVS_EDITLABELS};
};

// Comparison callback giving -1, 0 or 1 from the two data values, with the sign flipped unless
// direction is 1. With data 50..10 on a..e, direction 1 yields e, d, c, b, a and any other
// direction yields a..e.
int byData(LPARAM a, LPARAM b, LPARAM direction)
{
    const int order = a < b ? -1 : a > b ? 1 : 0;
    return direction == 1 ? order : -order;
}

// Calls every pair equal, to show that a sort keeps the existing order of equal items.
int allEqual(LPARAM, LPARAM, LPARAM) { return 0; }

// Answers at random; a sort must survive it.
int erratic(LPARAM a, LPARAM b, LPARAM) { return int((a * 7 + b * 13) % 3) - 1; }

} // namespace

TEST_F(ReportList, SortItemsOrdersByCallbackAndKeepsSelectionWithItsItems)
{
    list.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED); // "b", data 40
    ASSERT_TRUE(list.SortItems(byData, 1));
    EXPECT_EQ(names(), QStringList({"e", "d", "c", "b", "a"}));
    EXPECT_EQ(selected(), QList<int>({3}));
    EXPECT_EQ(list.GetItemText(3, 1), "10.0.0.1"); // sub-items travel with the item

    // Direction 2 negates the comparison, so higher data comes first: a (50) through e (10).
    ASSERT_TRUE(list.SortItems(byData, 2));
    EXPECT_EQ(names(), QStringList({"a", "b", "c", "d", "e"}));

    // Equal items keep their order; a nonsensical callback leaves the same items.
    list.SortItems(allEqual, 0);
    EXPECT_EQ(names(), QStringList({"a", "b", "c", "d", "e"}));
    // erratic is not a consistent order. For data 10 and 20 it computes (70+260)%3 = 0, giving -1,
    // and for 20 and 10 it computes (140+130)%3 = 0, giving -1 again. So only the set of names is
    // compared, after sorting them.
    list.SortItems(erratic, 0);
    QStringList after = names();
    after.sort();
    EXPECT_EQ(after, QStringList({"a", "b", "c", "d", "e"}));
}

// Covers FindItem by data and by string, sub-item text stored past the column count, and how
// inserting and deleting a column shifts cells.
TEST_F(ReportList, ItemDataFindAndSubItems)
{
    LVFINDINFO find;
    find.flags = LVFI_PARAM;
    find.lParam = 30;
    // Data 30 belongs to "c" at row 2.
    EXPECT_EQ(list.FindItem(find), 2);
    EXPECT_EQ(list.FindItem(find, 2), -1); // searches after the start only
    find.flags |= LVFI_WRAP;
    // With LVFI_WRAP, a search that starts after row 2 comes round to row 2 itself.
    EXPECT_EQ(list.FindItem(find, 2), 2);
    find.flags = LVFI_STRING;
    find.psz = "D";
    // "D" finds "d" at row 3.
    EXPECT_EQ(list.FindItem(find), 3);

    // Sub-items beyond the columns are kept but never shown.
    EXPECT_TRUE(list.SetItemText(0, 7, "AuthPriv"));
    EXPECT_EQ(list.GetItemText(0, 7), "AuthPriv");
    // Row 9 does not exist among five rows, so setting its text fails and its data reads as 0.
    EXPECT_FALSE(list.SetItemText(9, 0, "x"));
    EXPECT_EQ(list.GetItemData(9), 0u);

    // A column inserted in the middle takes its cells with it.
    list.InsertColumn(1, "Firmware", LVCFMT_LEFT, 80);
    // After the insert at column 1, the old column 1 becomes column 2 and the new column is empty.
    EXPECT_EQ(list.GetItemText(2, 1), "");
    EXPECT_EQ(list.GetItemText(2, 2), "10.0.0.2");
    list.DeleteColumn(1);
    // Deleting the column moves the IP text back to column 1.
    EXPECT_EQ(list.GetItemText(2, 1), "10.0.0.2");

    list.DeleteItem(0);
    EXPECT_EQ(list.GetItemCount(), 4);
    // Deleting row 0 shifts the rows up, so "b" with data 40 is now row 0.
    EXPECT_EQ(list.GetItemData(0), 40u);
    list.DeleteAllItems();
    EXPECT_EQ(list.GetItemCount(), 0);
    // An empty list has no selection, so the iterator starts null.
    EXPECT_EQ(list.GetFirstSelectedItemPosition(), nullptr);
}

// Checks the selection helpers and the fields of itemChanged for state changes made by calls.
TEST_F(ReportList, SelectionIterationAndStateNotifications)
{
    QList<ListViewNotify> changes;
    QObject::connect(&list, &CListCtrl::itemChanged, [&](const ListViewNotify &n) {
        if (n.uNewState & LVIS_SELECTED) // the view may focus an item of its own
            changes << n;
    });

    list.SetItemState(3, LVIS_SELECTED, LVIS_SELECTED);
    // Focusing row 1 along with selecting it makes row 1 the focused item. Its notification
    // carries item data 40 as lParam.
    list.SetItemState(1, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    EXPECT_EQ(selected(), QList<int>({1, 3}));
    EXPECT_EQ(list.GetSelectedCount(), 2u);
    EXPECT_EQ(list.GetNextItem(-1, LVNI_FOCUSED), 1);
    // Only notifications that gain LVIS_SELECTED are kept, so two are expected: row 3, then row 1,
    // in call order.
    ASSERT_EQ(changes.size(), 2);
    EXPECT_EQ(changes[0].iItem, 3);
    EXPECT_EQ(changes[0].uOldState, 0u);
    EXPECT_EQ(changes[0].uNewState, LVIS_SELECTED);
    EXPECT_EQ(changes[1].iItem, 1);
    EXPECT_EQ(changes[1].uNewState, LVIS_SELECTED | LVIS_FOCUSED);
    EXPECT_EQ(changes[1].lParam, 40);

    // Select all with every state bit in the mask: the focus goes too.
    changes.clear();
    // Item -1 addresses every item. The state carries only LVIS_SELECTED under a mask that also
    // covers LVIS_FOCUSED.
    list.SetItemState(-1, LVIS_SELECTED, 0xFFFF);
    EXPECT_EQ(selected(), QList<int>({0, 1, 2, 3, 4}));
    // No row keeps the focus, so the search for a focused item gives -1.
    EXPECT_EQ(list.GetNextItem(-1, LVNI_FOCUSED), -1);

    // A state of 0 under the LVIS_SELECTED mask clears only the selection bit, on every item.
    list.SetItemState(-1, 0, LVIS_SELECTED);
    EXPECT_EQ(list.GetSelectedCount(), 0u);

    // A single-selection list keeps one.
    list.ModifyStyle(0, LVS_SINGLESEL);
    list.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    list.SetItemState(4, LVIS_SELECTED, LVIS_SELECTED);
    EXPECT_EQ(selected(), QList<int>({4}));
}

// A click and a shift-click build the range 0..4, then a ctrl-click drops the middle row. The
// recorder is connected only after the range exists, so only the toggle's notifications count.
TEST_F(ReportList, ARowToggledOutOfARangeAndAHandlerThatSelectsAnotherAreTrackedOnce)
{
    QWidget *viewport = list.currentView()->viewport();
    // centreOf works in list coordinates while the mouse events go to the viewport, so each point
    // is mapped across.
    auto inViewport = [&](int item) { return viewport->mapFrom(&list, centreOf(item)); };
    QTest::mouseClick(viewport, Qt::LeftButton, {}, inViewport(0));
    QTest::mouseClick(viewport, Qt::LeftButton, Qt::ShiftModifier, inViewport(4));
    QList<ListViewNotify> changes;
    QObject::connect(&list, &CListCtrl::itemChanged, [&](const ListViewNotify &n) { changes << n; });
    QTest::mouseClick(viewport, Qt::LeftButton, Qt::ControlModifier, inViewport(2));
    EXPECT_EQ(selected(), QList<int>({0, 1, 3, 4}));
    EXPECT_EQ(list.GetSelectedCount(), 4u);
    // A search from a start row looks after it. Row 2 is no longer selected, so after row 1 comes
    // row 3.
    EXPECT_EQ(list.GetNextItem(1, LVNI_SELECTED), 3);
    EXPECT_EQ(list.GetNextItem(-1, LVNI_FOCUSED), 2);
    // Combined flags need both states on one item, and the focused row 2 is unselected, so nothing
    // matches.
    EXPECT_EQ(list.GetNextItem(-1, LVNI_FOCUSED | LVNI_SELECTED), -1);
    // Row 2 lost its selection and took the focus, row 4 gave the focus up.
    ASSERT_EQ(changes.size(), 2);
    EXPECT_EQ(changes[0].iItem, 2);
    EXPECT_EQ(changes[0].uNewState, UINT(LVIS_FOCUSED));
    EXPECT_EQ(changes[1].iItem, 4);
    EXPECT_EQ(changes[1].uNewState, UINT(LVIS_SELECTED));

    // A handler that selects another item: each item hears of its change once.
    list.SetItemState(-1, 0, LVIS_SELECTED);
    // Qt calls slots in connection order, so this handler runs after the recorder. Selecting row 3
    // inside it calls SetItemState again while the notification for row 1 is still being
    // delivered.
    QObject::connect(&list, &CListCtrl::itemChanged, [&](const ListViewNotify &n) {
        if (n.iItem == 1 && (n.uNewState & LVIS_SELECTED))
            list.SetItemState(3, LVIS_SELECTED, LVIS_SELECTED);
    });
    changes.clear();
    list.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
    EXPECT_EQ(selected(), QList<int>({1, 3}));
    // Two entries are expected: row 1 from the outer call and row 3 from the nested one, each
    // reported once.
    ASSERT_EQ(changes.size(), 2);
    EXPECT_EQ(changes[0].iItem, 1);
    EXPECT_EQ(changes[1].iItem, 3);
    EXPECT_EQ(changes[1].uNewState, UINT(LVIS_SELECTED));
}

// Hit tests in list coordinates on a row's label, on a sub-item cell, on the header strip and on
// the empty area below.
TEST_F(ReportList, HitTestFindsRowsAndNothingOverTheHeader)
{
    UINT flags = 0;
    EXPECT_EQ(list.HitTest(centreOf(2), &flags), 2);
    EXPECT_TRUE(flags & LVHT_ONITEM);
    int sub = -1;
    // Moving 120 pixels, the width of column 0, right of row 4's label centre lands in column 1.
    EXPECT_EQ(list.SubItemHitTest(centreOf(4) + QPoint(120, 0), &sub), 4);
    EXPECT_EQ(sub, 1);
    EXPECT_EQ(list.HitTest(QPoint(0, 0), &flags), -1); // the header
    EXPECT_EQ(flags, LVHT_NOWHERE);
    // The point at y 290 lies below the last of the five rows.
    EXPECT_EQ(list.HitTest(QPoint(50, 290), &flags), -1); // below the rows
}

// Clicks, right clicks and double clicks sent to the viewport are recorded by item index.
TEST_F(ReportList, MouseNotificationsCarryTheItem)
{
    QList<int> clicks, rights, doubles;
    QObject::connect(&list, &CListCtrl::click, [&](const ListViewNotify &n) { clicks << n.iItem; });
    QObject::connect(&list, &CListCtrl::rightClick, [&](const ListViewNotify &n) { rights << n.iItem; });
    QObject::connect(&list, &CListCtrl::dblClick, [&](const ListViewNotify &n) { doubles << n.iItem; });
    QWidget *viewport = list.currentView()->viewport();
    auto inViewport = [&](int item) { return viewport->mapFrom(&list, centreOf(item)); };

    QTest::mouseClick(viewport, Qt::LeftButton, {}, inViewport(1));
    EXPECT_EQ(clicks, QList<int>({1}));
    EXPECT_EQ(selected(), QList<int>({1}));
    // Each item hears once of a click that moves selection and focus.
    QList<ListViewNotify> changes;
    QObject::connect(&list, &CListCtrl::itemChanged, [&](const ListViewNotify &n) { changes << n; });
    // The click on row 2 moves both selection and focus from row 1. The list reports one combined
    // change per row, not separate selection and focus changes.
    QTest::mouseClick(viewport, Qt::LeftButton, {}, inViewport(2));
    ASSERT_EQ(changes.size(), 2);
    EXPECT_EQ(changes[0].iItem, 1);
    EXPECT_EQ(changes[0].uOldState, LVIS_SELECTED | LVIS_FOCUSED);
    EXPECT_EQ(changes[0].uNewState, 0u);
    EXPECT_EQ(changes[1].iItem, 2);
    EXPECT_EQ(changes[1].uNewState, LVIS_SELECTED | LVIS_FOCUSED);
    QTest::mouseClick(viewport, Qt::RightButton, {}, inViewport(3));
    EXPECT_EQ(rights, QList<int>({3}));
    EXPECT_EQ(selected(), QList<int>({3})); // a right click selects, as on Windows
    QTest::mouseDClick(viewport, Qt::LeftButton, {}, inViewport(0));
    EXPECT_EQ(doubles, QList<int>({0}));
    // A point 5 pixels above the bottom edge of the viewport lies below every row, so the click
    // reports item -1.
    QTest::mouseClick(viewport, Qt::LeftButton, {}, QPoint(50, viewport->height() - 5));
    EXPECT_EQ(clicks.last(), -1);
}

// Return commits an edit through endLabelEdit, whose result decides whether the text is applied.
// Escape ends the edit with hasText false, and a beginLabelEdit handler can refuse an edit.
TEST_F(ReportList, LabelEditAcceptRejectAndCancel)
{
    bool accept = true;
    QList<ListLabelEdit> ends;
    QObject::connect(&list, &CListCtrl::endLabelEdit, [&](ListLabelEdit &e) {
        // The editor is still there to be read.
        EXPECT_EQ(list.GetEditControl()->GetWindowText(), e.hasText ? e.text : list.GetEditControl()->GetWindowText());
        ends << e;
        // The list applies the new text only when result is true, as the second edit shows.
        e.result = accept;
    });

    // The editor over row 2 opens prefilled with the item's text.
    CEdit *edit = list.EditLabel(2);
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(list.GetEditControl(), edit);
    EXPECT_EQ(edit->GetWindowText(), "c");
    edit->LimitText(64);
    edit->SetWindowText("Rack 7");
    QTest::keyClick(edit->lineEdit(), Qt::Key_Return);
    ASSERT_EQ(ends.size(), 1);
    EXPECT_TRUE(ends[0].hasText);
    EXPECT_EQ(ends[0].text, "Rack 7");
    EXPECT_EQ(list.GetItemText(2, 0), "Rack 7");
    // Once the edit is committed, no edit control remains.
    EXPECT_EQ(list.GetEditControl(), nullptr);

    accept = false; // the handler applies names itself, or refuses them
    edit = list.EditLabel(2);
    edit->SetWindowText("Refused");
    QTest::keyClick(edit->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(list.GetItemText(2, 0), "Rack 7");

    accept = true;
    edit = list.EditLabel(2);
    edit->SetWindowText("Escaped");
    // Escape cancels the edit even with accept true. The handler still runs, with hasText false.
    QTest::keyClick(edit->lineEdit(), Qt::Key_Escape);
    ASSERT_EQ(ends.size(), 3);
    EXPECT_FALSE(ends[2].hasText);
    EXPECT_EQ(list.GetItemText(2, 0), "Rack 7");

    // A begin handler can refuse the edit.
    QObject::connect(&list, &CListCtrl::beginLabelEdit, [](ListLabelEdit &e) { e.result = e.iItem == 0; });
    EXPECT_EQ(list.EditLabel(0), nullptr);
    // A refused edit raises no endLabelEdit.
    EXPECT_EQ(ends.size(), 3);
    EXPECT_NE(list.EditLabel(1), nullptr);
    // Closes the editor left open on item 1.
    list.CancelEditLabel();
}

namespace {

// Ctrl+A selects every row and the navigation Delete key is reported, as a
// subclass written against the Windows key messages does it.
class NotifyingList : public CListCtrl
{
public:
    using CListCtrl::CListCtrl;
    // Each key-down as a (virtual key, flags) pair, in arrival order.
    QList<QPair<UINT, UINT>> keys;
    // The base handler runs first. The check passes for the Ctrl+A press sent below, which then
    // selects every row under the full mask.
    void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) override
    {
        CListCtrl::OnChar(nChar, nRepCnt, nFlags);
        if (nChar == 1 && nFlags == 30)
            SetItemState(-1, LVIS_SELECTED, 0xFFFF);
    }
    // Records every key-down after the base handler has handled it, so the flags of each key can
    // be read afterwards.
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override
    {
        CListCtrl::OnKeyDown(nChar, nRepCnt, nFlags);
        keys << qMakePair(nChar, nFlags);
    }
};

} // namespace

// Ctrl+A typed into the view reaches OnChar. The Delete key from the main keys and from the keypad
// must each reach OnKeyDown, with different flags.
TEST(ListKeys, KeyMessagesCarryWindowsCodesAndFlags)
{
    NotifyingList list(nullptr, LVS_REPORT);
    list.InsertColumn(0, "Name", LVCFMT_LEFT, 100);
    for (int i = 0; i < 3; ++i)
        list.InsertItem(i, QString::number(i));
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    QWidget *view = list.currentView();

    QTest::keyClick(view, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(list.GetSelectedCount(), 3u);
    QTest::keyClick(view, Qt::Key_Delete);
    QTest::keyClick(view, Qt::Key_Delete, Qt::KeypadModifier);
    QList<QPair<UINT, UINT>> deletes;
    // Other keys, such as A, are recorded as well, so only the VK_DELETE entries are compared.
    for (const auto &key : list.keys)
        if (key.first == VK_DELETE)
            deletes << key;
    ASSERT_EQ(deletes.size(), 2);
    // The navigation Delete and the keypad Delete must give these two distinct flag words, in that
    // order.
    EXPECT_EQ(deletes[0].second, 0x153u);
    EXPECT_EQ(deletes[1].second, 0x53u);
}

// Icon view with a 32-pixel image list. Covers item positions, hit zones for icon and label, drag
// images, and switching to report view with ModifyStyle.
TEST(ListIcons, PositionsHitTestAndViewSwitch)
{
    CImageList large;
    // Starts with room for 0 images, growing by 1, then adds two images at indexes 0 and 1.
    large.Create(32, 32, ILC_COLOR16 | ILC_MASK, 0, 1);
    large.Add(QIcon(solid(Qt::red, 32)));
    large.Add(QIcon(solid(Qt::green, 32)));
    CListCtrl list(nullptr, LVS_ICON | LVS_EDITLABELS);
    list.resize(500, 400);
    list.SetImageList(&large, LVSIL_NORMAL);
    // The third argument is the image index.
    list.InsertItem(0, "Group1", 0);
    list.InsertItem(1, "UPS", 1);
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));

    // The position reads back exactly as it was set.
    ASSERT_TRUE(list.SetItemPosition(1, QPoint(200, 150)));
    QPoint at;
    ASSERT_TRUE(list.GetItemPosition(1, &at));
    EXPECT_EQ(at, QPoint(200, 150));

    QRect icon;
    ASSERT_TRUE(list.GetItemRect(1, &icon, LVIR_ICON));
    UINT flags = 0;
    EXPECT_EQ(list.HitTest(icon.center(), &flags), 1);
    EXPECT_EQ(flags, LVHT_ONITEMICON);
    QRect label;
    list.GetItemRect(1, &label, LVIR_LABEL);
    EXPECT_EQ(list.HitTest(label.center(), &flags), 1);
    EXPECT_EQ(flags, LVHT_ONITEMLABEL);
    // The bottom-right corner is away from both items, so it hits nothing.
    EXPECT_EQ(list.HitTest(QPoint(480, 380), &flags), -1);

    // The caller owns the drag image, and unique_ptr deletes it. Index 5 is beyond the two items
    // and gives null.
    std::unique_ptr<CImageList> drag(list.CreateDragImage(1, &at));
    ASSERT_TRUE(drag);
    EXPECT_EQ(drag->GetImageCount(), 1);
    EXPECT_EQ(list.CreateDragImage(5, &at), nullptr);

    // The report bit switches views; the items stay, with their rows laid
    // out and the selection made among the icons.
    list.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
    // Adding LVS_REPORT swaps the list view for a table view holding the same items. Positions no
    // longer apply there, so SetItemPosition fails.
    list.ModifyStyle(0, LVS_REPORT);
    EXPECT_EQ(list.currentView()->metaObject()->className(), QString("QTableView"));
    EXPECT_EQ(list.GetItemCount(), 2);
    EXPECT_FALSE(list.SetItemPosition(1, QPoint(10, 10)));
    // Returns the row hit at the centre of an item's bounds, or -2 when no rectangle or an empty
    // one comes back, so a row that was never laid out fails the comparison.
    const auto rowHit = [&list](int item) {
        QRect row;
        UINT where = 0;
        return list.GetItemRect(item, &row, LVIR_BOUNDS) && !row.isEmpty() ? list.HitTest(row.center(), &where) : -2;
    };
    EXPECT_EQ(rowHit(1), 1);
    EXPECT_EQ(list.GetItemState(1, LVIS_SELECTED), UINT(LVIS_SELECTED));
    list.ModifyStyle(LVS_REPORT, 0);
    EXPECT_EQ(list.currentView()->metaObject()->className(), QString("QListView"));
    // Inserted while in icon view, so the later switch to report view must lay out this new row
    // too.
    list.InsertItem(2, "PDU", 1);
    list.ModifyStyle(0, LVS_REPORT);
    EXPECT_EQ(rowHit(2), 2);
    EXPECT_EQ(rowHit(0), 0);
}

// A long icon list is laid out a batch at a time, the window answering in
// between; yet every item has its place as soon as one is asked for or set,
// the place a layout in one go gives, and a place set is kept.
TEST(ListIcons, ALongListIsLaidOutInBatchesWithEveryPlaceAtHand)
{
    // Two identical lists of 2500 items. On "asked", positions are read and one is set right after
    // showing. "batched" is left to finish its layout, and the positions of both are then
    // compared.
    CListCtrl batched(nullptr, LVS_ICON);
    CListCtrl asked(nullptr, LVS_ICON);
    QVector<QVector<QString>> texts;
    for (int i = 0; i < 2500; ++i)
        texts.append({QStringLiteral("UPS %1").arg(i)});
    for (CListCtrl *list : {&batched, &asked}) {
        list->resize(500, 400);
        // Each inner vector holds one item's column texts, and the empty second argument gives no
        // item data.
        list->AppendItems(texts, {});
        list->show();
    }
    // Both lists were shown in the loop, but only "asked" is waited on.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&asked));
    QPoint last;
    ASSERT_TRUE(asked.GetItemPosition(2499, &last));
    // The last item must have a real position, not a default QPoint, as soon as it is asked for.
    EXPECT_NE(last, QPoint());
    ASSERT_TRUE(asked.SetItemPosition(2498, QPoint(20, 30)));
    // The batches of the list shown beside it, left to lay out on its own,
    // go through; the window has answered every layout that was pending, and
    // then a while passes: the place set must still be kept.
    auto *batchView = batched.findChild<QListView *>();
    ASSERT_NE(batchView, nullptr);
    // Polls for up to 30 seconds until the QListView has a valid rectangle for the last row,
    // showing that the batched layout reached it.
    EXPECT_TRUE(QTest::qWaitFor([&] {
        return batchView->visualRect(batchView->model()->index(2499, batchView->modelColumn(), batchView->rootIndex())).isValid();
    }, 30000));
    // Lets further events run, so that any late layout pass would have overwritten the place that
    // was set.
    QTest::qWait(100);
    QPoint placed;
    asked.GetItemPosition(2498, &placed);
    EXPECT_EQ(placed, QPoint(20, 30));
    // Rows at both ends and on either side of 1000. Row 2498 is left out because its place was
    // moved.
    for (const int row : {0, 999, 1000, 2499}) {
        QPoint inBatches, inOneGo;
        batched.GetItemPosition(row, &inBatches);
        asked.GetItemPosition(row, &inOneGo);
        EXPECT_EQ(inBatches, inOneGo) << row;
    }
}

// A press, a move of (30, 20) with the left button held, and a release must raise one beginDrag
// for item 0. Its ptAction must be the press point in list coordinates.
TEST(ListIcons, DragStartsAfterTheMouseMovesOnAnItem)
{
    CListCtrl list(nullptr, LVS_ICON);
    list.resize(400, 300);
    list.InsertItem(0, "Device");
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    QList<ListViewNotify> drags;
    QObject::connect(&list, &CListCtrl::beginDrag, [&](const ListViewNotify &n) { drags << n; });
    QRect r;
    list.GetItemRect(0, &r, LVIR_BOUNDS);
    QWidget *viewport = list.currentView()->viewport();
    const QPoint start = viewport->mapFrom(&list, r.center());
    QTest::mousePress(viewport, Qt::LeftButton, {}, start);
    // The move event is built by hand so that its button state shows the left button held.
    QMouseEvent move(QEvent::MouseMove, start + QPoint(30, 20), viewport->mapToGlobal(start + QPoint(30, 20)),
                     Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(viewport, &move);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, start + QPoint(30, 20));
    ASSERT_EQ(drags.size(), 1);
    EXPECT_EQ(drags[0].iItem, 0);
    EXPECT_EQ(drags[0].ptAction, r.center());
}

namespace {

// Records the row and state of each DrawItem call and fills the row rectangle blue when selected,
// white otherwise.
class OwnerDrawnList : public CListCtrl
{
public:
    using CListCtrl::CListCtrl;
    QList<int> rows;
    QList<UINT> states;
    void DrawItem(ListDrawItem &item) override
    {
        rows << item.itemID;
        states << item.itemState;
        item.painter->fillRect(item.rcItem, (item.itemState & ODS_SELECTED) ? QColor(0, 115, 255) : Qt::white);
    }
};

} // namespace

// grab() paints the widget once off screen. Each of the three rows must reach DrawItem exactly
// once, in row order, and only row 1 may carry ODS_SELECTED.
TEST(ListOwnerDraw, EveryVisibleRowIsDrawnByTheOwner)
{
    OwnerDrawnList list(nullptr, LVS_REPORT | LVS_OWNERDRAWFIXED);
    list.resize(300, 200);
    list.InsertColumn(0, "Group", LVCFMT_LEFT, 100);
    list.InsertColumn(1, "Name", LVCFMT_LEFT, 100);
    list.InsertColumn(2, "IP", LVCFMT_LEFT, 100);
    for (int i = 0; i < 3; ++i)
        list.InsertItem(i, "g");
    list.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
    list.grab();
    ASSERT_EQ(list.rows, QList<int>({0, 1, 2}));
    EXPECT_EQ(list.states[1] & ODS_SELECTED, ODS_SELECTED);
    EXPECT_EQ(list.states[0] & ODS_SELECTED, 0u);
}

// Covers column widths, column text, order arrays, and the columnClick signal raised by a header
// click.
TEST(ListColumns, OrderWidthsAndHeaderNotifications)
{
    CListCtrl list(nullptr, LVS_REPORT);
    list.SetExtendedStyle(LVS_EX_HEADERDRAGDROP | LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
    for (int i = 0; i < 4; ++i)
        list.InsertColumn(i, QString("c%1").arg(i), LVCFMT_CENTER, 50 + i);
    EXPECT_EQ(list.GetColumnCount(), 4);
    EXPECT_EQ(list.GetColumnWidth(2), 52);
    EXPECT_TRUE(list.SetColumnWidth(2, 90));
    EXPECT_EQ(list.GetColumnWidth(2), 90);
    EXPECT_EQ(list.GetColumnText(3), "c3");

    // Display order: column 2 shown first, then 0, 3 and 1. The array must read back the same.
    const int order[4] = {2, 0, 3, 1};
    ASSERT_TRUE(list.SetColumnOrderArray(4, order));
    int back[4] = {};
    ASSERT_TRUE(list.GetColumnOrderArray(back, 4));
    EXPECT_EQ(std::vector<int>(back, back + 4), std::vector<int>(order, order + 4));
    const int bad[2] = {0, 9};
    // An array of two that names column 9 is refused.
    EXPECT_FALSE(list.SetColumnOrderArray(2, bad));

    QSignalSpy clicks(&list, &CListCtrl::columnClick);
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    QHeaderView *header = static_cast<QTableView *>(list.currentView())->horizontalHeader();
    ASSERT_NE(header, nullptr);
    // sectionViewportPosition takes the logical index, so the click lands 10 pixels into column 3
    // wherever it is displayed. The signal argument is the column index 3, not its display place.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(header->sectionViewportPosition(3) + 10, 5));
    ASSERT_EQ(clicks.size(), 1);
    EXPECT_EQ(clicks[0][0].toInt(), 3);
}

// AppendItems adds rows after the five existing ones, taking texts per column and data per row.
// DeleteItemsIf removes rows by a predicate on the row index and returns how many it removed.
TEST_F(ReportList, ManyItemsAreAppendedAndDeletedInOneStep)
{
    list.AppendItems({{"f", "10.0.0.5"}, {"g"}}, {60, 70});
    EXPECT_EQ(names(), (QStringList{"a", "b", "c", "d", "e", "f", "g"}));
    EXPECT_EQ(list.GetItemText(5, 1), "10.0.0.5");
    // "g" has only one text, so its column 1 is empty.
    EXPECT_EQ(list.GetItemText(6, 1), "");
    EXPECT_EQ(list.GetItemData(6), DWORD_PTR(70));

    list.SetItemState(5, LVIS_SELECTED, LVIS_SELECTED);
    list.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
    QList<ListViewNotify> changes;
    QObject::connect(&list, &CListCtrl::itemChanged, [&](const ListViewNotify &n) { changes << n; });
    // The even rows 0, 2, 4 and 6 (a, c, e, g) go, four in all, leaving b, d and f. The selected
    // rows 1 and 5 survive as rows 0 and 2 but lose their selection, and each reports that change.
    EXPECT_EQ(list.DeleteItemsIf([](int row) { return row % 2 == 0; }), 4);
    EXPECT_EQ(names(), (QStringList{"b", "d", "f"}));
    EXPECT_EQ(list.GetItemData(2), DWORD_PTR(60)) << "data stays with its item";
    EXPECT_EQ(selected(), QList<int>()) << "the step takes the selection";
    ASSERT_EQ(changes.size(), 2) << "and tells of each item it took it from";
    EXPECT_EQ(changes[0].iItem, 0);
    EXPECT_EQ(changes[1].iItem, 2);
    // A predicate that accepts nothing removes 0 rows.
    EXPECT_EQ(list.DeleteItemsIf([](int) { return false; }), 0);
    list.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
    // Selection works normally after the bulk removal.
    EXPECT_EQ(selected(), QList<int>{1});
}

// Items hold only data, and the text callback builds each label as "r" plus the data. OrderItems
// gives, for each new row, the old row to place there, moving data and selection with it, and it
// refuses vectors that are not a permutation of the rows.
TEST(ListCallbackItems, OrderItemsMovesDataAndSelectionAndRefusesWhatIsNotAnOrder)
{
    CListCtrl list(nullptr, LVS_REPORT | LVS_SHOWSELALWAYS);
    list.InsertColumn(0, "Name", LVCFMT_LEFT, 120);
    list.SetTextCallback([](LPARAM data, int) { return QString("r%1").arg(data); });
    // This overload takes only data, so rows 0..3 get data 0..3.
    list.AppendItems(QVector<LPARAM>{0, 1, 2, 3});
    // Each row as its text, with "*" appended when it is selected.
    const auto state = [&] {
        QStringList out;
        for (int row = 0; row < list.GetItemCount(); ++row)
            out << list.GetItemText(row, 0) + (list.GetItemState(row, LVIS_SELECTED) ? "*" : "");
        return out;
    };
    list.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);

    // Data equal to the rows, then data in another order.
    ASSERT_TRUE(list.OrderItems({2, 0, 3, 1}));
    EXPECT_EQ(state(), (QStringList{"r2", "r0", "r3", "r1*"}));
    // New row i takes old row order[i], so old row 3 (r1*) lands in row 2 and old row 0 (r2) lands
    // last.
    ASSERT_TRUE(list.OrderItems({1, 2, 3, 0}));
    EXPECT_EQ(state(), (QStringList{"r0", "r3", "r1*", "r2"}));

    // A duplicate, an index past the last row, a negative index and a vector one short each fail
    // and leave the rows unchanged.
    for (const QVector<int> &wrong : {QVector<int>{0, 0, 1, 2}, QVector<int>{0, 1, 2, 4}, QVector<int>{-1, 0, 1, 2},
                                      QVector<int>{0, 1, 2}}) {
        EXPECT_FALSE(list.OrderItems(wrong)) << wrong.size();
        EXPECT_EQ(state(), (QStringList{"r0", "r3", "r1*", "r2"}));
    }
}

// Many rows selected apart: the order is turned round once for all of them.
TEST(ListCallbackItems, OrderItemsKeepsManyScatteredSelectionsWithTheirItems)
{
    // 100 rows with every third one selected are reversed in one call. Row r then holds item 99-r,
    // selected exactly when that item is a multiple of 3.
    CListCtrl list(nullptr, LVS_REPORT | LVS_SHOWSELALWAYS);
    list.InsertColumn(0, "Name", LVCFMT_LEFT, 120);
    list.SetTextCallback([](LPARAM data, int) { return QString("r%1").arg(data); });
    QVector<LPARAM> data;
    QVector<int> reversed;
    for (int row = 0; row < 100; ++row) {
        data.append(row);
        // prepend builds 99, 98, ..., 0.
        reversed.prepend(row);
    }
    list.AppendItems(data);
    for (int row = 0; row < 100; row += 3)
        list.SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
    ASSERT_TRUE(list.OrderItems(reversed));
    for (int row = 0; row < 100; ++row) {
        const int item = 99 - row;
        EXPECT_EQ(list.GetItemText(row, 0), QString("r%1").arg(item));
        EXPECT_EQ(bool(list.GetItemState(row, LVIS_SELECTED)), item % 3 == 0) << row;
    }
}
