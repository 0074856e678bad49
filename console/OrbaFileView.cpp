/*
 * Shows the members of the document's current group as rows that hold only a node id and an image,
 * and reads each row's text from the nodes whenever the control asks. OnInitialUpdate builds the
 * image lists, columns and text callback once. Each OnUpdate then refills the rows from the node
 * list under g_csDocument and rebuilds m_memberIndex, which memberText searches. Status messages
 * change single rows' images, and blink ticks swap images on the rows that watchBlinkingRows
 * tracks. Style and background handlers change the control and also store the choice in the
 * document.
 */
#include "console/OrbaFileView.h"

#include "console/FileViewSort.h"

#include "engine/AppGlobals.h"
#include "engine/ConsoleHelpers.h"
#include "engine/ConsoleMessages.h"
#include "engine/LangString.h"
#include "console/MainApp.h"
#include "console/OrbaDocument.h"
#include "engine/PelwickIds.h"
#include "engine/PipeCommands.h"
#include "platform/core/AnsiCodePage.h"
#include "platform/core/CriticalSection.h"
#include "platform/framework/FrameWnd.h"
#include "platform/framework/Icons.h"
#include "platform/framework/Menu.h"
#include "platform/core/MessagePayload.h"

#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <algorithm>
#include <array>

namespace {

// Icon resources in image-list order: groups by status (0 to 6), devices by
// status (7 to 13), images kept for other views (14 to 41), blink partners (42 to 45).
constexpr std::array<int, 46> kStatusIcons = {
    190, 125, 126, 127, 128, 189, 129,
    198, 130, 131, 132, 133, 199, 134,
    193, 151, 155, 153, 152, 191, 154, 194, 168, 172, 170, 169, 192, 171, 200, 173, 177, 175, 174, 197, 176, 196,
    179, 182, 181, 180, 195, 178,
    204, 202, 205, 203};
// imageOf subtracts the status from this, so group images run backwards: a Normal (0) group shows
// image 6 and a Critical (5) group shows image 1.
constexpr int kFirstGroupImage = 6;
// Devices follow the same rule: a Critical (5) device shows 13 - 5 = 8 and a Warning (4) device
// shows 9.
constexpr int kFirstDeviceImage = 13;
// Images that blink and their partners: Critical and Warning groups and devices.
constexpr std::array<int, 4> kBlinking = {1, 2, 8, 9};
// Paired by index with kBlinking: image 1 swaps with 42, 2 with 43, 8 with 44 and 9 with 45.
constexpr std::array<int, 4> kBlinkPartners = {42, 43, 44, 45};

// The image a blinking image turns into at the next tick, and back; -1 for
// an image that does not blink.
int blinkPartner(int image)
{
    // Both directions are searched, so one tick turns 1 into 42 and the next turns 42 back into 1.
    for (size_t k = 0; k < kBlinking.size(); ++k) {
        if (image == kBlinking[k])
            return kBlinkPartners[k];
        if (image == kBlinkPartners[k])
            return kBlinking[k];
    }
    // OnBlinkTick takes -1 to mean the row has stopped blinking and drops it.
    return -1;
}
// textOf's status case and the re-sort test in OnListDeviceStatus both use this index.
constexpr int kStatusColumn = 3;
// White is the report style's background, and it is the colour stored when a group's colour is
// cancelled.
constexpr COLORREF kWhite = 0xFFFFFF;

struct Column
{
    // A language string id that OnInitialUpdate passes to LoadLangString.
    UINT header;
    int width;
};
// The order must match textOf's cases: name, address, firmware, status, MAC.
constexpr std::array<Column, 5> kColumns = {{{60470, 130}, {60471, 130}, {60472, 105}, {60473, 120}, {60474, 130}}};

constexpr std::array<const char *, 7> kStatusNames = {"Normal",  "CFail",    "Disconnect", "Information",
                                                      "Warning", "Critical", "Ignore"};
// Runs parallel to kStatusNames, so the same index gives the translated name.
constexpr std::array<UINT, 7> kStatusDisplayIds = {60621, 60636, 60620, 60532, 60533, 60534, 60635};
// The commands whose menu items and toolbar buttons the list enables while
// it is the active view.
constexpr UINT kEnabledCommands[] = {ID_EDIT_ADD_GROUP, ID_JUMP_TO_PARENT_GROUP, ID_EDIT_DELETE, ID_EDIT_RENAME,
                                     ID_VIEW_ORBA_LOG, ID_VIEW_ATS_LOG, ID_EDIT_COPY_DEVICE, ID_EDIT_CUT_DEVICE,
                                     ID_EDIT_PASTE, ID_VIEW_BROWSE, ID_CANCEL_BACKGROUND_COLOR,
                                     ID_CANCEL_BACKGROUND_IMAGE, ID_OPEN_QUORLANE};

// Indexed by a storage box's m_nStorageState.
constexpr std::array<const char *, 5> kStorageStates = {"Disconnect", "Normal", "Reboot", "Shutdown", "Upgrade"};

QString storageStateText(uint32_t state)
{
    return state < kStorageStates.size() ? QString::fromLatin1(kStorageStates[state]) : QStringLiteral("????");
}

// The list's column 3 for a node.
QString statusText(const Node &node)
{
    // A storage box's status column shows its storage state instead of its node status.
    if (node.m_cKind == NodeKind::StorageBox)
        return storageStateText(node.m_extras->m_nStorageState);
    // Made once: every row of a big map holds one of these few texts.
    static const std::array<QString, kStatusNames.size()> names = [] {
        std::array<QString, kStatusNames.size()> texts;
        for (size_t i = 0; i < texts.size(); ++i)
            texts[i] = QString::fromLatin1(kStatusNames[i]);
        return texts;
    }();
    return node.m_cStatus < names.size() ? names[node.m_cStatus] : QString::fromLatin1(StatusName(node.m_cStatus));
}

// The model code's eight hexadecimal digits as a number; 0 for any other text.
uint32_t deviceTypeOf(const QString &model)
{
    // "0000001A" has eight digits: six zeros, then '1' gives 1 and 'A' gives 1 << 4 | 10 = 26.
    // Lowercase letters or any other length give 0.
    if (model.size() != 8)
        return 0;
    uint32_t type = 0;
    for (const QChar c : model) {
        const char16_t u = c.unicode();
        if (u >= u'0' && u <= u'9')
            type = type << 4 | uint32_t(u - u'0');
        else if (u >= u'A' && u <= u'F')
            type = type << 4 | uint32_t(u - u'A' + 10);
        else
            return 0;
    }
    return type;
}

} // namespace

const char *StatusName(uint8_t status)
{
    return status < kStatusNames.size() ? kStatusNames[status] : "????";
}

QString StatusDisplayName(uint8_t status)
{
    return status < kStatusDisplayIds.size() ? LoadLangString(kStatusDisplayIds[status]) : QStringLiteral("????");
}

OrbaFileView::OrbaFileView()
    : m_dwListStyle(kListStyleIcon)
{
    MapMessage(WM_AUTOLOAD_MAP, &OrbaFileView::OnAutoLoadMap);
    MapMessage(WM_LIST_DEVICE_STATUS, &OrbaFileView::OnListDeviceStatus);
    MapMessage(WM_LIST_GROUP_STATUS, &OrbaFileView::OnListGroupStatus);
    MapMessage(WM_BLINK_TICK, &OrbaFileView::OnBlinkTick);
    MapMessage(WM_SET_ICON_STYLE, &OrbaFileView::OnSetIconStyle);
    MapMessage(WM_SET_REPORT_STYLE, &OrbaFileView::OnSetReportStyle);
    MapMessage(WM_TOGGLE_LIST_STYLE, &OrbaFileView::OnToggleListStyle);
    MapMessage(WM_SET_BACKGROUND_COLOR, &OrbaFileView::OnSetBackgroundColor);
    MapMessage(WM_CANCEL_BACKGROUND_COLOR, &OrbaFileView::OnCancelBackgroundColor);
    MapMessage(WM_SET_BACKGROUND_IMAGE, &OrbaFileView::OnSetBackgroundImage);
    MapMessage(WM_CANCEL_BACKGROUND_IMAGE, &OrbaFileView::OnCancelBackgroundImage);
    MapMessage(WM_ARRANGE_ICONS, &OrbaFileView::OnArrangeIcons);
    MapNotifyReflect(framework::NM_DBLCLK, [this](framework::NMHDR *h, LRESULT *r) { OnDblclk(h, r); });
    MapNotifyReflect(framework::NM_RCLICK, [this](framework::NMHDR *h, LRESULT *r) { OnRclick(h, r); });
    MapNotifyReflect(framework::LVN_COLUMNCLICK, [this](framework::NMHDR *h, LRESULT *r) { OnColumnclick(h, r); });
    MapNotifyReflect(framework::LVN_BEGINDRAG, [this](framework::NMHDR *h, LRESULT *r) { OnBegindrag(h, r); });
    MapNotifyReflect(framework::LVN_ENDLABELEDIT, [this](framework::NMHDR *h, LRESULT *r) { OnEndlabeledit(h, r); });
    MapNotifyReflect(framework::LVN_KEYDOWN, [this](framework::NMHDR *h, LRESULT *r) { OnKeydown(h, r); });
    for (const UINT id : {ID_NODE_DELETE, ID_EDIT_DELETE})
        MapCommand(id, &OrbaFileView::OnCommandDelete);
    for (const UINT id : {ID_NODE_RENAME, ID_EDIT_RENAME})
        MapCommand(id, &OrbaFileView::OnCommandRename);
    for (const UINT id : {ID_NODE_ADD_GROUP, ID_EDIT_ADD_GROUP})
        MapCommand(id, &OrbaFileView::OnCommandAddGroup);
    for (const UINT id : {ID_NODE_ADD_DEVICE, ID_EDIT_ADD_DEVICE})
        MapCommand(id, &OrbaFileView::OnCommandAddDevice);
    for (const UINT id : {ID_LIST_PASTE, ID_EDIT_PASTE})
        MapCommand(id, &OrbaFileView::OnCommandPaste);
    for (const UINT id : {ID_NODE_BROWSE, ID_VIEW_BROWSE})
        MapCommand(id, &OrbaFileView::OnCommandBrowse);
    MapCommand(ID_NODE_TRAP_HISTORY, &OrbaFileView::OnCommandTrapHistory);
    MapCommand(ID_LIST_ACKNOWLEDGE, &OrbaFileView::OnCommandAcknowledge);
    MapCommand(ID_NODE_PROPERTIES, &OrbaFileView::OnCommandProperties);
    MapCommand(ID_LIST_IGNORE, &OrbaFileView::OnCommandIgnore);
    for (const UINT id : {ID_LIST_COPY_DEVICE, ID_EDIT_COPY_DEVICE})
        MapCommand(id, &OrbaFileView::OnCommandCopy);
    for (const UINT id : {ID_LIST_CUT_DEVICE, ID_EDIT_CUT_DEVICE})
        MapCommand(id, &OrbaFileView::OnCommandCut);
    MapMessage(WM_PIPE_GET_ALL_DEVICE_INFO, &OrbaFileView::ReplyAllDeviceInfo);
    MapMessage(WM_PIPE_GET_DEVICE_INFO, &OrbaFileView::EchoDeviceInfo);
    MapCommand(ID_APPEND_TO_MONITOR, &OrbaFileView::OnAppendToDeviceMonitor);
    MapCommand(ID_LIST_ORBA_LOG, &OrbaFileView::OnCommandAdapterLog);
    for (const UINT id : kEnabledCommands)
        MapUpdateCommand(id, [this](framework::CCmdUI *cmdUI) { OnUpdateCommand(cmdUI); });
}

// Null when the view has no document or its document is not an OrbaDocument.
OrbaDocument *OrbaFileView::document() const
{
    return dynamic_cast<OrbaDocument *>(GetDocument());
}

bool OrbaFileView::isReport() const
{
    return m_dwListStyle == kListStyleReport;
}

// The message is posted, so it is queued and handled after this returns. Without a frame it is
// dropped.
void OrbaFileView::postToFrame(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (framework::CWnd *frame = GetParentFrame())
        frame->PostMessage(message, wParam, lParam);
}

// The list style is applied on every call. The part after the m_largeImages check runs only on the
// first call.
void OrbaFileView::OnInitialUpdate()
{
    CListView::OnInitialUpdate();
    // The frame learns this list's window handle.
    if (framework::CWnd *frame = GetParentFrame())
        frame->PostMessage(WM_REGISTER_LIST_VIEW, GetSafeHwnd(), 0);
    CListCtrl &list = GetListCtrl();
    if (OrbaDocument *map = document())
        m_dwListStyle = map->m_dwListStyle;
    // Restores the style stored in the document by OnSetIconStyle and OnSetReportStyle.
    list.ModifyStyle(LVS_TYPEMASK, m_dwListStyle);
    list.DeleteAllItems();
    if (m_largeImages.isCreated())
        return;

    // Once in the program's life.
    g_pMapDocument = document();
    m_nDragging = 0;
    // The connections are made before any row exists, so no structural change goes unnoticed.
    watchBlinkingRows();
    m_largeImages.Create(32, 32, ILC_COLOR | ILC_MASK, 0, 1);
    m_smallImages.Create(16, 16, ILC_COLOR | ILC_MASK, 0, 1);
    // Each icon goes into both lists at the same index, so a row's image number means the same
    // picture in icon and report style.
    for (const int icon : kStatusIcons) {
        // A picture smaller than the large list is scaled up as a bitmap:
        // an icon would keep its own size and draw small in the icon view.
        m_largeImages.Add(framework::LoadIcon(icon).pixmap(m_largeImages.GetImageSize()));
        m_smallImages.Add(framework::LoadIcon(icon));
    }
    list.SetImageList(&m_largeImages, LVSIL_NORMAL);
    list.SetImageList(&m_smallImages, LVSIL_SMALL);
    // Item data is the node id, and every visible text comes from memberText.
    list.SetTextCallback([this](LPARAM id, int column) { return memberText(uint32_t(id), column); });
    list.SetExtendedStyle(LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT);
    for (size_t i = 0; i < kColumns.size(); ++i)
        list.InsertColumn(int(i), LoadLangString(kColumns[i].header), LVCFMT_LEFT, kColumns[i].width);
}

int OrbaFileView::imageOf(const Node &node)
{
    // A Warning (4) device gives 13 - 4 = 9, which is one of the blinking images.
    return (node.m_cKind == NodeKind::Group ? kFirstGroupImage : kFirstDeviceImage) - node.m_cStatus;
}

QString OrbaFileView::textOf(const Node &node, int column)
{
    // A group's columns 1, 2 and 4 are empty; OnListGroupStatus relies on the empty address to
    // tell group rows from device rows.
    switch (column) {
    case 0:
        return node.m_strName;
    case 1:
        return node.isDevice() ? node.m_strIP : QString();
    case 2:
        return node.isDevice() ? node.m_product->m_strFirmware : QString();
    case kStatusColumn:
        return statusText(node);
    case 4:
        return node.isDevice() ? node.m_strMac : QString();
    default:
        return QString();
    }
}

// The node is looked up by binary search in m_memberIndex. The cached place is trusted only if it
// is still inside the list and holds the same id; otherwise the whole node list is scanned.
QString OrbaFileView::memberText(uint32_t id, int column)
{
    OrbaDocument *map = document();
    if (!map)
        return QString();
    // The lock is held until the text is copied out, so the node cannot change while it is read.
    platform::CAutoCriticalSection lock(&g_csDocument);
    const QList<Node> &nodes = map->m_nodeList;
    // lower_bound needs m_memberIndex sorted by id, which OnUpdate ensures after each fill.
    const auto found = std::lower_bound(m_memberIndex.cbegin(), m_memberIndex.cend(), id,
                                        [](const std::pair<uint32_t, uint32_t> &entry, uint32_t key) {
                                            return entry.first < key;
                                        });
    if (found != m_memberIndex.cend() && found->first == id && qsizetype(found->second) < nodes.size()
        && nodes[found->second].m_nId == id)
        return textOf(nodes[found->second], column);
    // The list moved since the list was filled (a node added or deleted
    // before the next rebuild).
    for (const Node &node : nodes)
        if (node.m_nId == id)
            return textOf(node, column);
    return QString();
}

// Report style always gets a white background with no image. In icon style the root group uses the
// map's own image and colour, and other groups use their stored ones. An image takes precedence
// over a colour.
void OrbaFileView::showGroupBackground()
{
    OrbaDocument *map = document();
    CListCtrl &list = GetListCtrl();
    if (isReport()) {
        list.SetBkImage(QString());
        list.SetBkColor(kWhite);
        return;
    }
    const bool root = map->m_nCurrentGroup == map->m_nRootId;
    const QString image = root ? map->m_strBackImage : map->GetGroupImage(map->m_nCurrentGroup);
    if (!image.isEmpty())
        list.SetBkImage(image, TRUE);
    else
        list.SetBkColor(root ? map->m_dwBackColor : map->GetGroupColour(map->m_nCurrentGroup));
}

void OrbaFileView::OnUpdate(framework::CView *sender, LPARAM hint, void *hintObject)
{
    CListView::OnUpdate(sender, hint, hintObject);
    OrbaDocument *map = document();
    if (!map)
        return;
    // The background is redrawn only when the group changed, not on every refill.
    if (map->m_nCurrentGroup != map->m_nPreviousGroup) {
        showGroupBackground();
        map->m_nPreviousGroup = map->m_nCurrentGroup;
    }
    CListCtrl &list = GetListCtrl();
    list.DeleteAllItems();
    // All members at once: item by item, a list of thousands of devices
    // takes seconds to fill. The rows hold no texts: they are read from
    // their nodes whenever they are shown or asked for.
    QVector<LPARAM> ids;
    QVector<int> images;
    // Each entry pairs a row number with a stored position; ids.size() before the append is that
    // row's number.
    QList<std::pair<int, QPoint>> placed;
    m_memberIndex.clear();
    {
        platform::CAutoCriticalSection lock(&g_csDocument);
        const QList<Node> &nodes = map->m_nodeList;
        const bool atRoot = map->m_nCurrentGroup == map->m_nRootId;
        for (qsizetype i = 0; i < nodes.size(); ++i) {
            const Node &node = nodes[i];
            // At the root, top-level nodes (parent 0, level 1) are members as well as children of
            // the root id.
            const bool member = node.m_nParentId == map->m_nCurrentGroup
                                || (atRoot && node.m_nParentId == 0 && node.m_cLevel == 1);
            if (!member)
                continue;
            // A position with either coordinate 0 counts as unplaced and is left to the control.
            // OnArrangeIcons clears positions to 0, 0.
            if (node.m_nPosX != 0 && node.m_nPosY != 0)
                placed.append({int(ids.size()), QPoint(node.m_nPosX, node.m_nPosY)});
            ids.append(LPARAM(node.m_nId));
            images.append(imageOf(node));
            // Records the node's index in the node list, so memberText can reach it without a
            // scan.
            m_memberIndex.append({node.m_nId, uint32_t(i)});
        }
    }
    // The first node of an id is the one its row shows.
    std::stable_sort(m_memberIndex.begin(), m_memberIndex.end(),
                     [](const auto &a, const auto &b) { return a.first < b.first; });
    m_memberIndex.squeeze();
    // The rows must exist before positions are set, so placement follows the append.
    list.AppendItems(ids, images);
    for (const auto &[row, position] : std::as_const(placed))
        list.SetItemPosition(row, position);
    // The stored sort is reapplied only in report style.
    if (map->m_nSortOrder != 0 && isReport())
        sortItems();
}

// Row ids are collected first. The keys are built from the nodes under the lock, and the sort
// itself runs with only the keys' address passed to Compare; the keys live until SortItems
// returns.
void OrbaFileView::sortItems()
{
    OrbaDocument *map = document();
    CListCtrl &list = GetListCtrl();
    QList<uint32_t> ids;
    for (int i = 0; i < list.GetItemCount(); ++i)
        ids.append(uint32_t(list.GetItemData(i)));
    SortKeys keys;
    {
        platform::CAutoCriticalSection lock(&g_csDocument);
        keys = SortKeys::Of(map->m_nodeList, ids, map->m_nSortColumn, map->m_nSortOrder);
    }
    list.SortItems(&SortKeys::Compare, reinterpret_cast<DWORD_PTR>(&keys));
}

LRESULT OrbaFileView::OnAutoLoadMap(WPARAM, LPARAM)
{
    if (OrbaDocument *map = document())
        map->OpenStartMap(g_strMapFilePath);
    CollectLocalAddresses(g_strLocalAddress);
    return 0;
}

LRESULT OrbaFileView::OnListDeviceStatus(WPARAM wParam, LPARAM lParam)
{
    // Only the items of the address change: no rebuild of the whole list.
    const QString address = platform::fromAnsi(QByteArray(reinterpret_cast<const char *>(wParam)));
    OrbaDocument *map = document();
    CListCtrl &list = GetListCtrl();
    bool changed = false;
    // Every row whose address column matches is changed, so a duplicate address updates each of
    // its rows.
    for (int i = 0; i < list.GetItemCount(); ++i) {
        if (!IsSameIpAddress(list.GetItemText(i, 1), address))
            continue;
        // The new image is kFirstDeviceImage - status: status 5 (Critical) gives 8.
        list.SetItemImage(i, kFirstDeviceImage - int(lParam));
        // The status column shows the node's status, which has changed.
        list.RedrawItems(i, i);
        changed = true;
    }
    if (changed && map) {
        map->m_bRebuildTree = 0;
        map->m_bRebuildTree2 = 0;
        // Rows are re-sorted only when the list is sorted by the status column in report style.
        if (map->m_nSortOrder != 0 && map->m_nSortColumn == kStatusColumn && isReport())
            sortItems();
    }
    return 0;
}

LRESULT OrbaFileView::OnListGroupStatus(WPARAM wParam, LPARAM lParam)
{
    const Node &group = *reinterpret_cast<const Node *>(wParam);
    OrbaDocument *map = document();
    if (!map || group.m_cKind != NodeKind::Group)
        return 0;
    // The group is visible if it belongs to the current group, or if it is top-level while the
    // root is shown.
    const bool shown = group.m_nParentId == map->m_nCurrentGroup
                       || (group.m_nParentId == 0 && map->m_nCurrentGroup == map->m_nRootId);
    if (!shown)
        return 0;
    CListCtrl &list = GetListCtrl();
    for (int i = 0; i < list.GetItemCount(); ++i) {
        // Rows are matched by name. An address text of at most one character picks out group rows,
        // so a device with the same name is skipped.
        if (list.GetItemText(i, 0) == group.m_strName && list.GetItemText(i, 1).size() <= 1) {
            list.SetItemImage(i, kFirstGroupImage - int(lParam));
            list.RedrawItems(i, i);
        }
    }
    return 0;
}

LRESULT OrbaFileView::OnBlinkTick(WPARAM, LPARAM)
{
    CListCtrl &list = GetListCtrl();
    // The row list is rebuilt lazily, on the first tick after any structural change.
    if (!m_blinkRowsKnown) {
        m_blinkRows.clear();
        for (int i = 0; i < list.GetItemCount(); ++i)
            if (blinkPartner(list.GetItemImage(i)) >= 0)
                m_blinkRows.push_back(i);
        m_blinkRowsKnown = true;
    }
    // Marks the tick in progress, so the dataChanged signals from its own SetItemImage calls are
    // ignored.
    m_blinking = true;
    // Rows whose image no longer blinks are removed. The others swap to their partner image, and
    // their ascending order is kept.
    std::erase_if(m_blinkRows, [&list](int row) {
        const int partner = blinkPartner(list.GetItemImage(row));
        if (partner < 0)
            return true;
        list.SetItemImage(row, partner);
        return false;
    });
    m_blinking = false;
    return 0;
}

void OrbaFileView::watchBlinkingRows()
{
    // Connected once, to the model of the control's current view.
    QAbstractItemModel *rows = GetListCtrl().currentView()->model();
    const auto moved = [this] { m_blinkRowsKnown = false; };
    QObject::connect(rows, &QAbstractItemModel::rowsInserted, rows, moved);
    QObject::connect(rows, &QAbstractItemModel::rowsRemoved, rows, moved);
    QObject::connect(rows, &QAbstractItemModel::rowsMoved, rows, moved);
    QObject::connect(rows, &QAbstractItemModel::layoutChanged, rows, moved);
    QObject::connect(rows, &QAbstractItemModel::modelReset, rows, moved);
    // A row whose image now blinks joins the rows a tick touches.
    QObject::connect(rows, &QAbstractItemModel::dataChanged, rows,
                     [this](const QModelIndex &first, const QModelIndex &last) {
                         // During a tick the row list is already being handled. When the list is
                         // unknown, the next tick's full scan will find the row anyway.
                         if (m_blinking || !m_blinkRowsKnown)
                             return;
                         const CListCtrl &list = GetListCtrl();
                         for (int row = first.row(); row <= last.row(); ++row) {
                             if (blinkPartner(list.GetItemImage(row)) < 0)
                                 continue;
                             // Inserting at the lower bound keeps m_blinkRows ascending and free
                             // of duplicates.
                             const auto at = std::lower_bound(m_blinkRows.begin(), m_blinkRows.end(), row);
                             if (at == m_blinkRows.end() || *at != row)
                                 m_blinkRows.insert(at, row);
                         }
                     });
}

LRESULT OrbaFileView::OnSetIconStyle(WPARAM, LPARAM)
{
    m_dwListStyle = kListStyleIcon;
    GetListCtrl().ModifyStyle(LVS_TYPEMASK, m_dwListStyle);
    // Stored in the document, so that OnInitialUpdate restores this style.
    document()->m_dwListStyle = m_dwListStyle;
    postToFrame(WM_CHECK_MENU_ITEM, ID_VIEW_ICON_STYLE, framework::MF_CHECKED);
    postToFrame(WM_CHECK_MENU_ITEM, ID_VIEW_REPORT_STYLE, framework::MF_UNCHECKED);
    // Icon style brings back the group's own image or colour.
    showGroupBackground();
    return 0;
}

LRESULT OrbaFileView::OnSetReportStyle(WPARAM, LPARAM)
{
    m_dwListStyle = kListStyleReport;
    CListCtrl &list = GetListCtrl();
    list.ModifyStyle(LVS_TYPEMASK, m_dwListStyle);
    document()->m_dwListStyle = m_dwListStyle;
    postToFrame(WM_CHECK_MENU_ITEM, ID_VIEW_REPORT_STYLE, framework::MF_CHECKED);
    postToFrame(WM_CHECK_MENU_ITEM, ID_VIEW_ICON_STYLE, framework::MF_UNCHECKED);
    // Report style always shows plain white, whatever the group stores.
    list.SetBkImage(QString());
    list.SetBkColor(kWhite);
    return 0;
}

LRESULT OrbaFileView::OnToggleListStyle(WPARAM, LPARAM)
{
    return isReport() ? OnSetIconStyle(0, 0) : OnSetReportStyle(0, 0);
}

LRESULT OrbaFileView::OnSetBackgroundColor(WPARAM color, LPARAM)
{
    CListCtrl &list = GetListCtrl();
    // In report style the colour is not shown, but it is still stored for the current group.
    if (!isReport())
        list.SetBkColor(COLORREF(color));
    list.update();
    document()->SetGroupColour(document()->m_nCurrentGroup, uint32_t(color));
    return 0;
}

LRESULT OrbaFileView::OnCancelBackgroundColor(WPARAM, LPARAM)
{
    CListCtrl &list = GetListCtrl();
    list.SetBkColor(kWhite);
    list.update();
    // Storing white makes ID_CANCEL_BACKGROUND_COLOR disabled for this group.
    document()->SetGroupColour(document()->m_nCurrentGroup, kWhite);
    return 0;
}

LRESULT OrbaFileView::OnSetBackgroundImage(WPARAM path, LPARAM)
{
    // Takes ownership of the posted path. A missing payload changes nothing.
    const std::unique_ptr<QString> picture = platform::TakePayload<QString>(path);
    if (!picture)
        return 0;
    CListCtrl &list = GetListCtrl();
    if (!isReport())
        list.SetBkImage(*picture, FALSE);
    list.update();
    document()->SetGroupImage(document()->m_nCurrentGroup, *picture);
    return 0;
}

LRESULT OrbaFileView::OnCancelBackgroundImage(WPARAM, LPARAM)
{
    OrbaDocument *map = document();
    CListCtrl &list = GetListCtrl();
    list.SetBkImage(QString());
    // With the image gone, icon style falls back to the group's stored colour.
    if (!isReport())
        list.SetBkColor(map->GetGroupColour(map->m_nCurrentGroup));
    list.update();
    map->SetGroupImage(map->m_nCurrentGroup, QString());
    return 0;
}

LRESULT OrbaFileView::OnArrangeIcons(WPARAM, LPARAM)
{
    OrbaDocument *map = document();
    CListCtrl &list = GetListCtrl();
    // Position 0, 0 marks a node as unplaced, so the refill below leaves its place to the control.
    for (int i = 0; i < list.GetItemCount(); ++i)
        map->SetNodePosition(uint32_t(list.GetItemData(i)), 0, 0);
    map->m_bRebuildTree = 0;
    // Refills every view, with no stored positions left, before the control lays the icons out.
    map->UpdateAllViews(nullptr);
    list.Arrange(LVA_DEFAULT);
    return 0;
}

void OrbaFileView::BuildPipeDeviceRecord(const Node &node, PipeDeviceRecord &record)
{
    // Resetting first leaves every unset field zero, including ipc_dwLen, which the caller fills
    // in.
    record = PipeDeviceRecord {};
    SetPipeText(record.ipc_szGroup, document()->GetParentName(node.m_nId));
    SetPipeText(record.ipc_szName, node.m_strName);
    SetPipeText(record.ipc_szIP, node.m_strIP);
    // The model code as a hexadecimal number, or 0 when it is not eight uppercase hex digits.
    record.ipc_dwType = deviceTypeOf(node.m_product->m_strModel);
    SetPipeText(record.ipc_szReadCommunity, node.m_access->m_strReadCommunity);
    SetPipeText(record.ipc_szV3User, node.m_access->m_strV3User);
    SetPipeText(record.ipc_szAuthPassword, node.m_access->m_strV3AuthPassword);
    SetPipeText(record.ipc_szPrivPassword, node.m_access->m_strV3PrivPassword);
    record.ipc_dwSecurityLevel = node.m_access->m_nV3SecurityLevel;
    record.ipc_dwAuthProtocol = node.m_access->m_nV3AuthProtocol;
    record.ipc_dwV3Option = 1;
    record.ipc_dwSnmpVersion = node.m_access->m_nSnmpVersion;
    record.ipc_dwInterfaceIndex = node.m_extras->m_nInterfaceIndex;
    SetPipeText(record.ipc_szWriteCommunity, node.m_access->m_strWriteCommunity);
    record.ipc_cStatus = node.m_cStatus;
}
