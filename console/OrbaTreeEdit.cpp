// The group tree's editing commands and its commands on one device. Items
// and nodes change together; Delete and Paste let the next update rebuild
// the tree instead.
#include "console/BrowseAddress.h"
#include "console/NewGroupName.h"
#include "console/DescribeNode.h"
#include "console/NodeNames.h"
#include "console/OrbaFileView.h"
#include "console/OrbaTreeView.h"
#include "console/TreeDialogs.h"
#include "engine/AppGlobals.h"
#include "engine/ConsoleHelpers.h"
#include "engine/ConsoleMessages.h"
#include "engine/LangString.h"
#include "console/MainApp.h"
#include "console/OrbaDocument.h"
#include "engine/PelwickIds.h"
#include "engine/PipeCommands.h"
#include "engine/PipeRecords.h"
#include "engine/ThreadNamedPipe.h"
#include "engine/TrapLog.h"
#include "platform/core/AnsiCodePage.h"
#include "platform/core/CriticalSection.h"
#include "platform/core/MessagePayload.h"
#include "platform/framework/Edit.h"
#include "platform/framework/FrameWnd.h"

namespace {

// Images are picked as this base minus the status, so a group of status 2 shows image 4 and a
// device of status 2 image 11.
constexpr int kGroupImage = 6;
constexpr int kDeviceImage = 13;
constexpr int kEditLimit = 64;
// A trap-log line counts as unacknowledged when its acknowledged field starts with this text.
const QString kUnacknowledged = QStringLiteral("0");

} // namespace

// Sent, not posted, so the frame has taken the owned copy of the address and handled it before
// this returns.
void OrbaTreeView::SendDeviceStatus(const QString &address, LPARAM kind)
{
    if (framework::CWnd *frame = GetParentFrame())
        platform::SendMessage(frame->GetSafeHwnd(), WM_DEVICE_STATUS, std::make_unique<QString>(address), kind);
}

// Deletes the selected item and its node subtree, then tells the device monitor about addresses no
// longer in the map. The root item is never deleted.
void OrbaTreeView::OnCommandDelete()
{
    CTreeCtrl &tree = GetTreeCtrl();
    OrbaDocument *map = document();
    const HTREEITEM selected = tree.GetSelectedItem();
    if (!selected || selected == m_hRoot)
        return;
    // Removed quietly so the selection change it causes is not handled as a user's choice;
    // TakeSelectionAsCurrentGroup records the new selection afterwards.
    DeleteItemQuietly(selected);
    QStringList addresses;
    map->DeleteSubtree(selected, &addresses);
    TakeSelectionAsCurrentGroup();
    // A rebuild is requested, so the tree's next OnUpdate runs its level-by-level pass.
    map->m_bRebuildTree = 1;
    map->m_bRebuildTree2 = 0;
    map->UpdateAllViews(nullptr);
    // The device monitor forgets a device with its last node, whether that
    // went alone or with its group.
    addresses.removeDuplicates();
    for (const QString &address : std::as_const(addresses)) {
        if (map->IsDeviceAddressInMap(address))
            continue;
        // The record is zeroed and carries its own size before the address is copied in.
        PipeAddressRecord record {};
        record.ipc_dwLen = sizeof record;
        SetPipeText(record.ipc_szIP, address);
        if (CThreadNamedPipe *pipe = MonitorPipe())
            pipe->WriteCommand(PIPE_DEL_ONE_DEVICE, &record);
    }
}

void OrbaTreeView::OnCommandRename()
{
    CTreeCtrl &tree = GetTreeCtrl();
    if (const HTREEITEM selected = tree.GetSelectedItem())
        if (CEdit *editor = tree.EditLabel(selected))
            editor->LimitText(kEditLimit);
}

// The root's label cannot be edited: its editor is destroyed as soon as editing starts.
void OrbaTreeView::OnBeginlabeledit(framework::NMHDR *, LRESULT *)
{
    CTreeCtrl &tree = GetTreeCtrl();
    if (tree.GetSelectedItem() == m_hRoot)
        if (CEdit *editor = tree.GetEditControl())
            editor->DestroyWindow();
}

void OrbaTreeView::OnEndlabeledit(framework::NMHDR *header, LRESULT *result)
{
    // The control keeps its text; an accepted name is applied here.
    *result = FALSE;
    const auto *info = reinterpret_cast<const framework::NMTVDISPINFO *>(header);
    CTreeCtrl &tree = GetTreeCtrl();
    OrbaDocument *map = document();
    const HTREEITEM selected = tree.GetSelectedItem();
    if (!map || info->item.pszText.isNull() || !selected || selected == m_hRoot)
        return;
    // Only the first line is kept, cut to kEditLimit characters: "Core\nEdge" becomes "Core".
    const QString name = info->item.pszText.section(QLatin1Char('\n'), 0, 0).left(kEditLimit);
    if (!IsAcceptableNodeName(name)) {
        ShowNameRefusal(this);
        return;
    }
    if (RefuseUnheldName(this, name))
        return;
    const uint8_t kind = map->GetNodeKind(selected);
    const QByteArray ansiName = platform::toAnsi(name);
    // Only groups refuse a name a sibling already has; devices may share names.
    if (kind == NodeKind::Group && map->HasSiblingWithName(ansiName, tree.GetParentItem(selected)))
        return;
    tree.SetItemText(selected, name);
    map->SetNodeName(selected, ansiName);
    map->m_bRebuildTree = 0;
    map->UpdateAllViews(nullptr);
    if (!IsDeviceKind(kind))
        return;
    // A device is one unit however many groups show it.
    Node renamed = map->GetNodeCopy(selected);
    renamed.m_strName = platform::fromAnsi(ansiName);
    QList<uint32_t> ids;
    // Each id RenameByAddress returns has its item take the new name.
    map->RenameByAddress(renamed, ids);
    for (const uint32_t id : std::as_const(ids))
        tree.SetItemText(id, renamed.m_strName);
    map->UpdateAllViews(nullptr);
}

void OrbaTreeView::OnBegindrag(framework::NMHDR *header, LRESULT *)
{
    const auto *drag = reinterpret_cast<const framework::NMTREEVIEW *>(header);
    CTreeCtrl &tree = GetTreeCtrl();
    const HTREEITEM item = drag->itemNew.hItem;
    if (!IsDeviceKind(KindOf(item)))
        return;
    m_pDragImage.reset(tree.CreateDragImage(item));
    if (!m_pDragImage)
        return;
    m_hDragItem = item;
    m_nDragging = 1;
    m_pDragImage->BeginDrag(0, QPoint(8, 8));
    tree.update();
    CImageList::DragEnter(&tree, drag->ptDrag);
    CImageList::DragMove(drag->ptDrag);
    // Drops are accepted only on siblings under this parent, so a drag reorders items within one
    // group.
    m_hDragParent = tree.GetParentItem(item);
}

void OrbaTreeView::OnTreeMouseMove(UINT flags, QPoint point)
{
    CTreeCtrl &tree = GetTreeCtrl();
    if (m_nDragging) {
        CImageList::DragMove(point);
        UINT where = 0;
        const HTREEITEM target = tree.HitTest(point, &where);
        // A target is a sibling other than the dragged item; over its icon the drag image is
        // hidden and the item is highlighted as the drop target, elsewhere on it the image shows
        // again. m_hDropTarget keeps the same target from being selected twice.
        if (target && target != m_hDragItem && tree.GetParentItem(target) == m_hDragParent) {
            if (where & TVHT_ONITEMICON) {
                CImageList::DragShowNolock(FALSE);
                if (target != m_hDropTarget) {
                    tree.SelectDropTarget(target);
                    m_hDropTarget = target;
                }
            } else {
                CImageList::DragShowNolock(TRUE);
            }
        }
    }
    tree.CTreeCtrl::OnMouseMove(flags, point);
}

void OrbaTreeView::OnTreeLButtonUp(UINT flags, QPoint point)
{
    CTreeCtrl &tree = GetTreeCtrl();
    tree.CTreeCtrl::OnLButtonUp(flags, point);
    if (!m_nDragging)
        return;
    m_nDragging = 0;
    CImageList::DragLeave(&tree);
    CImageList::EndDrag();
    m_pDragImage.reset();
    tree.update();
    UINT where = 0;
    const HTREEITEM target = tree.HitTest(point, &where);
    tree.SelectDropTarget(0);
    m_hDropTarget = 0;
    // The same conditions as during the move must hold at the release point, or nothing is moved.
    if (!target || target == m_hDragItem || tree.GetParentItem(target) != m_hDragParent || !(where & TVHT_ONITEMICON))
        return;

    OrbaDocument *map = document();
    int image = 0, selectedImage = 0;
    tree.GetItemImage(m_hDragItem, image, selectedImage);
    // The copy is inserted after the target, with the old item's text and images, before the old
    // item is deleted.
    const HTREEITEM moved = tree.InsertItem(tree.GetItemText(m_hDragItem), image, selectedImage, m_hDragParent, target);
    // The node is copied before its item goes; the new node takes the new item's handle as its id,
    // and the old node is removed by DeleteSubtree.
    const Node node = map->GetNodeCopy(m_hDragItem);
    DeleteItemQuietly(m_hDragItem);
    NodeDescription description = DescribeNode(node);
    description.id = moved;
    description.parentId = m_hDragParent;
    description.insertAfter = 1;
    description.insertAfterId = target;
    map->AddNode(description);
    map->DeleteSubtree(m_hDragItem);
    m_hDragItem = 0;
    // The list shows the new order and the moved device's new id.
    TakeSelectionAsCurrentGroup();
    map->m_bRebuildTree = 0;
    map->m_bRebuildTree2 = 0;
    map->UpdateAllViews(nullptr);
    SendDeviceStatus(node.m_strIP, 0);
}

// A new group gets a generated name under the selected item, which is expanded; the item is
// created first and its handle becomes the node's id.
void OrbaTreeView::OnCommandAddGroup()
{
    CTreeCtrl &tree = GetTreeCtrl();
    OrbaDocument *map = document();
    const HTREEITEM parent = tree.GetSelectedItem();
    if (!parent)
        return;
    QString name;
    {
        platform::CAutoCriticalSection lock(&g_csDocument);
        // The name is made from the node list under g_csDocument; children of the root are named
        // against parent 0.
        name = MakeNewGroupName(map->m_nodeList, parent == m_hRoot ? 0 : parent);
    }
    const HTREEITEM item = tree.InsertItem(name, kGroupImage, kGroupImage, parent, TVI_LAST);
    tree.Expand(parent, TVE_EXPAND);
    NodeDescription group;
    group.kind = NodeKind::Group;
    group.name = name;
    group.parentId = parent;
    group.id = item;
    map->AddNode(group);
    map->m_bRebuildTree = 0;
    map->m_bRebuildTree2 = 0;
    map->UpdateAllViews(nullptr);
}

// Adds each device the dialog marked with kMarkAddUp under the selected item, refusing one whose
// address a sibling already has. The views are refreshed even when the dialog is cancelled.
void OrbaTreeView::OnCommandAddDevice()
{
    CTreeCtrl &tree = GetTreeCtrl();
    OrbaDocument *map = document();
    const HTREEITEM parent = tree.GetSelectedItem();
    if (!parent)
        return;
    if (treeDialogs().addDevice(this) == IDOK) {
        for (const Node &entry : std::as_const(g_addDeviceList)) {
            if (entry.m_extras->m_strMark != kMarkAddUp)
                continue;
            if (map->HasSiblingWithAddress(entry, parent)) {
                MessageBox(entry.m_strIP + LoadLangString(IDS_ALREADY_IN_GROUP), LoadLangString(IDS_ERROR_CAPTION),
                           MB_ICONSTOP);
                continue;
            }
            const HTREEITEM item = tree.InsertItem(entry.m_strName, kDeviceImage, kDeviceImage, parent, TVI_LAST);
            tree.Expand(parent, TVE_EXPAND);
            QList<uint32_t> ids;
            // Before the new node exists, nodes elsewhere with this address take the entry's name;
            // their items are renamed by WM_SET_ITEM_TEXT messages posted to this view.
            map->RenameByAddress(entry, ids);
            for (const uint32_t id : std::as_const(ids))
                platform::PostMessage(GetSafeHwnd(), WM_SET_ITEM_TEXT, std::make_unique<QString>(entry.m_strName),
                                      LPARAM(id));
            NodeDescription device = DescribeNode(entry);
            device.parentId = parent;
            device.id = item;
            // A new node starts at position (0,0) with status 0, colour 0 and no image, whatever
            // the dialog entry held.
            device.posX = device.posY = 0;
            device.status = 0;
            device.color = 0;
            device.image.clear();
            map->AddNode(device);
        }
        tree.update();
    }
    map->m_bRebuildTree = 0;
    map->m_bRebuildTree2 = 0;
    map->UpdateAllViews(nullptr);
}

// Every clipboard entry gets the mark "?", so only the entries a paste refuses carry kMarkNotPaste
// afterwards.
void OrbaTreeView::ResetClipboardMarks()
{
    for (Node &entry : g_nodeClipboard)
        entry.m_extras.edit().m_strMark = QStringLiteral("?");
}

void OrbaTreeView::OnCommandPaste()
{
    CTreeCtrl &tree = GetTreeCtrl();
    OrbaDocument *map = document();
    const HTREEITEM target = tree.GetSelectedItem();
    if (!target)
        return;
    const bool atRoot = target == m_hRoot;
    const uint32_t parentId = atRoot ? 0 : target;
    // Children of the root are at level 1, so pasted entries get the target's level plus one: into
    // a level-2 group they land at level 3.
    const uint8_t level = atRoot ? 0 : map->GetNodeLevel(target);
    ResetClipboardMarks();
    for (Node &entry : g_nodeClipboard) {
        // An entry whose address a sibling already has is marked kMarkNotPaste and reported; every
        // later step skips it.
        if (map->HasSiblingWithAddress(entry, target)) {
            entry.m_extras.edit().m_strMark = kMarkNotPaste;
            MessageBox(LoadLangString(IDS_NO_REPEATED_PASTE) + entry.m_strIP + QStringLiteral(")."),
                       LoadLangString(IDS_ERROR_CAPTION), MB_ICONSTOP);
            continue;
        }
        entry.m_nParentId = parentId;
        entry.m_cLevel = uint8_t(level + 1);
        // Each accepted entry gets a new item, with the device image for its status, whose handle
        // becomes its id.
        const int image = kDeviceImage - entry.m_cStatus;
        entry.m_nId = tree.InsertItem(entry.m_strName, image, image, target, TVI_LAST);
    }
    // After a cut, the originals of the accepted entries, found by m_nStoredId, leave the map and
    // the tree; cut mode is used up by this paste.
    if (map->m_bCutMode) {
        map->m_bCutMode = 0;
        for (const Node &entry : std::as_const(g_nodeClipboard)) {
            if (entry.m_extras->m_strMark == kMarkNotPaste)
                continue;
            map->DeleteSubtree(entry.m_nStoredId);
            DeleteItemQuietly(entry.m_nStoredId);
        }
    }
    map->PasteNodes(parentId);
    for (const Node &entry : std::as_const(g_nodeClipboard))
        if (entry.m_extras->m_strMark != kMarkNotPaste)
            SendDeviceStatus(entry.m_strIP, 1);
    map->m_bRebuildTree = 1;
    map->UpdateAllViews(nullptr);
}

void OrbaTreeView::OnCommandTrapHistory()
{
    const HTREEITEM selected = GetTreeCtrl().GetSelectedItem();
    if (!selected)
        return;
    treeDialogs().trapHistory(this, document()->GetNodeAddress(selected), false);
}

void OrbaTreeView::OnCommandBrowse()
{
    const HTREEITEM selected = GetTreeCtrl().GetSelectedItem();
    if (!selected)
        return;
    // Only an address literal becomes a web address; nothing else reaches the shell.
    if (const std::optional<QString> web = BrowseAddressOf(document()->GetNodeAddress(selected)))
        OpenBrowseAddress(*web);
}

// Fills the properties text's %s place holders in turn with name, address, MAC, firmware, status
// name and the last unacknowledged trap message.
void OrbaTreeView::OnCommandProperties()
{
    const HTREEITEM selected = GetTreeCtrl().GetSelectedItem();
    if (!selected)
        return;
    const Node node = document()->GetNodeCopy(selected);
    QString trap = LoadTrapLogForNode(node.m_strIP);
    if (trap.isEmpty())
        trap = LoadLangString(IDS_NO_FINAL_TRAP);
    QString text = LoadLangString(IDS_DEVICE_PROPERTIES_TEXT);
    qsizetype from = 0;
    // Extra values are dropped when the text has fewer place holders; surplus place holders stay
    // as they are.
    for (const QString &value : {node.m_strName, node.m_strIP, node.m_strMac, node.m_product->m_strFirmware,
                                 StatusDisplayName(node.m_cStatus), trap}) {
        const qsizetype at = text.indexOf(QStringLiteral("%s"), from);
        if (at < 0)
            break;
        // A value is never read as a further place holder.
        text.replace(at, 2, value);
        // The search resumes after the inserted value: with the name "a%sb", the next %s found is
        // the text's own second one.
        from = at + value.size();
    }
    MessageBox(text, LoadLangString(IDS_DEVICE_PROPERTIES), MB_ICONINFORMATION);
}

// Reads the current period's trap log and returns the message of the last unacknowledged line for
// this address, as later matches overwrite earlier ones, or an empty string when none matches.
QString OrbaTreeView::LoadTrapLogForNode(const QString &address)
{
    enum { Address = 3, Message = 4, Acknowledged = 10 };
    QString result;
    ReadTrapLog(TrapLogScope::CurrentPeriod, [&](const TrapLogLine &line) {
        if (IsSameIpAddress(line.field(Address), address) && line.field(Acknowledged).startsWith(kUnacknowledged))
            result = line.field(Message);
    });
    return result;
}
