/*
 * Keeps the map's group tree in step with the document's node list: OnInitialUpdate sets up the
 * images and the root item once, and OnUpdate, while the document asks for a rebuild, gives items
 * to nodes lacking one, level by level. Device, group and root icons, and the tray icon, show
 * status as a base image index minus the status. Deletions raise a quiet counter so the selection
 * handler ignores them; otherwise the selected item sets the document's current group. The
 * constructor routes notifications, commands and frame messages to these handlers, and
 * IsCommandEnabled decides the tree's command states.
 */
#include "console/OrbaTreeView.h"

#include "console/CommandEnabling.h"

#include "engine/AppGlobals.h"
#include "engine/ConsoleMessages.h"
#include "engine/LangString.h"
#include "console/MainApp.h"
#include "console/OrbaDocument.h"
#include "engine/PelwickIds.h"
#include "engine/PipeCommands.h"
#include "engine/ThreadNamedPipe.h"
#include "platform/core/CriticalSection.h"
#include "platform/core/MessagePayload.h"
#include "platform/framework/FrameWnd.h"
#include "platform/framework/Icons.h"
#include "platform/framework/Menu.h"
#include "platform/framework/WinApp.h"

#include <QCursor>
#include <algorithm>
#include <QHash>
#include <array>

namespace {

// Icon resources in image-list order: groups by status 6 down to 0, devices
// likewise, the root likewise, then icons the tree keeps but never shows.
constexpr std::array<int, 42> kTreeIcons = {
    190, 125, 126, 127, 128, 189, 129, 198, 130, 131, 132, 133, 199, 134,
    193, 151, 155, 153, 152, 191, 154, 194, 168, 172, 170, 169, 192, 171,
    200, 173, 177, 175, 174, 197, 176, 196, 179, 182, 181, 180, 195, 178};
// Base indices of the group, device and root icons in kTreeIcons; subtracting a status from 0 to 6
// picks its icon, so a group of status 6 is image 0.
constexpr int kGroupImage = 6;
constexpr int kDeviceImage = 13;
constexpr int kRootImage = 20;
// OnUpdate places nodes of levels 1 to this; a deeper node gets no item.
constexpr uint8_t kDeepestLevel = 9;
// Add Group is offered only where the selected node's level is below this.
constexpr uint8_t kDeepestGroupParentLevel = 8;
// The root's caption until WM_SET_MAP_TITLE sets the map title.
const QString kRootText = QStringLiteral("Velmora");

// The characters Ctrl+N, Ctrl+O and Ctrl+S type, with their scan codes.
constexpr UINT kCtrlN = 14, kScanN = 49;
constexpr UINT kCtrlO = 15, kScanO = 24;
constexpr UINT kCtrlS = 19, kScanS = 31;
// The Delete key of the navigation block; the keypad's lacks the extended bit.
constexpr UINT kDeleteKeyFlags = 0x153;

// The control of the tree, which hands the raw input that the tree handles
// itself to the view.
class TreePane : public CTreeCtrl
{
public:
    TreePane(QWidget *parent, OrbaTreeView *view) : CTreeCtrl(parent), m_view(view) {}

    void OnMouseMove(UINT flags, QPoint point) override { m_view->OnTreeMouseMove(flags, point); }
    void OnLButtonUp(UINT flags, QPoint point) override { m_view->OnTreeLButtonUp(flags, point); }
    void OnChar(UINT character, UINT repeat, UINT flags) override
    {
        if (!m_view->OnTreeChar(character, flags))
            CTreeCtrl::OnChar(character, repeat, flags);
    }
    // Losing the focus reaches OnTreeKillFocus instead of the control's own handler.
    void OnKillFocus(QWidget *) override { m_view->OnTreeKillFocus(); }

private:
    OrbaTreeView *m_view;
};

// The commands whose menu items and toolbar buttons the tree enables while
// it is the active view, and the tips its enabled buttons show.
constexpr UINT kEnabledCommands[] = {ID_EDIT_DELETE, ID_EDIT_RENAME, ID_EDIT_ADD_DEVICE, ID_EDIT_ADD_GROUP,
                                     ID_EDIT_COPY_DEVICE, ID_EDIT_CUT_DEVICE, ID_EDIT_PASTE, ID_VIEW_BROWSE,
                                     ID_VIEW_ORBA_LOG, ID_VIEW_ATS_LOG, ID_JUMP_TO_PARENT_GROUP,
                                     ID_CANCEL_BACKGROUND_COLOR, ID_CANCEL_BACKGROUND_IMAGE, ID_OPEN_QUORLANE};
constexpr CommandTip kTips[] = {{ID_JUMP_TO_PARENT_GROUP, IDS_TIP_JUMP_TO_PARENT_GROUP},
                                {ID_OPEN_QUORLANE, IDS_TIP_OPEN_QUORLANE}};

// Whether the tree's one-time setup has run; the framework repeats the
// initial update for every new or opened map.
bool g_bTreeSetUp = false;

} // namespace

// Most commands answer two ids, the context menu's and the main menu's; WM_TREE_ADD_DEVICE,
// WM_TREE_ADD_GROUP and WM_TREE_PASTE run the same commands.
OrbaTreeView::OrbaTreeView()
{
    MapNotifyReflect(framework::TVN_SELCHANGED, [this](framework::NMHDR *h, LRESULT *r) { OnSelchanged(h, r); });
    MapNotifyReflect(framework::NM_RCLICK, [this](framework::NMHDR *h, LRESULT *r) { OnRclick(h, r); });
    MapNotifyReflect(framework::TVN_KEYDOWN, [this](framework::NMHDR *h, LRESULT *r) { OnKeyDownNotify(h, r); });
    MapNotifyReflect(framework::TVN_BEGINLABELEDIT, [this](framework::NMHDR *h, LRESULT *r) { OnBeginlabeledit(h, r); });
    MapNotifyReflect(framework::TVN_ENDLABELEDIT, [this](framework::NMHDR *h, LRESULT *r) { OnEndlabeledit(h, r); });
    MapNotifyReflect(framework::TVN_BEGINDRAG, [this](framework::NMHDR *h, LRESULT *r) { OnBegindrag(h, r); });
    for (const UINT id : {ID_NODE_DELETE, ID_EDIT_DELETE})
        MapCommand(id, &OrbaTreeView::OnCommandDelete);
    for (const UINT id : {ID_NODE_RENAME, ID_EDIT_RENAME})
        MapCommand(id, &OrbaTreeView::OnCommandRename);
    for (const UINT id : {ID_NODE_ADD_GROUP, ID_EDIT_ADD_GROUP})
        MapCommand(id, &OrbaTreeView::OnCommandAddGroup);
    for (const UINT id : {ID_NODE_ADD_DEVICE, ID_EDIT_ADD_DEVICE})
        MapCommand(id, &OrbaTreeView::OnCommandAddDevice);
    for (const UINT id : {ID_NODE_BROWSE, ID_VIEW_BROWSE})
        MapCommand(id, &OrbaTreeView::OnCommandBrowse);
    MapCommand(ID_NODE_TRAP_HISTORY, &OrbaTreeView::OnCommandTrapHistory);
    MapCommand(ID_NODE_PROPERTIES, &OrbaTreeView::OnCommandProperties);
    MapCommand(ID_EDIT_PASTE, &OrbaTreeView::OnCommandPaste);
    // Every listed command shares one update handler, which asks IsCommandEnabled.
    for (const UINT id : kEnabledCommands)
        MapUpdateCommand(id, [this](framework::CCmdUI *cmdUI) { OnUpdateCommand(cmdUI); });

    MapMessage(WM_OPEN_GROUP, &OrbaTreeView::OnOpenGroup);
    MapMessage(WM_DEVICE_INFO_CHANGED, &OrbaTreeView::OnDeviceInfoChanged);
    MapMessage(WM_SET_MAP_TITLE, &OrbaTreeView::OnSetMapTitle);
    MapMessage(WM_SELECT_PARENT_GROUP, &OrbaTreeView::OnSelectParentGroup);
    MapMessage(WM_DELETE_SELECTED, &OrbaTreeView::OnDeleteSelected);
    MapMessage(WM_SET_ITEM_TEXT, &OrbaTreeView::OnSetItemText);
    MapMessage(WM_TREE_ADD_DEVICE, [this](WPARAM, LPARAM) { OnCommandAddDevice(); return LRESULT(0); });
    MapMessage(WM_TREE_ADD_GROUP, [this](WPARAM, LPARAM) { OnCommandAddGroup(); return LRESULT(0); });
    MapMessage(WM_TREE_PASTE, [this](WPARAM, LPARAM) { OnCommandPaste(); return LRESULT(0); });
    MapMessage(WM_TREE_DEVICE_STATUS, &OrbaTreeView::OnTreeDeviceStatus);
    MapMessage(WM_TREE_GROUP_STATUS, &OrbaTreeView::OnTreeGroupStatus);
    MapMessage(WM_NOTIFY_DEVICES_DELETED, &OrbaTreeView::OnNotifyDevicesDeleted);
}

CTreeCtrl *OrbaTreeView::NewTreeCtrl(QWidget *parent)
{
    return new TreePane(parent, this);
}

// Null when the view's document is not an OrbaDocument.
OrbaDocument *OrbaTreeView::document() const
{
    return dynamic_cast<OrbaDocument *>(GetDocument());
}

bool OrbaTreeView::IsDeviceKind(uint8_t kind)
{
    return kind == NodeKind::Device || kind == NodeKind::StorageBox || kind == NodeKind::StorageServer;
}

// A null item gives kind 0; the root is recognised by its handle, not looked up in the document.
uint8_t OrbaTreeView::KindOf(HTREEITEM item)
{
    if (item == 0)
        return 0;
    return item == m_hRoot ? NodeKind::Root : document()->GetNodeKind(item);
}

// g_bTreeSetUp is shared by every tree view; until it is set, m_hRoot is cleared, so OnUpdate
// returns at once. Later calls with a root only register with the frame and reapply the styles.
void OrbaTreeView::OnInitialUpdate()
{
    if (!g_bTreeSetUp)
        m_hRoot = 0;
    CTreeView::OnInitialUpdate();
    CTreeCtrl &tree = GetTreeCtrl();
    if (framework::CWnd *frame = GetParentFrame())
        frame->PostMessage(WM_REGISTER_TREE_VIEW, GetSafeHwnd(), 0);
    // The styles are applied on every call, including the repeats for new or opened maps.
    tree.ModifyStyle(0, TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_EDITLABELS);
    if (g_bTreeSetUp && m_hRoot)
        return;
    // Icons are added in kTreeIcons order, so the image indices used here are positions in that
    // array.
    m_images.Create(16, 16, ILC_COLOR16 | ILC_MASK, 0, 1);
    for (const int icon : kTreeIcons)
        m_images.Add(framework::LoadIcon(icon));
    tree.SetImageList(&m_images, TVSIL_NORMAL);
    InitRootItem();
    tree.SelectItem(m_hRoot);
    tree.SetItemHeight(tree.GetItemHeight() + 2);
    g_bTreeSetUp = true;
    m_nDragging = 0;
    m_hDropTarget = 0;
}

// Deleting every item first, an old root included, leaves the new root as the only item; its
// handle becomes the document's root id and current group.
void OrbaTreeView::InitRootItem()
{
    CTreeCtrl &tree = GetTreeCtrl();
    tree.DeleteAllItems();
    m_hRoot = tree.InsertItem(kRootText, kRootImage, kRootImage, TVI_ROOT, TVI_LAST);
    if (OrbaDocument *map = document()) {
        map->m_nRootId = m_hRoot;
        map->m_nCurrentGroup = m_hRoot;
    }
}

// An empty node list clears the tree down to the root; otherwise items are placed only while a
// rebuild flag is set, with g_csDocument held through the whole pass. The flags are cleared at the
// end and the selected item is expanded.
void OrbaTreeView::OnUpdate(framework::CView *sender, LPARAM hint, void *hintObject)
{
    CTreeView::OnUpdate(sender, hint, hintObject);
    OrbaDocument *map = document();
    if (!map || !m_hRoot)
        return;
    CTreeCtrl &tree = GetTreeCtrl();
    bool empty = false;
    {
        platform::CAutoCriticalSection lock(&g_csDocument);
        empty = map->m_nodeList.isEmpty();
    }
    if (empty) {
        ResetTree();
        return;
    }
    {
        platform::CAutoCriticalSection lock(&g_csDocument);
        QList<Node> &nodes = map->m_nodeList;
        if (!map->m_bRebuildTree && !map->m_bRebuildTree2)
            return;

        // Nodes without an item get one, appended under their parent's, a
        // whole level at once (item by item, a map of thousands of devices
        // holds the window); nodes with one get their image up to date.
        const auto place = [&](uint8_t level) {
            // Existing items get their status image; itemless nodes whose parent item is valid are
            // appended in one batch, and the returned handles go back to the nodes in the same
            // order. Example: itemless level-2 nodes at list indexes 4 and 9 give two new items,
            // whose handles become nodes[4].m_nId and nodes[9].m_nId.
            QVector<CTreeCtrl::NewItem> added;
            std::vector<qsizetype> owners;
            for (qsizetype i = 0; i < nodes.size(); ++i) {
                const Node &node = std::as_const(nodes)[i];
                if (node.m_cLevel != level)
                    continue;
                const int image = (node.m_cKind == NodeKind::Group ? kGroupImage : kDeviceImage) - node.m_cStatus;
                // Level-1 nodes hang under the root item whatever their m_nParentId holds.
                const HTREEITEM parent = level == 1 ? m_hRoot : node.m_nParentId;
                if (node.m_nId != 0) {
                    tree.SetItemImage(node.m_nId, image, image);
                } else if (tree.isValid(parent)) {
                    added.append({node.m_strName, image, parent});
                    owners.push_back(i);
                }
            }
            const QVector<HTREEITEM> handles = tree.AppendItems(added);
            for (size_t k = 0; k < owners.size(); ++k)
                nodes[owners[k]].m_nId = handles[qsizetype(k)];
        };
        // Checked before level 1 is placed; with no level-1 node, the deeper levels are not
        // visited.
        const bool anyAtLevelOne = std::any_of(nodes.cbegin(), nodes.cend(),
                                               [](const Node &node) { return node.m_cLevel == 1; });
        place(1);
        SetRootStatus();
        if (!anyAtLevelOne)
            return;

        // Each pass links itemless nodes to parents by saved ids: if a group saved with id 7 got
        // item 1234, a node of this level with stored parent 7 and no parent gets parent 1234. The
        // loop stops at the first level with no nodes.
        for (uint8_t level = 2; level <= kDeepestLevel; ++level) {
            // The parents of this level by the ids they had when the map was
            // saved; the first node of an id wins, as in a walk of the list.
            QHash<uint32_t, uint32_t> parentByStoredId;
            bool any = false;
            for (const Node &node : std::as_const(nodes)) {
                if (node.m_cLevel == level - 1 && !parentByStoredId.contains(node.m_nStoredId))
                    parentByStoredId.insert(node.m_nStoredId, node.m_nId);
                any = any || node.m_cLevel == level;
            }
            if (!any)
                break;
            for (Node &node : nodes)
                if (node.m_cLevel == level && node.m_nStoredParentId != 0 && node.m_nParentId == 0)
                    node.m_nParentId = parentByStoredId.value(node.m_nStoredParentId, 0);
            place(level);
        }
    }
    map->m_bRebuildTree = 0;
    map->m_bRebuildTree2 = 0;
    if (const HTREEITEM selected = tree.GetSelectedItem())
        tree.Expand(selected, TVE_EXPAND);
}

// Removes every item but the root, and then the root's children, with the quiet counter raised;
// the root and the tray show the status-0 root image.
void OrbaTreeView::ResetTree()
{
    CTreeCtrl &tree = GetTreeCtrl();
    for (HTREEITEM item = tree.GetChildItem(TVI_ROOT); item;) {
        const HTREEITEM next = tree.GetNextSiblingItem(item);
        if (item != m_hRoot)
            DeleteItemQuietly(item);
        item = next;
    }
    ++m_nQuietDeletes;
    tree.DeleteChildren(m_hRoot);
    --m_nQuietDeletes;
    if (m_hRoot)
        tree.SetItemImage(m_hRoot, kRootImage, kRootImage);
    if (framework::CWnd *frame = GetParentFrame())
        frame->PostMessage(WM_SET_TRAY_ICON, kRootImage, 0);
}

// The highest status in the whole map, read under g_csDocument, sets the root image and the tray
// icon: status 3 gives image 17.
void OrbaTreeView::SetRootStatus()
{
    uint8_t status = 0;
    {
        platform::CAutoCriticalSection lock(&g_csDocument);
        status = GetGroupHighestStatus(0, document());
    }
    const int image = kRootImage - status;
    GetTreeCtrl().SetItemImage(m_hRoot, image, image);
    if (framework::CWnd *frame = GetParentFrame())
        frame->PostMessage(WM_SET_TRAY_ICON, WPARAM(image), 0);
}

// The root's image is refreshed only for a device directly under the root, whose parent id is 0; a
// group change always refreshes it.
void OrbaTreeView::SetDeviceItemStatus(HTREEITEM item, uint8_t status)
{
    GetTreeCtrl().SetItemImage(item, kDeviceImage - status, kDeviceImage - status);
    if (document()->GetParentId(item) == 0)
        SetRootStatus();
}

void OrbaTreeView::SetGroupItemStatus(HTREEITEM item, uint8_t status)
{
    GetTreeCtrl().SetItemImage(item, kGroupImage - status, kGroupImage - status);
    SetRootStatus();
}

// Only the low byte of LPARAM is the status.
LRESULT OrbaTreeView::OnTreeDeviceStatus(WPARAM id, LPARAM status)
{
    SetDeviceItemStatus(HTREEITEM(id), uint8_t(status & 0xFF));
    return 0;
}

LRESULT OrbaTreeView::OnTreeGroupStatus(WPARAM id, LPARAM status)
{
    SetGroupItemStatus(HTREEITEM(id), uint8_t(status & 0xFF));
    return 0;
}

// Ignored during quiet deletes and when nothing is selected; otherwise the selection becomes the
// current group and the views refresh without a tree rebuild request.
void OrbaTreeView::OnSelchanged(framework::NMHDR *, LRESULT *)
{
    OrbaDocument *map = document();
    if (!map || m_nQuietDeletes || !GetTreeCtrl().GetSelectedItem())
        return;
    TakeSelectionAsCurrentGroup();
    map->m_bRebuildTree = 0;
    map->UpdateAllViews(nullptr);
}

// The old current group is kept as previous; a device selection makes its parent item current, a
// group or the root is current itself, and no selection makes the root current.
void OrbaTreeView::TakeSelectionAsCurrentGroup()
{
    OrbaDocument *map = document();
    CTreeCtrl &tree = GetTreeCtrl();
    const HTREEITEM selected = tree.GetSelectedItem();
    map->m_nPreviousGroup = map->m_nCurrentGroup;
    if (!selected)
        map->m_nCurrentGroup = m_hRoot;
    else
        map->m_nCurrentGroup = IsDeviceKind(KindOf(selected)) ? tree.GetParentItem(selected) : selected;
}

// A counter, so quiet sections can nest and selection handling stays off until the outermost one
// ends.
void OrbaTreeView::DeleteItemQuietly(HTREEITEM item)
{
    ++m_nQuietDeletes;
    GetTreeCtrl().DeleteItem(item);
    --m_nQuietDeletes;
}

void OrbaTreeView::OnRclick(framework::NMHDR *header, LRESULT *)
{
    const auto *click = reinterpret_cast<const framework::NMTREEVIEW *>(header);
    ShowContextMenu(click->ptDrag);
}

// Only a click on an item shows a menu; the item is selected first, so the menu's commands act on
// it.
void OrbaTreeView::ShowContextMenu(QPoint point)
{
    CTreeCtrl &tree = GetTreeCtrl();
    UINT where = 0;
    const HTREEITEM item = tree.HitTest(point, &where);
    if (!item || !(where & TVHT_ONITEM))
        return;
    tree.SelectItem(item);
    const uint8_t kind = KindOf(item);
    struct Entry
    {
        int position;
        UINT text;
    };
    UINT menuId = 0;
    QList<Entry> texts;
    if (kind == NodeKind::Group) {
        menuId = IDR_TREE_GROUP_MENU;
        texts = {{0, IDS_TREE_GROUP_DELETE}, {1, IDS_TREE_GROUP_RENAME}, {3, IDS_TREE_GROUP_ADD_GROUP},
                 {4, IDS_TREE_GROUP_ADD_DEVICE}};
    } else if (kind == NodeKind::Root) {
        menuId = IDR_TREE_ROOT_MENU;
        texts = {{0, IDS_TREE_ROOT_ADD_GROUP}, {1, IDS_TREE_ROOT_ADD_DEVICE}};
    } else if (IsDeviceKind(kind)) {
        menuId = IDR_TREE_DEVICE_MENU;
        texts = {{0, IDS_TREE_DEVICE_DELETE},  {1, IDS_TREE_DEVICE_RENAME},       {3, IDS_TREE_DEVICE_BROWSE},
                 {4, IDS_TREE_DEVICE_TRAP_HISTORY}, {5, IDS_TREE_DEVICE_PROPERTIES}};
    } else {
        return;
    }
    framework::CMenu menu;
    if (!menu.LoadMenu(menuId))
        return;
    framework::CMenu *popup = menu.GetSubMenu(0);
    for (const Entry &entry : std::as_const(texts))
        popup->ModifyMenu(UINT(entry.position), framework::MF_BYPOSITION | framework::MF_STRING,
                          popup->GetMenuItemID(entry.position), LoadLangString(entry.text));
    // For a group or the root at level 8 or deeper, Add Group is greyed.
    if (kind != NodeKind::Device && kind != NodeKind::StorageBox && kind != NodeKind::StorageServer
        && document()->GetNodeLevel(item) >= kDeepestGroupParentLevel)
        popup->EnableMenuItem(ID_NODE_ADD_GROUP, framework::MF_BYCOMMAND | framework::MF_GRAYED);
    // The hit point is in tree coordinates; the popup is placed in screen coordinates.
    const QPoint screen = tree.mapToGlobal(point);
    popup->TrackPopupMenu(framework::TPM_LEFTALIGN | framework::TPM_RIGHTBUTTON, screen.x(), screen.y(), this);
}

void OrbaTreeView::OnKeyDownNotify(framework::NMHDR *header, LRESULT *)
{
    const auto *key = reinterpret_cast<const framework::NMTVKEYDOWN *>(header);
    if (key->wVKey == VK_DELETE && key->flags == kDeleteKeyFlags)
        OnCommandDelete();
}

// With no parent frame nothing is handled. New and Open are posted; Save is sent and finishes
// before this returns.
bool OrbaTreeView::OnTreeChar(UINT character, UINT flags)
{
    framework::CWnd *frame = GetParentFrame();
    if (!frame)
        return false;
    if (character == kCtrlN && flags == kScanN)
        frame->PostMessage(WM_COMMAND, framework::ID_FILE_NEW, 0);
    else if (character == kCtrlO && flags == kScanO)
        frame->PostMessage(WM_COMMAND, framework::ID_FILE_OPEN, 0);
    else if (character == kCtrlS && flags == kScanS)
        frame->SendMessage(WM_COMMAND, ID_FILE_SAVE, 0);
    else
        return false;
    return true;
}

void OrbaTreeView::OnTreeKillFocus()
{
    // The control's own handling is left out, so the selection stays shown
    // while another pane has the focus.
}

// The item handle arrives in WPARAM; it is selected and expanded.
LRESULT OrbaTreeView::OnOpenGroup(WPARAM item, LPARAM)
{
    CTreeCtrl &tree = GetTreeCtrl();
    tree.SelectItem(HTREEITEM(item));
    tree.Expand(HTREEITEM(item), TVE_EXPAND);
    return 0;
}

LRESULT OrbaTreeView::OnDeviceInfoChanged(WPARAM, LPARAM)
{
    if (OrbaDocument *map = document())
        map->UpdateAllViews(nullptr);
    return 0;
}

LRESULT OrbaTreeView::OnSetMapTitle(WPARAM text, LPARAM)
{
    // The payload is taken, so this handler owns and frees the title; a missing payload changes
    // nothing.
    if (const std::unique_ptr<QString> title = platform::TakePayload<QString>(text))
        GetTreeCtrl().SetItemText(m_hRoot, *title);
    return 0;
}

LRESULT OrbaTreeView::OnSelectParentGroup(WPARAM, LPARAM)
{
    CTreeCtrl &tree = GetTreeCtrl();
    // When the current group has no parent item, the selection stays.
    if (const HTREEITEM parent = tree.GetParentItem(document()->m_nCurrentGroup))
        tree.SelectItem(parent);
    return 0;
}

LRESULT OrbaTreeView::OnDeleteSelected(WPARAM, LPARAM)
{
    CTreeCtrl &tree = GetTreeCtrl();
    // The parent is read before the delete, since the selected item is gone afterwards.
    const HTREEITEM parent = tree.GetParentItem(tree.GetSelectedItem());
    OnCommandDelete();
    if (parent)
        tree.SelectItem(parent);
    return 0;
}

LRESULT OrbaTreeView::OnSetItemText(WPARAM text, LPARAM item)
{
    if (const std::unique_ptr<QString> name = platform::TakePayload<QString>(text))
        GetTreeCtrl().SetItemText(HTREEITEM(item), *name);
    return 0;
}

LRESULT OrbaTreeView::OnNotifyDevicesDeleted(WPARAM, LPARAM)
{
    // The monitor pipe gets the delete notice only when it exists.
    if (CThreadNamedPipe *pipe = MonitorPipe())
        pipe->WriteCommand(PIPE_NOTIFY_DEL_MSG);
    return 0;
}

// Returns a state for the commands the tree decides and nullopt for all others. Copy, cut and
// paste through these ids stay disabled in the tree; Add Group also needs the selected level below
// 8, and with nothing selected the kind is 0, which disables every node command.
std::optional<bool> OrbaTreeView::IsCommandEnabled(UINT id)
{
    OrbaDocument *map = document();
    const HTREEITEM selected = GetTreeCtrl().GetSelectedItem();
    const uint8_t kind = KindOf(selected);
    const bool node = kind == NodeKind::Group || IsDeviceKind(kind);
    switch (id) {
    case ID_EDIT_DELETE:
    case ID_EDIT_RENAME:
        return node;
    case ID_EDIT_ADD_DEVICE:
        return kind == NodeKind::Root || node;
    case ID_EDIT_ADD_GROUP:
        return (kind == NodeKind::Root || node) && map->GetNodeLevel(selected) < kDeepestGroupParentLevel;
    case ID_EDIT_COPY_DEVICE:
    case ID_EDIT_CUT_DEVICE:
    case ID_EDIT_PASTE:
        return false;
    case ID_VIEW_BROWSE:
        return IsDeviceKind(kind);
    case ID_VIEW_ORBA_LOG:
    case ID_VIEW_ATS_LOG: {
        // g_nIpMode is read under g_csSnmp; the log commands are enabled only when it is nonzero.
        platform::CAutoCriticalSection lock(&g_csSnmp);
        return g_nIpMode != 0;
    }
    case ID_JUMP_TO_PARENT_GROUP:
        return map->m_nCurrentGroup != map->m_nRootId;
    case ID_CANCEL_BACKGROUND_COLOR:
        return map->GetGroupColour(map->m_nCurrentGroup) != 0xFFFFFF;
    case ID_CANCEL_BACKGROUND_IMAGE:
        return !map->GetGroupImage(map->m_nCurrentGroup).isEmpty();
    case ID_OPEN_QUORLANE:
        return map->HasDevices();
    default:
        return std::nullopt;
    }
}

void OrbaTreeView::OnUpdateCommand(framework::CCmdUI *cmdUI)
{
    ApplyCommandEnabling(cmdUI, IsCommandEnabled(cmdUI->m_nID), kTips);
}
