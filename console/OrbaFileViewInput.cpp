// The device list's mouse and keys: double clicks, context menus, sorting
// by a column, renaming in place and placing icons by dragging.
#include "console/FileViewSort.h"
#include "console/NodeNames.h"
#include "console/OrbaFileView.h"
#include "engine/AppGlobals.h"
#include "engine/ConsoleMessages.h"
#include "engine/LangString.h"
#include "console/OrbaDocument.h"
#include "engine/PelwickIds.h"
#include "platform/core/AnsiCodePage.h"
#include "platform/core/CriticalSection.h"
#include "platform/core/MessagePayload.h"
#include "platform/framework/Edit.h"
#include "platform/framework/FrameWnd.h"
#include "platform/framework/Menu.h"
#include "platform/framework/WinApp.h"

namespace {

// The in-place editor accepts this many characters, one more than kNameLength, so OnEndlabeledit
// drops the last character of a full-length entry.
constexpr int kEditLimit = 64;
// The list keeps at most this much of an edited name.
constexpr int kNameLength = 63;
// When the group the list shows is at this level or deeper, Add Group is greyed in the blank-space
// menu.
constexpr int kDeepestGroupParentLevel = 8;
// Small-list images beside a sorted column's header: ascending, descending, unsorted.
constexpr int kSortImages[3] = {12, 10, 11};
constexpr UINT kCtrlN = 14, kScanN = 0x31;
constexpr UINT kCtrlO = 15, kScanO = 0x18;
constexpr UINT kCtrlS = 19, kScanS = 0x1F;
constexpr UINT kDeleteKeyFlags = 0x153;

// Statuses 3 through 5 inclusive; a double click on a device with one of them acknowledges it
// before its properties open.
bool isAlert(uint8_t status)
{
    return status >= 3 && status <= 5;
}

// The control of the list, which hands the raw input that the list handles
// itself to the view.
class ListPane : public CListCtrl
{
public:
    ListPane(QWidget *parent, OrbaFileView *view) : CListCtrl(parent), m_view(view) {}

    void OnMouseMove(UINT flags, QPoint point) override { m_view->OnListMouseMove(flags, point); }
    void OnLButtonUp(UINT flags, QPoint point) override { m_view->OnListLButtonUp(flags, point); }
    void OnChar(UINT character, UINT repeat, UINT flags) override
    {
        if (!m_view->OnListChar(character, flags))
            CListCtrl::OnChar(character, repeat, flags);
    }

private:
    OrbaFileView *m_view;
};

struct MenuText
{
    int position;
    UINT text;
};

// Captions are replaced by position, and each item keeps the command id read back with
// GetMenuItemID, so the menu's commands still reach the same handlers.
void setTexts(framework::CMenu *popup, std::initializer_list<MenuText> texts)
{
    for (const MenuText &entry : texts)
        popup->ModifyMenu(UINT(entry.position), framework::MF_BYPOSITION | framework::MF_STRING,
                          popup->GetMenuItemID(entry.position), LoadLangString(entry.text));
}

void grey(framework::CMenu *popup, UINT command)
{
    popup->EnableMenuItem(command, framework::MF_BYCOMMAND | framework::MF_GRAYED);
}

} // namespace

CListCtrl *OrbaFileView::NewListCtrl(QWidget *parent)
{
    return new ListPane(parent, this);
}

// Each item's data is its node's id, so this lists the selected nodes' ids in the order the
// control reports them, and is empty when nothing is selected.
QList<uint32_t> OrbaFileView::selectedIds() const
{
    CListCtrl &list = GetListCtrl();
    QList<uint32_t> ids;
    for (POSITION position = list.GetFirstSelectedItemPosition(); position;)
        ids.append(uint32_t(list.GetItemData(list.GetNextSelectedItem(position))));
    return ids;
}

void OrbaFileView::OnDblclk(framework::NMHDR *header, LRESULT *)
{
    const auto *click = reinterpret_cast<const framework::NMLISTVIEW *>(header);
    CListCtrl &list = GetListCtrl();
    // A double click on blank space, where iItem is negative, switches the list's style and opens
    // nothing.
    if (click->iItem < 0) {
        OnToggleListStyle(0, 0);
        return;
    }
    const Node node = document()->GetNodeCopy(uint32_t(list.GetItemData(click->iItem)));
    // Groups and devices alike are posted to the frame to open in the tree; only a device goes on
    // to acknowledgement and properties.
    postToFrame(WM_OPEN_GROUP, node.m_nId);
    if (!node.isDevice())
        return;
    if (isAlert(node.m_cStatus))
        OnCommandAcknowledge();
    postToFrame(WM_COMMAND, ID_NODE_PROPERTIES);
}

void OrbaFileView::OnRclick(framework::NMHDR *header, LRESULT *)
{
    const auto *click = reinterpret_cast<const framework::NMLISTVIEW *>(header);
    OrbaDocument *map = document();
    CListCtrl &list = GetListCtrl();
    framework::CMenu menu;
    framework::CMenu *popup = nullptr;
    const bool single = list.GetSelectedCount() == 1;
    // The clicked item decides the menu: a group gets the group menu, every other kind the device
    // menu, and blank space the space menu.
    if (click->iItem >= 0) {
        const Node node = map->GetNodeCopy(uint32_t(list.GetItemData(click->iItem)));
        if (node.m_cKind == NodeKind::Group) {
            if (!menu.LoadMenu(IDR_LIST_GROUP_MENU))
                return;
            popup = menu.GetSubMenu(0);
            setTexts(popup, {{0, IDS_LIST_GROUP_DELETE}, {1, IDS_LIST_GROUP_RENAME}});
            if (!single)
                grey(popup, ID_NODE_RENAME);
        } else {
            if (!menu.LoadMenu(IDR_LIST_DEVICE_MENU))
                return;
            popup = menu.GetSubMenu(0);
            setTexts(popup, {{0, IDS_LIST_DEVICE_DELETE},       {1, IDS_LIST_DEVICE_RENAME},
                             {3, IDS_LIST_DEVICE_BROWSE},       {4, IDS_LIST_DEVICE_TRAP_HISTORY},
                             {5, IDS_LIST_DEVICE_ACKNOWLEDGE},  {6, IDS_LIST_DEVICE_PROPERTIES},
                             {7, IDS_LIST_DEVICE_ORBA_LOG},     {8, IDS_LIST_DEVICE_IGNORE},
                             {10, IDS_LIST_DEVICE_COPY},        {11, IDS_LIST_DEVICE_CUT},
                             {13, IDS_LIST_DEVICE_APPEND}});
            // The adapters keep their logs only for IPv4 maps.
            {
                platform::CAutoCriticalSection lock(&g_csSnmp);
                if (g_nIpMode == 0)
                    grey(popup, ID_LIST_ORBA_LOG);
            }
            if (!single) {
                for (const UINT command : {ID_NODE_RENAME, ID_NODE_BROWSE, ID_NODE_TRAP_HISTORY, ID_LIST_IGNORE,
                                           ID_LIST_ACKNOWLEDGE})
                    grey(popup, command);
            } else if (node.m_cStatus == kStatusIgnore) {
                // Only the caption changes to the resume text; the item keeps ID_LIST_IGNORE, so
                // the same handler receives it.
                popup->ModifyMenu(ID_LIST_IGNORE, framework::MF_BYCOMMAND | framework::MF_STRING, ID_LIST_IGNORE,
                                  LoadLangString(IDS_LIST_DEVICE_RESUME));
            }
        }
    } else {
        if (!menu.LoadMenu(IDR_LIST_SPACE_MENU))
            return;
        popup = menu.GetSubMenu(0);
        setTexts(popup, {{0, IDS_LIST_SPACE_ADD_GROUP}, {1, IDS_LIST_SPACE_ADD_DEVICE}, {3, IDS_LIST_SPACE_PASTE}});
        // The kind of the group the list shows; adding and pasting need a group or the root there,
        // and any other kind greys all three.
        const uint8_t kind = map->GetNodeKind(map->m_nCurrentGroup);
        if (g_nodeClipboard.isEmpty())
            grey(popup, ID_LIST_PASTE);
        if (kind != NodeKind::Group && kind != NodeKind::Root) {
            for (const UINT command : {ID_NODE_ADD_GROUP, ID_NODE_ADD_DEVICE, ID_LIST_PASTE})
                grey(popup, command);
        }
        if (map->GetNodeLevel(map->m_nCurrentGroup) >= kDeepestGroupParentLevel)
            grey(popup, ID_NODE_ADD_GROUP);
    }
    const QPoint screen = list.mapToGlobal(click->ptAction);
    popup->TrackPopupMenu(framework::TPM_LEFTALIGN | framework::TPM_RIGHTBUTTON, screen.x(), screen.y(), this);
}

// Each header click moves the map's single sort order through 0, 1, 2 and back to 0, and puts
// kSortImages of the new order on the clicked column; only columns 0 to 4 are handled. Example:
// order 2 and a click on column 3 give (2+1)%3 = 0, column 3 gets image 12, the views are
// refreshed and m_nSortColumn keeps its old value.
void OrbaFileView::OnColumnclick(framework::NMHDR *header, LRESULT *)
{
    const int column = reinterpret_cast<const framework::NMLISTVIEW *>(header)->iSubItem;
    OrbaDocument *map = document();
    if (column < 0 || column > 4)
        return;
    map->m_nSortOrder = (map->m_nSortOrder + 1) % 3;
    GetListCtrl().SetColumnImage(column, kSortImages[map->m_nSortOrder]);
    // The sort order is kept in the map, so every click marks it modified, including a return to
    // order 0.
    map->SetModifiedFlag();
    // Order 0 sorts nothing: the views are refreshed with the tree's rebuild request cleared.
    if (map->m_nSortOrder == 0) {
        map->m_bRebuildTree = 0;
        map->UpdateAllViews(nullptr);
        return;
    }
    map->m_nSortColumn = column;
    sortItems();
}

void OrbaFileView::OnKeydown(framework::NMHDR *header, LRESULT *)
{
    const auto *key = reinterpret_cast<const framework::NMLVKEYDOWN *>(header);
    if (key->wVKey == VK_DELETE && key->flags == kDeleteKeyFlags)
        OnCommandDelete();
}

// Returns true when the character was one of the file shortcuts and was handled, false to let the
// control handle it. New and Open are posted; Save is sent, so it completes before this returns.
bool OrbaFileView::OnListChar(UINT character, UINT flags)
{
    if (character == kCtrlN && flags == kScanN)
        postToFrame(WM_COMMAND, framework::ID_FILE_NEW);
    else if (character == kCtrlO && flags == kScanO)
        postToFrame(WM_COMMAND, framework::ID_FILE_OPEN);
    else if (character == kCtrlS && flags == kScanS)
        if (framework::CWnd *frame = GetParentFrame())
            frame->SendMessage(WM_COMMAND, ID_FILE_SAVE, 0);
        else
            return false;
    else
        return false;
    return true;
}

void OrbaFileView::OnCommandRename()
{
    CListCtrl &list = GetListCtrl();
    POSITION position = list.GetFirstSelectedItemPosition();
    if (!position)
        return;
    if (CEdit *editor = list.EditLabel(list.GetNextSelectedItem(position)))
        editor->LimitText(kEditLimit);
}

void OrbaFileView::OnEndlabeledit(framework::NMHDR *header, LRESULT *result)
{
    // The control keeps its text; an accepted name is applied here.
    *result = FALSE;
    const auto *info = reinterpret_cast<const framework::NMLVDISPINFO *>(header);
    // Escape ends the edit without a text: the name stays.
    if (info->item.pszText.isNull() || !document())
        return;
    // Truncation comes before every check, so a 64-character entry keeps its first 63 characters.
    const QString name = info->item.pszText.left(kNameLength);
    if (!IsAcceptableNodeName(name)) {
        ShowNameRefusal(this);
        return;
    }
    if (RefuseUnheldName(this, name))
        return;
    OrbaDocument *map = document();
    CListCtrl &list = GetListCtrl();
    POSITION position = list.GetFirstSelectedItemPosition();
    if (!position)
        return;
    const int item = list.GetNextSelectedItem(position);
    const uint32_t id = uint32_t(list.GetItemData(item));
    // The map stores the name in the ANSI code page; the text converted back is what the list and
    // tree show, so both show exactly what the map holds.
    const QByteArray ansiName = platform::toAnsi(name);
    // A sibling under the same parent with the same stored name cancels the rename without a
    // message.
    if (map->HasSiblingWithName(ansiName, map->GetParentId(id)))
        return;
    const QString stored = platform::fromAnsi(ansiName);
    list.SetItemText(item, 0, stored);
    map->SetNodeName(id, ansiName);
    // WM_SET_ITEM_TEXT carries an owned copy of the name and the node id; OrbaTreeView handles
    // that message by setting the text of the item with that id.
    if (framework::CWnd *frame = GetParentFrame())
        platform::PostMessage(frame->GetSafeHwnd(), WM_SET_ITEM_TEXT, std::make_unique<QString>(stored), LPARAM(id));
    map->m_bRebuildTree = 0;
    map->UpdateAllViews(nullptr);
    const Node node = map->GetNodeCopy(id);
    if (!node.isDevice())
        return;
    QList<uint32_t> renamed;
    {
        // The node list is changed under g_csDocument; the renamed ids, the edited node's own
        // among them, are collected so the messages are posted after the lock is released.
        platform::CAutoCriticalSection lock(&g_csDocument);
        for (Node &other : map->m_nodeList) {
            if (other.m_strIP == node.m_strIP) {
                other.m_strName = stored;
                renamed.append(other.m_nId);
            }
        }
    }
    if (framework::CWnd *frame = GetParentFrame())
        for (const uint32_t other : std::as_const(renamed))
            platform::PostMessage(frame->GetSafeHwnd(), WM_SET_ITEM_TEXT, std::make_unique<QString>(stored),
                                  LPARAM(other));
    map->m_bRebuildTree = 0;
    map->UpdateAllViews(nullptr);
}

void OrbaFileView::OnBegindrag(framework::NMHDR *header, LRESULT *)
{
    // Report view is not dragged; in the other views a drop moves the item's icon.
    if (isReport())
        return;
    const auto *drag = reinterpret_cast<const framework::NMLISTVIEW *>(header);
    CListCtrl &list = GetListCtrl();
    list.SetItemState(-1, 0, LVIS_SELECTED);
    QPoint upperLeft;
    m_pDragImage.reset(list.CreateDragImage(drag->iItem, &upperLeft));
    if (!m_pDragImage)
        return;
    m_nDragging = 1;
    m_nDragItem = drag->iItem;
    m_ptDragStart = drag->ptAction;
    QRect bounds;
    list.GetItemRect(drag->iItem, &bounds, LVIR_BOUNDS);
    // The hot spot is the click's offset inside the item's bounds, floored at 0: a click at
    // (50,40) on an item whose bounds start at (32,30) gives (18,10).
    m_ptHotSpot = QPoint(qMax(0, drag->ptAction.x() - bounds.left()), qMax(0, drag->ptAction.y() - bounds.top()));
    m_pDragImage->BeginDrag(0, m_ptHotSpot);
    CImageList::DragEnter(&list, drag->ptAction);
}

void OrbaFileView::OnListMouseMove(UINT flags, QPoint point)
{
    // The point is raised to at least the hot spot on each axis, so the image's corner stays
    // inside the list: (5,30) with hot spot (18,10) moves the image to (18,30).
    if (m_nDragging)
        CImageList::DragMove(QPoint(qMax(point.x(), m_ptHotSpot.x()), qMax(point.y(), m_ptHotSpot.y())));
    GetListCtrl().CListCtrl::OnMouseMove(flags, point);
}

void OrbaFileView::OnListLButtonUp(UINT flags, QPoint point)
{
    CListCtrl &list = GetListCtrl();
    list.CListCtrl::OnLButtonUp(flags, point);
    if (!m_nDragging)
        return;
    m_nDragging = 0;
    CImageList::DragLeave(&list);
    CImageList::EndDrag();
    m_pDragImage.reset();
    // The drop point is clamped as during the move, and the item moves by the drop's offset from
    // where the drag began: item at (100,200), start (120,215), drop (300,215) gives (280,200).
    const QPoint drop(qMax(point.x(), m_ptHotSpot.x()), qMax(point.y(), m_ptHotSpot.y()));
    QPoint position;
    if (!list.GetItemPosition(m_nDragItem, &position))
        return;
    position += drop - m_ptDragStart;
    list.SetItemPosition(m_nDragItem, position);
    document()->SetNodePosition(uint32_t(list.GetItemData(m_nDragItem)), position.x(), position.y());
}
