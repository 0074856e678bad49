/*
 * Exercises a tree control with a Windows tree-view style API over a Qt tree view. Covers handle
 * numbering, navigation, insert places, bulk append and delete, selection notifications, hit
 * testing, dragging, label editing, key and expand notifications, and row metrics. The fixture
 * builds a shown, expanded three-level tree with an image list and keeps the handles of its five
 * items. Its helpers list children by walking sibling links and find label centres. Lambdas
 * connected to signals record notifications, so their order and count are checked along with the
 * final state.
 */
#include "platform/framework/Edit.h"
#include "platform/framework/ImageList.h"
#include "platform/framework/TreeCtrl.h"

#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTest>
#include <QTreeView>
#include <gtest/gtest.h>
#include <memory>

namespace {

// A 16-pixel square of one colour, matching the size of the image list.
QPixmap solid(QColor colour)
{
    QPixmap p(16, 16);
    p.fill(colour);
    return p;
}

// root "Velmora" > Group1 (> Dev A, Dev B), Group2.
class Tree : public ::testing::Test
{
protected:
    // Images 0..2 are red, green and blue. The root uses image 2, the groups image 0 and the
    // devices image 1. Each item goes under the handle passed as its parent, and root and group1
    // are expanded so that all five rows are visible.
    void SetUp() override
    {
        images.Create(16, 16, ILC_COLOR16 | ILC_MASK, 0, 1);
        for (QColor c : {Qt::red, Qt::green, Qt::blue})
            images.Add(QIcon(solid(c)));
        tree.SetImageList(&images, TVSIL_NORMAL);
        tree.resize(300, 400);
        root = tree.InsertItem("Velmora", 2, 2);
        group1 = tree.InsertItem("Group1", 0, 0, root);
        group2 = tree.InsertItem("Group2", 0, 0, root);
        devA = tree.InsertItem("Dev A", 1, 1, group1);
        devB = tree.InsertItem("Dev B", 1, 1, group1);
        tree.Expand(root, TVE_EXPAND);
        tree.Expand(group1, TVE_EXPAND);
        tree.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&tree));
    }
    // Follows the first child, then next-sibling links, until a zero handle. With TVI_ROOT as the
    // parent it lists the top-level items.
    QStringList children(HTREEITEM parent) const
    {
        QStringList out;
        for (HTREEITEM h = tree.GetChildItem(parent); h; h = tree.GetNextSiblingItem(h))
            out << tree.GetItemText(h);
        return out;
    }
    // TRUE asks for the label-only rectangle.
    QPoint labelCentre(HTREEITEM item) const
    {
        QRect r;
        tree.GetItemRect(item, &r, TRUE);
        return r.center();
    }

    CImageList images;
    CTreeCtrl tree{nullptr, TVS_HASLINES | TVS_HASBUTTONS | TVS_LINESATROOT | TVS_EDITLABELS};
    // 0 means no item; SetUp fills these in.
    HTREEITEM root = 0, group1 = 0, group2 = 0, devA = 0, devB = 0;
};

} // namespace

// Handles are nonzero, below TVI_ROOT and unique. They survive inserts elsewhere and die with a
// deleted subtree, and each new one exceeds every earlier one, even after DeleteAllItems.
TEST_F(Tree, HandlesAreStableUniqueAndNeverReused)
{
    const QList<HTREEITEM> all = {root, group1, group2, devA, devB};
    for (HTREEITEM h : all) {
        EXPECT_NE(h, 0u);
        EXPECT_LT(h, TVI_ROOT);
        EXPECT_EQ(all.count(h), 1);
    }
    EXPECT_EQ(tree.GetCount(), 5u);

    // Moving other items around leaves a handle on its item.
    const HTREEITEM first = tree.InsertItem("Group0", root, TVI_FIRST);
    EXPECT_EQ(tree.GetItemText(group1), "Group1");
    EXPECT_EQ(tree.GetParentItem(devB), group1);

    ASSERT_TRUE(tree.DeleteItem(group1));
    // Deleting group1 also removes devA and devB, and every call on their handles then fails or
    // returns empty or 0.
    for (HTREEITEM gone : {group1, devA, devB}) {
        EXPECT_FALSE(tree.isValid(gone));
        EXPECT_FALSE(tree.SetItemText(gone, "x"));
        EXPECT_EQ(tree.GetItemText(gone), "");
        EXPECT_EQ(tree.GetParentItem(gone), 0u);
    }
    const HTREEITEM fresh = tree.InsertItem("Group1", root);
    for (HTREEITEM h : {root, group1, group2, devA, devB, first})
        EXPECT_NE(fresh, h);
    // fresh is larger than every earlier handle, so numbers are not reused.
    EXPECT_GT(fresh, first);
    EXPECT_EQ(tree.InsertItem("orphan", group1), 0u); // under a deleted parent

    ASSERT_TRUE(tree.DeleteAllItems());
    EXPECT_EQ(tree.GetCount(), 0u);
    EXPECT_EQ(tree.GetRootItem(), 0u);
    // Even after clearing, numbering continues past fresh.
    EXPECT_GT(tree.InsertItem("Velmora"), fresh);
}

TEST_F(Tree, NavigationAndInsertPlaces)
{
    EXPECT_EQ(tree.GetRootItem(), root);
    EXPECT_EQ(tree.GetParentItem(root), 0u);
    EXPECT_EQ(tree.GetChildItem(TVI_ROOT), root);
    EXPECT_EQ(tree.GetChildItem(group1), devA);
    EXPECT_EQ(tree.GetNextSiblingItem(devA), devB);
    EXPECT_EQ(tree.GetNextSiblingItem(devB), 0u);
    EXPECT_EQ(tree.GetPrevSiblingItem(devB), devA);
    EXPECT_EQ(tree.GetNextItem(devA, TVGN_PARENT), group1);
    EXPECT_TRUE(tree.ItemHasChildren(group1));
    EXPECT_FALSE(tree.ItemHasChildren(group2));
    EXPECT_EQ(tree.GetNextVisibleItem(group1), devA);
    EXPECT_EQ(tree.GetNextVisibleItem(devB), group2);

    // TVI_SORT puts "dev c" after Dev B. The following TVI_FIRST, after-devA and TVI_LAST inserts
    // give the final order checked below.
    tree.InsertItem("dev c", group1, TVI_SORT);
    tree.InsertItem("Dev 0", group1, TVI_FIRST);
    // A handle as the insert-after argument places the new item right after devA.
    tree.InsertItem("After A", group1, devA);
    tree.InsertItem("Last", group1, TVI_LAST);
    EXPECT_EQ(children(group1), QStringList({"Dev 0", "Dev A", "After A", "Dev B", "dev c", "Last"}));

    tree.SetItemData(devA, 0xDEADBEEF);
    EXPECT_EQ(tree.GetItemData(devA), DWORD_PTR(0xDEADBEEF));
    // Image 2 and selected image 1.
    tree.SetItemImage(devA, 2, 1);
    int image = -1, selected = -1;
    ASSERT_TRUE(tree.GetItemImage(devA, image, selected));
    EXPECT_EQ(image, 2);
    EXPECT_EQ(selected, 1);

    tree.Expand(group1, TVE_COLLAPSE);
    EXPECT_EQ(tree.GetItemState(group1, TVIS_EXPANDED), 0u);
    EXPECT_EQ(tree.GetNextVisibleItem(group1), group2);
    // A toggle on a collapsed item expands it.
    tree.Expand(group1, TVE_TOGGLE);
    EXPECT_EQ(tree.GetItemState(group1, TVIS_EXPANDED), TVIS_EXPANDED);
}

// Many items at once: each last under its parent, in the order given, with
// the handles one insertion after another would give; an item under no item
// gets none and takes no handle.
TEST_F(Tree, AppendItemsPutsEachLastUnderItsParentInOrder)
{
    // Each entry is a text, an image and a parent. 0xABCDEF names no item, so "Lost" gets handle 0
    // and the other handles run on consecutively without skipping a number for it. Parent 0 puts
    // "Top" at the top level after Velmora, and the single image also serves as the selected
    // image, as added[3] shows.
    const QVector<HTREEITEM> added = tree.AppendItems(
        {{"Dev C", 1, group1}, {"Group3", 0, root}, {"Lost", 1, 0xABCDEF}, {"Dev D", 2, group1}, {"Top", 2, 0}});
    ASSERT_EQ(added.size(), 5);
    EXPECT_EQ(added[2], 0u);
    EXPECT_EQ(added[1], added[0] + 1);
    EXPECT_EQ(added[3], added[1] + 1);
    EXPECT_EQ(added[4], added[3] + 1);
    EXPECT_EQ(tree.InsertItem("Next"), added[4] + 1);
    EXPECT_EQ(children(group1), (QStringList{"Dev A", "Dev B", "Dev C", "Dev D"}));
    EXPECT_EQ(children(root), (QStringList{"Group1", "Group2", "Group3"}));
    EXPECT_EQ(children(TVI_ROOT), (QStringList{"Velmora", "Top", "Next"}));
    EXPECT_EQ(tree.GetParentItem(added[3]), group1);
    int image = -1, selected = -1;
    ASSERT_TRUE(tree.GetItemImage(added[3], image, selected));
    EXPECT_EQ(image, 2);
    EXPECT_EQ(selected, 2);
    // Five items from SetUp, four appended, plus "Next".
    EXPECT_EQ(tree.GetCount(), 10u);
}

// Everything below an item goes in one step; a selection among it moves
// to the item and says so, and the handles are gone for good.
TEST_F(Tree, DeleteChildrenTakesTheWholeSubtree)
{
    // devB, which lies inside the subtree about to go, is selected.
    tree.SelectItem(devB);
    QList<HTREEITEM> selected;
    QObject::connect(&tree, &CTreeCtrl::selChanged, [&](const TreeViewNotify &n) { selected << n.itemNew; });
    // Root stays while its four descendants go. The selection moves to root with a single
    // selChanged.
    EXPECT_TRUE(tree.DeleteChildren(root));
    EXPECT_EQ(selected, QList<HTREEITEM>{root});
    EXPECT_EQ(tree.GetSelectedItem(), root);
    EXPECT_EQ(tree.GetCount(), 1u);
    EXPECT_FALSE(tree.ItemHasChildren(root));
    for (const HTREEITEM gone : {group1, group2, devA, devB})
        EXPECT_FALSE(tree.isValid(gone));
    // devA is already gone, so the call fails.
    EXPECT_FALSE(tree.DeleteChildren(devA));
    const HTREEITEM again = tree.InsertItem("Group3", root);
    // The new handle exceeds every deleted one.
    EXPECT_GT(again, devB);
    EXPECT_EQ(children(root), QStringList{"Group3"});
}

TEST_F(Tree, SelectionNotifiesAndLeavesADeletedItem)
{
    QList<TreeViewNotify> changes;
    QObject::connect(&tree, &CTreeCtrl::selChanged, [&](const TreeViewNotify &n) { changes << n; });
    ASSERT_TRUE(tree.SelectItem(devA));
    EXPECT_EQ(tree.GetSelectedItem(), devA);
    ASSERT_EQ(changes.size(), 1);
    // Nothing was selected before, so itemOld is 0.
    EXPECT_EQ(changes[0].itemOld, 0u);
    EXPECT_EQ(changes[0].itemNew, devA);

    // Deleting the selected item selects its next sibling first, then its
    // previous one, then its parent.
    tree.DeleteItem(devA);
    EXPECT_EQ(tree.GetSelectedItem(), devB);
    EXPECT_EQ(changes.last().itemOld, devA);
    EXPECT_EQ(changes.last().itemNew, devB);
    // devB has no siblings left under group1, so the selection falls to the parent.
    tree.DeleteItem(devB);
    EXPECT_EQ(tree.GetSelectedItem(), group1);

    // SelectItem(0) clears the selection, and selecting a deleted handle fails.
    tree.SelectItem(0);
    EXPECT_EQ(tree.GetSelectedItem(), 0u);
    EXPECT_FALSE(tree.SelectItem(devA));
}

// Hit-test zones around devB's label: on it, 10 pixels left on the icon, 40 pixels right beyond
// the label, and blank space below.
TEST_F(Tree, HitTestTellsIconFromLabel)
{
    QRect label;
    ASSERT_TRUE(tree.GetItemRect(devB, &label, TRUE));
    UINT flags = 0;
    EXPECT_EQ(tree.HitTest(label.center(), &flags), devB);
    EXPECT_EQ(flags, TVHT_ONITEMLABEL);
    // The icon stands left of the label.
    EXPECT_EQ(tree.HitTest(QPoint(label.left() - 10, label.center().y()), &flags), devB);
    EXPECT_EQ(flags, TVHT_ONITEMICON);
    EXPECT_EQ(tree.HitTest(QPoint(label.right() + 40, label.center().y()), &flags), devB);
    EXPECT_EQ(flags, TVHT_ONITEMRIGHT);
    // Blank space below the items.
    EXPECT_EQ(tree.HitTest(QPoint(20, 390), &flags), 0u);
    EXPECT_EQ(flags, TVHT_NOWHERE);

    // The caller owns the drag image. DragMove works between BeginDrag and EndDrag and fails after
    // EndDrag.
    std::unique_ptr<CImageList> drag(tree.CreateDragImage(devB));
    ASSERT_TRUE(drag);
    EXPECT_TRUE(drag->BeginDrag(0, QPoint(8, 8)));
    EXPECT_TRUE(CImageList::DragEnter(&tree, QPoint(20, 20)));
    EXPECT_TRUE(CImageList::DragMove(QPoint(40, 40)));
    CImageList::EndDrag();
    EXPECT_FALSE(CImageList::DragMove(QPoint(40, 40)));
    // devA + 1000 is not an item handle, so no image is made.
    EXPECT_EQ(tree.CreateDragImage(devA + 1000), nullptr);
}

// A right click on devA reports devA and the click point in tree coordinates without moving the
// selection off group2. A left click then selects, with action TVC_BYMOUSE.
TEST_F(Tree, RightClickReportsWithoutSelecting)
{
    tree.SelectItem(group2);
    QList<TreeViewNotify> rights;
    QObject::connect(&tree, &CTreeCtrl::rightClick, [&](const TreeViewNotify &n) { rights << n; });
    QWidget *viewport = tree.findChild<QTreeView *>()->viewport();
    const QPoint at = labelCentre(devA);
    QTest::mouseClick(viewport, Qt::RightButton, {}, viewport->mapFrom(&tree, at));
    ASSERT_EQ(rights.size(), 1);
    EXPECT_EQ(rights[0].itemNew, devA);
    // ptDrag is in tree coordinates, the same as the label centre before it was mapped into the
    // viewport.
    EXPECT_EQ(rights[0].ptDrag, at);
    EXPECT_EQ(tree.GetSelectedItem(), group2);

    QList<TreeViewNotify> changes;
    QObject::connect(&tree, &CTreeCtrl::selChanged, [&](const TreeViewNotify &n) { changes << n; });
    QTest::mouseClick(viewport, Qt::LeftButton, {}, viewport->mapFrom(&tree, labelCentre(devB)));
    EXPECT_EQ(tree.GetSelectedItem(), devB);
    ASSERT_EQ(changes.size(), 1);
    EXPECT_EQ(changes[0].action, TVC_BYMOUSE);
}

// Press on devA's label, move 40 pixels down with the button held, then release: one beginDrag
// must name devA. Drop-target highlighting is then set and cleared.
TEST_F(Tree, DragBeginsOnTheItemUnderThePress)
{
    QList<TreeViewNotify> drags;
    QObject::connect(&tree, &CTreeCtrl::beginDrag, [&](const TreeViewNotify &n) { drags << n; });
    QWidget *viewport = tree.findChild<QTreeView *>()->viewport();
    const QPoint start = viewport->mapFrom(&tree, labelCentre(devA));
    QTest::mousePress(viewport, Qt::LeftButton, {}, start);
    // The move event is built by hand so that its button state shows the left button held.
    QMouseEvent move(QEvent::MouseMove, start + QPoint(0, 40), viewport->mapToGlobal(start + QPoint(0, 40)),
                     Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(viewport, &move);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, start + QPoint(0, 40));
    ASSERT_EQ(drags.size(), 1);
    EXPECT_EQ(drags[0].itemNew, devA);

    // The drop target gets TVIS_DROPHILITED, and SelectDropTarget(0) takes it away.
    tree.SelectDropTarget(devB);
    EXPECT_EQ(tree.GetDropHilightItem(), devB);
    EXPECT_EQ(tree.GetItemState(devB, TVIS_DROPHILITED), TVIS_DROPHILITED);
    tree.SelectDropTarget(0);
    EXPECT_EQ(tree.GetItemState(devB, TVIS_DROPHILITED), 0u);
}

// The beginLabelEdit handler destroys the root's editor, so EditLabel on root returns null and no
// edit control remains.
TEST_F(Tree, LabelEditAcceptRejectAndRootRefused)
{
    QObject::connect(&tree, &CTreeCtrl::beginLabelEdit, [&](TreeLabelEdit &e) {
        // The root's editor is done away with at once.
        if (e.hItem == root)
            tree.GetEditControl()->DestroyWindow();
    });
    bool accept = true;
    // result decides whether the edited text is applied.
    QObject::connect(&tree, &CTreeCtrl::endLabelEdit, [&](TreeLabelEdit &e) { e.result = accept; });

    EXPECT_EQ(tree.EditLabel(root), nullptr);
    EXPECT_EQ(tree.GetEditControl(), nullptr);

    CEdit *edit = tree.EditLabel(group2);
    ASSERT_NE(edit, nullptr);
    edit->LimitText(64);
    edit->SetWindowText("Servers");
    QTest::keyClick(edit->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(tree.GetItemText(group2), "Servers");

    accept = false;
    edit = tree.EditLabel(group2);
    edit->SetWindowText("Nope");
    QTest::keyClick(edit->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(tree.GetItemText(group2), "Servers");

    // Deleting the item under edit ends the edit without a crash.
    accept = true;
    ASSERT_NE(tree.EditLabel(devB), nullptr);
    tree.DeleteItem(devB);
    EXPECT_EQ(tree.GetEditControl(), nullptr);
}

// Items made in one call may hang under one another; the room of deleted
// items serves new ones, which take nothing of the old: no handle, text,
// child or expanded state.
TEST_F(Tree, ItemsMadeTogetherNestAndDeletedItemsLeaveNothingBehind)
{
    // probe's handle shows the next numbers. AppendItems hands out probe+1, probe+2 and so on in
    // entry order, so later entries can name earlier ones as parents: Dev E and Sub go under
    // Group3 (probe+1), and Dev F goes under Sub (probe+3).
    const HTREEITEM probe = tree.InsertItem("Probe", root);
    const QVector<HTREEITEM> nested =
        tree.AppendItems({{"Group3", 0, root}, {"Dev E", 1, probe + 1}, {"Sub", 0, probe + 1}, {"Dev F", 1, probe + 3}});
    ASSERT_EQ(nested, (QVector<HTREEITEM>{probe + 1, probe + 2, probe + 3, probe + 4}));
    EXPECT_EQ(children(root), (QStringList{"Group1", "Group2", "Probe", "Group3"}));
    EXPECT_EQ(children(nested[0]), (QStringList{"Dev E", "Sub"}));
    EXPECT_EQ(children(nested[2]), QStringList{"Dev F"});
    tree.Expand(nested[0], TVE_EXPAND);
    EXPECT_EQ(tree.GetNextVisibleItem(nested[0]), nested[1]);

    QVector<CTreeCtrl::NewItem> many;
    for (int i = 0; i < 300; ++i)
        many.append({QStringLiteral("Dev %1").arg(i), 1, group2});
    // 300 devices go under group2, which is then expanded and deleted along with the Group3
    // subtree. Five items remain: root, group1, devA, devB and probe.
    const QVector<HTREEITEM> old = tree.AppendItems(many);
    tree.Expand(group2, TVE_EXPAND);
    ASSERT_TRUE(tree.DeleteItem(group2));
    ASSERT_TRUE(tree.DeleteItem(nested[0]));
    EXPECT_EQ(tree.GetCount(), 5u);

    // Group4 and its two children must start collapsed and hold only their own children.
    const HTREEITEM reborn = tree.InsertItem("Group4", root);
    const QVector<HTREEITEM> fresh = tree.AppendItems({{"Dev G", 1, reborn}, {"Dev H", 1, reborn}});
    EXPECT_EQ(tree.GetItemState(reborn, TVIS_EXPANDED), 0u);
    EXPECT_EQ(children(reborn), (QStringList{"Dev G", "Dev H"}));
    EXPECT_EQ(children(root), (QStringList{"Group1", "Probe", "Group4"}));
    for (const HTREEITEM gone : old + nested) {
        ASSERT_FALSE(tree.isValid(gone));
        EXPECT_EQ(tree.GetItemText(gone), "");
    }
    for (const HTREEITEM kept : {root, group1, devA, devB, probe, reborn, fresh[0], fresh[1]})
        EXPECT_TRUE(tree.isValid(kept));
    EXPECT_EQ(tree.GetParentItem(fresh[1]), reborn);
    EXPECT_EQ(tree.GetPrevSiblingItem(fresh[1]), fresh[0]);
    // Five remaining items, plus Group4 and its two children.
    EXPECT_EQ(tree.GetCount(), 8u);

    // A parent that loses its last child gives up its list of children;
    // the next parent that takes a list starts empty.
    ASSERT_TRUE(tree.DeleteItem(devA));
    ASSERT_TRUE(tree.DeleteItem(devB));
    EXPECT_FALSE(tree.ItemHasChildren(group1));
    // probe takes its first child after group1 gave up its list, and it must see none of group1's
    // old children.
    const HTREEITEM probeChild = tree.InsertItem("Dev I", probe);
    EXPECT_EQ(children(probe), QStringList{"Dev I"});
    EXPECT_TRUE(children(group1).isEmpty());
    EXPECT_EQ(tree.GetParentItem(probeChild), probe);
    EXPECT_EQ(children(reborn), (QStringList{"Dev G", "Dev H"}));
}

// Keys and expanding say so in the order they happen: the key first, then
// what the tree made of it.
TEST_F(Tree, KeysAndExpandingNotifyInOrder)
{
    tree.SelectItem(devA);
    QStringList heard;
    auto name = [&](HTREEITEM h) { return tree.GetItemText(h); };
    QObject::connect(&tree, &CTreeCtrl::keyDown, [&](UINT vk, UINT) { heard << QStringLiteral("key %1").arg(vk); });
    QObject::connect(&tree, &CTreeCtrl::selChanged, [&](const TreeViewNotify &n) {
        heard << QStringLiteral("selected %1 after %2%3")
                     .arg(name(n.itemNew), name(n.itemOld), n.action == TVC_BYKEYBOARD ? " by key" : "");
    });
    QObject::connect(&tree, &CTreeCtrl::itemExpanded, [&](HTREEITEM h, UINT action) {
        heard << (action == TVE_EXPAND ? "expanded " : "collapsed ") + name(h);
    });
    QWidget *view = tree.findChild<QTreeView *>();
    view->setFocus();
    for (const Qt::Key key : {Qt::Key_Down, Qt::Key_Up, Qt::Key_Left, Qt::Key_Left, Qt::Key_Right})
        QTest::keyClick(view, key);
    // Direct Expand calls signal too: the toggle expands Group2 and the collapse folds the root.
    tree.Expand(group2, TVE_TOGGLE);
    tree.Expand(root, TVE_COLLAPSE);
    EXPECT_EQ(heard, (QStringList{"key 40", "selected Dev B after Dev A by key", "key 38",
                                  "selected Dev A after Dev B by key", "key 37", "selected Group1 after Dev A by key",
                                  "key 37", "collapsed Group1", "key 39", "expanded Group1", "expanded Group2",
                                  "collapsed Velmora"}));
}

// Every row is as high as set, a bold one too; a bold label is measured in
// its own font.
TEST_F(Tree, RowsKeepTheSetHeightAndBoldLabelsTheirWidth)
{
    const int before = tree.GetItemHeight();
    // SetItemHeight returns the previous height.
    EXPECT_EQ(tree.SetItemHeight(before + 6), before);
    EXPECT_EQ(tree.GetItemHeight(), before + 6);
    QRect plain;
    ASSERT_TRUE(tree.GetItemRect(devA, &plain, TRUE));
    // devB gets devA's text, so bold is the only difference between their labels.
    tree.SetItemText(devB, tree.GetItemText(devA));
    tree.SetItemState(devB, TVIS_BOLD, TVIS_BOLD);
    EXPECT_EQ(tree.GetItemState(devB, TVIS_BOLD), TVIS_BOLD);
    // Runs pending events so that the new height and font take effect before rectangles are read.
    QApplication::processEvents();
    int top = -1;
    // Walks the visible rows from the root. Each must be exactly before+6 high and start right
    // below the previous one.
    for (HTREEITEM h = tree.GetRootItem(); h; h = tree.GetNextVisibleItem(h)) {
        QRect row;
        ASSERT_TRUE(tree.GetItemRect(h, &row, FALSE));
        EXPECT_EQ(row.height(), before + 6) << tree.GetItemText(h).toStdString();
        if (top >= 0) {
            EXPECT_EQ(row.top(), top + before + 6);
        }
        top = row.top();
    }
    QRect bold;
    ASSERT_TRUE(tree.GetItemRect(devB, &bold, TRUE));
    // The same text in bold must measure wider than the plain label.
    EXPECT_GT(bold.width(), plain.width());
}
