// The device list's commands. Structural changes run in the group tree,
// which the list first points at its current group or at the device.
#include "console/BrowseAddress.h"
#include "console/CommandEnabling.h"
#include "console/OrbaFileView.h"
#include "console/TreeDialogs.h"
#include "engine/AppGlobals.h"
#include "engine/ConsoleMessages.h"
#include "console/OrbaDocument.h"
#include "engine/PelwickIds.h"
#include "platform/core/CriticalSection.h"
#include "platform/core/MessagePayload.h"
#include "platform/framework/FrameWnd.h"

namespace {

// Adding a group is allowed only while the current group's level is below 8.
constexpr int kDeepestGroupParentLevel = 8;
// The colour OnCancelBackgroundColor stores. A group with this colour has nothing to cancel.
constexpr uint32_t kWhite = 0xFFFFFF;

// The tips ApplyCommandEnabling receives for these commands.
constexpr CommandTip kTips[] = {{ID_JUMP_TO_PARENT_GROUP, IDS_TIP_JUMP_TO_PARENT_GROUP},
                                {ID_EDIT_DELETE, IDS_TIP_DELETE},
                                {ID_EDIT_COPY_DEVICE, IDS_TIP_COPY_DEVICES},
                                {ID_EDIT_CUT_DEVICE, IDS_TIP_CUT_DEVICES},
                                {ID_EDIT_PASTE, IDS_TIP_PASTE_DEVICES},
                                {ID_OPEN_QUORLANE, IDS_TIP_OPEN_QUORLANE}};

} // namespace

// For each selected node, posts a pair that opens it in the tree and then deletes it. Queued in
// order, each delete runs after its own node is opened. The node's kind is read before any of the
// posts is handled.
void OrbaFileView::OnCommandDelete()
{
    bool anyDevice = false;
    for (const uint32_t id : selectedIds()) {
        anyDevice = anyDevice || document()->GetNodeCopy(id).isDevice();
        postToFrame(WM_OPEN_GROUP, id);
        postToFrame(WM_COMMAND, ID_NODE_DELETE);
    }
    // Sent once, after all the delete pairs, and only if a device was among them.
    if (anyDevice)
        postToFrame(WM_NOTIFY_DEVICES_DELETED);
}

void OrbaFileView::OnCommandAddGroup()
{
    // The tree must be at the current group before the add runs, so the open is posted first.
    postToFrame(WM_OPEN_GROUP, document()->m_nCurrentGroup);
    postToFrame(WM_TREE_ADD_GROUP);
}

void OrbaFileView::OnCommandAddDevice()
{
    postToFrame(WM_OPEN_GROUP, document()->m_nCurrentGroup);
    postToFrame(WM_TREE_ADD_DEVICE);
}

void OrbaFileView::OnCommandPaste()
{
    postToFrame(WM_OPEN_GROUP, document()->m_nCurrentGroup);
    postToFrame(WM_TREE_PASTE);
}

void OrbaFileView::OnCommandBrowse()
{
    // Only the first selected node is browsed.
    const QList<uint32_t> ids = selectedIds();
    if (ids.isEmpty())
        return;
    // Only an address literal becomes a web address; nothing else reaches the shell.
    if (const std::optional<QString> web = BrowseAddressOf(document()->GetNodeAddress(ids.first())))
        OpenBrowseAddress(*web);
}

void OrbaFileView::OnCommandTrapHistory()
{
    const QList<uint32_t> ids = selectedIds();
    // The false flag opens the history; OnCommandAcknowledge passes true for the same first
    // address.
    if (!ids.isEmpty())
        treeDialogs().trapHistory(this, document()->GetNodeAddress(ids.first()), false);
}

void OrbaFileView::OnCommandAcknowledge()
{
    const QList<uint32_t> ids = selectedIds();
    if (!ids.isEmpty())
        treeDialogs().trapHistory(this, document()->GetNodeAddress(ids.first()), true);
}

void OrbaFileView::OnCommandProperties()
{
    // Groups are skipped, and each selected device gets its own open and properties pair.
    for (const uint32_t id : selectedIds()) {
        if (!document()->GetNodeCopy(id).isDevice())
            continue;
        postToFrame(WM_OPEN_GROUP, id);
        postToFrame(WM_COMMAND, ID_NODE_PROPERTIES);
    }
}

// Only the first selected node is changed. Ignore toggles to Normal, and any other status becomes
// Ignore.
void OrbaFileView::OnCommandIgnore()
{
    const QList<uint32_t> ids = selectedIds();
    if (ids.isEmpty())
        return;
    OrbaDocument *map = document();
    QString address;
    {
        platform::CAutoCriticalSection lock(&g_csDocument);
        for (Node &node : map->m_nodeList) {
            if (node.m_nId == ids.first()) {
                // Changed under g_csDocument, which memberText and OnUpdate also take.
                node.m_cStatus = node.m_cStatus == kStatusIgnore ? kStatusNormal : kStatusIgnore;
                address = node.m_strIP;
                break;
            }
        }
    }
    map->SetModifiedFlag();
    // The main frame rates the address again from its events.
    if (framework::CWnd *frame = GetParentFrame())
        platform::SendMessage(frame->GetSafeHwnd(), WM_DEVICE_STATUS, std::make_unique<QString>(address), 0);
    map->m_bRebuildTree2 = 1;
    postToFrame(WM_DEVICE_INFO_CHANGED);
}

void OrbaFileView::OnCommandAdapterLog()
{
    const QList<uint32_t> ids = selectedIds();
    if (ids.isEmpty())
        return;
    const Node node = document()->GetNodeCopy(ids.first());
    // For a group, an empty address opens the log without a device.
    treeDialogs().adapterLog(node.isDevice() ? node.m_strIP : QString());
}

void OrbaFileView::OnCommandCopy()
{
    // Copy and cut differ only in this flag; the selection is collected the same way.
    document()->m_bCutMode = 0;
    CollectSelectedDevices();
}

void OrbaFileView::OnCommandCut()
{
    document()->m_bCutMode = 1;
    CollectSelectedDevices();
}

void OrbaFileView::CollectSelectedDevices()
{
    CListCtrl &list = GetListCtrl();
    // Cleared even when nothing is selected, which leaves nothing to paste.
    g_nodeClipboard.clear();
    QList<int> groups;
    for (POSITION position = list.GetFirstSelectedItemPosition(); position;) {
        const int item = list.GetNextSelectedItem(position);
        const uint32_t id = uint32_t(list.GetItemData(item));
        Node copy = document()->GetNodeCopy(id);
        if (!copy.isDevice()) {
            // Groups are not copied, and they are deselected only after the walk so the selection
            // positions stay valid.
            groups.append(item);
            continue;
        }
        // The paste finds the node it came from by this id.
        copy.m_nStoredId = id;
        g_nodeClipboard.append(copy);
    }
    for (const int item : std::as_const(groups))
        list.SetItemState(item, 0, LVIS_SELECTED);
}

// Returns nothing for ids it does not handle, which leaves them to others.
std::optional<bool> OrbaFileView::IsCommandEnabled(UINT id)
{
    OrbaDocument *map = document();
    CListCtrl &list = GetListCtrl();
    const uint8_t currentKind = map->GetNodeKind(map->m_nCurrentGroup);
    const bool atRoot = map->m_nCurrentGroup == map->m_nRootId;
    // The frame asks for every button while idle: the selection is read
    // only as far as the answer needs, never walked whole for a count.
    const int first = list.GetNextItem(-1, LVNI_SELECTED);
    // A single selection means there is a first selected item and no next one, found without
    // counting.
    const bool single = first >= 0 && list.GetNextItem(first, LVNI_SELECTED) < 0;
    const auto isDevice = [&](int item) {
        const uint8_t kind = map->GetNodeKind(uint32_t(list.GetItemData(item)));
        return kind == NodeKind::Device || kind == NodeKind::StorageBox || kind == NodeKind::StorageServer;
    };
    // Stops at the first selected device.
    const auto anyDevice = [&] {
        for (int item = first; item >= 0; item = list.GetNextItem(item, LVNI_SELECTED))
            if (isDevice(item))
                return true;
        return false;
    };
    switch (id) {
    case ID_EDIT_ADD_GROUP:
        // A current group at level 7 allows a new subgroup; at level 8 it does not.
        return map->GetNodeLevel(map->m_nCurrentGroup) < kDeepestGroupParentLevel;
    case ID_JUMP_TO_PARENT_GROUP:
        return !atRoot;
    case ID_EDIT_DELETE:
        return first >= 0 && (currentKind == NodeKind::Group || atRoot);
    case ID_EDIT_RENAME:
        return single && currentKind == NodeKind::Group;
    case ID_VIEW_ORBA_LOG:
    case ID_VIEW_ATS_LOG: {
        platform::CAutoCriticalSection lock(&g_csSnmp);
        return g_nIpMode != 0;
    }
    case ID_EDIT_COPY_DEVICE:
    case ID_EDIT_CUT_DEVICE:
        return anyDevice();
    case ID_EDIT_PASTE:
        // Paste needs an empty selection and a group or the root to paste into.
        return first < 0 && !g_nodeClipboard.isEmpty() && (atRoot || currentKind == NodeKind::Group);
    case ID_VIEW_BROWSE:
        return single && currentKind == NodeKind::Group && isDevice(first);
    case ID_CANCEL_BACKGROUND_COLOR:
        // Cancelling is offered only when the stored colour differs from the white a cancel
        // stores.
        return map->GetGroupColour(map->m_nCurrentGroup) != kWhite;
    case ID_CANCEL_BACKGROUND_IMAGE:
        return !map->GetGroupImage(map->m_nCurrentGroup).isEmpty();
    case ID_OPEN_QUORLANE:
        return map->HasDevices();
    default:
        return std::nullopt;
    }
}

void OrbaFileView::OnUpdateCommand(framework::CCmdUI *cmdUI)
{
    // A command IsCommandEnabled does not handle reaches ApplyCommandEnabling as nullopt.
    ApplyCommandEnabling(cmdUI, IsCommandEnabled(cmdUI->m_nID), kTips);
}
