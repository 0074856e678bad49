/*
 * Builds a frame whose client area is a one-row splitter holding a tree view and a list view. It
 * then clicks and types into them to check that notifications reach handlers registered in each
 * view's message map. GroupTree uses reflected notifications, while DeviceList keys its handler by
 * the pane id once its window exists. The fixture shows the frame and waits until it is exposed,
 * so item rectangles are real. It adds a root and one child carrying data 42, and destroys
 * everything at teardown.
 */
#include "platform/framework/ControlViews.h"
#include "platform/framework/Edit.h"
#include "platform/framework/FrameWnd.h"
#include "platform/framework/SplitterWnd.h"

#include <QLineEdit>
#include <QTest>
#include <QTreeView>
#include <gtest/gtest.h>

using namespace framework;

namespace {

// The tree pane as a console view writes it: reflected notifications in its map.
class GroupTree : public CTreeView
{
public:
    // The handlers store what they receive so tests can read it back: the clicked item and sending
    // window, the selected item's data and the edited label text.
    GroupTree()
    {
        MapNotifyReflect(NM_CLICK, [this](NMHDR *header, LRESULT *) {
            clicked = reinterpret_cast<NMTREEVIEW *>(header)->itemNew.hItem;
            from = header->hwndFrom;
        });
        MapNotifyReflect(TVN_SELCHANGED, [this](NMHDR *header, LRESULT *) {
            selected = reinterpret_cast<NMTREEVIEW *>(header)->itemNew.lParam;
        });
        MapNotifyReflect(TVN_ENDLABELEDIT, [this](NMHDR *header, LRESULT *result) {
            const auto *info = reinterpret_cast<NMTVDISPINFO *>(header);
            // Answers nonzero, accepting the new label, only when a text came back. Escape leaves
            // the text null, so the label stays as it was.
            endedText = info->item.pszText;
            *result = !info->item.pszText.isNull();
        });
    }
    HTREEITEM clicked = 0;
    HWND from = 0;
    LPARAM selected = 0;
    QString endedText = QStringLiteral("unset");
};

class DeviceList : public CListView
{
public:
    DeviceList()
    {
        // The handler is added on WM_CREATE because GetDlgCtrlID only returns the pane id once
        // Create has given the view its id.
        MapMessage(WM_CREATE, [this](WPARAM, LPARAM) -> LRESULT {
            // The id is the pane's; an id-keyed entry works as well as a reflected one.
            MapNotify(UINT(GetDlgCtrlID()), NM_DBLCLK, [this](NMHDR *header, LRESULT *) {
                doubleClicked = reinterpret_cast<NMLISTVIEW *>(header)->iItem;
            });
            return 0;
        });
    }
    // The value -2 marks that no double-click has arrived yet.
    int doubleClicked = -2;
};

class SplitFrame : public CFrameWnd
{
public:
    BOOL OnCreateClient(CCreateContext *context) override
    {
        auto *splitter = new CSplitterWnd;
        splitter->CreateStatic(GetWidget(), 1, 2);
        tree = new GroupTree;
        list = new DeviceList;
        // Each view's id comes from IdFromRowCol for its cell, and DeviceList later reads that id
        // through GetDlgCtrlID. If either Create fails, the frame is not built.
        if (!tree->Create(splitter, context, UINT(splitter->IdFromRowCol(0, 0))) ||
            !list->Create(splitter, context, UINT(splitter->IdFromRowCol(0, 1))))
            return FALSE;
        // Requests widths of 200 and 400 for the two columns.
        splitter->CreateView(0, 0, tree->GetWidget(), QSize(200, 0));
        splitter->CreateView(0, 1, list->GetWidget(), QSize(400, 0));
        SetClientWidget(splitter);
        return TRUE;
    }
    GroupTree *tree = nullptr;
    DeviceList *list = nullptr;
};

struct SplitViews : ::testing::Test
{
    void SetUp() override
    {
        frame = new SplitFrame;
        ASSERT_TRUE(frame->LoadFrame(0));
        frame->GetWidget()->resize(700, 400);
        frame->ShowWindow(SW_SHOW);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(frame->GetWidget()));
        tree = &frame->tree->GetTreeCtrl();
        root = tree->InsertItem(QStringLiteral("Velmora"));
        device = tree->InsertItem(QStringLiteral("Dev A"), root);
        tree->SetItemData(device, 42);
        // Expanding the root makes the child row visible, so it has an item rectangle to click.
        tree->Expand(root, TVE_EXPAND);
    }
    void TearDown() override
    {
        frame->DestroyWindow();
        // The frame's widgets go now, not in the next test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // GetItemRect with TRUE gives the rectangle of the label text alone, in the tree control's
    // coordinates; callers map it to the viewport.
    QPoint labelCentre(HTREEITEM item) const
    {
        QRect r;
        tree->GetItemRect(item, &r, TRUE);
        return r.center();
    }
    // Mouse input goes to the inner QTreeView's viewport, where the item view takes its clicks.
    QWidget *treeViewport() const { return tree->findChild<QTreeView *>()->viewport(); }

    SplitFrame *frame = nullptr;
    CTreeCtrl *tree = nullptr;
    HTREEITEM root = 0, device = 0;
};

} // namespace

// One click on the child must report NM_CLICK with the tree's own window as sender. It must also
// change the selection, whose handler gets the item data 42.
TEST_F(SplitViews, TreeClickReachesTheViewsMap)
{
    QTest::mouseClick(treeViewport(), Qt::LeftButton, {}, treeViewport()->mapFrom(tree, labelCentre(device)));
    EXPECT_EQ(frame->tree->clicked, device);
    EXPECT_EQ(frame->tree->from, frame->tree->GetSafeHwnd());
    EXPECT_EQ(frame->tree->selected, 42);
}

TEST_F(SplitViews, LabelEditAnswersThroughTheResult)
{
    CEdit *edit = tree->EditLabel(device);
    ASSERT_NE(edit, nullptr);
    edit->lineEdit()->setText(QStringLiteral("Dev Z"));
    QTest::keyClick(edit->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(frame->tree->endedText, QStringLiteral("Dev Z"));
    EXPECT_EQ(tree->GetItemText(device), QStringLiteral("Dev Z"));

    // Escape cancels the second edit: the handler sees a null text, and the label keeps Dev Z.
    edit = tree->EditLabel(device);
    ASSERT_NE(edit, nullptr);
    QTest::keyClick(edit->lineEdit(), Qt::Key_Escape);
    EXPECT_TRUE(frame->tree->endedText.isNull());
    EXPECT_EQ(tree->GetItemText(device), QStringLiteral("Dev Z"));
}

TEST_F(SplitViews, ListNotificationsReachAMapKeyedByThePaneId)
{
    CListCtrl &list = frame->list->GetListCtrl();
    // Report style with one column gives the row a label rectangle to double-click.
    list.ModifyStyle(LVS_TYPEMASK, LVS_REPORT);
    list.InsertColumn(0, QStringLiteral("Name"), LVCFMT_LEFT, 120);
    list.InsertItem(0, QStringLiteral("Dev A"));
    QRect r;
    ASSERT_TRUE(list.GetItemRect(0, &r, LVIR_LABEL));
    QWidget *viewport = list.currentView()->viewport();
    QTest::mouseDClick(viewport, Qt::LeftButton, {}, viewport->mapFrom(&list, r.center()));
    EXPECT_EQ(frame->list->doubleClicked, 0);
}
