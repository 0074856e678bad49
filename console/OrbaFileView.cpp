#include "console/OrbaFileView.h"

#include "engine/AppGlobals.h"
#include "engine/ConsoleHelpers.h"
#include "engine/ConsoleMessages.h"
#include "engine/LangString.h"
#include "engine/MainApp.h"
#include "engine/OrbaDocument.h"
#include "engine/PelwickIds.h"
#include "engine/PipeCommands.h"
#include "platform/core/AnsiCodePage.h"
#include "platform/core/CriticalSection.h"
#include "platform/framework/FrameWnd.h"
#include "platform/framework/Icons.h"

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
constexpr int kFirstGroupImage = 6;
constexpr int kFirstDeviceImage = 13;

struct Column
{
    UINT header;
    int width;
};
constexpr std::array<Column, 5> kColumns = {{{60470, 130}, {60471, 130}, {60472, 105}, {60473, 120}, {60474, 130}}};

constexpr std::array<const char *, 7> kStatusNames = {"Normal",  "CFail",    "Disconnect", "Information",
                                                      "Warning", "Critical", "Ignore"};
constexpr std::array<UINT, 7> kStatusDisplayIds = {60621, 60636, 60620, 60532, 60533, 60534, 60635};
constexpr std::array<const char *, 5> kStorageStates = {"Disconnect", "Normal", "Reboot", "Shutdown", "Upgrade"};

QString storageStateText(uint32_t state)
{
    return state < kStorageStates.size() ? QString::fromLatin1(kStorageStates[state]) : QStringLiteral("????");
}

// The model code's eight hexadecimal digits as a number; 0 for any other text.
uint32_t deviceTypeOf(const QString &model)
{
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
    MapMessage(WM_PIPE_GET_ALL_DEVICE_INFO, &OrbaFileView::ReplyAllDeviceInfo);
    MapMessage(WM_PIPE_GET_DEVICE_INFO, &OrbaFileView::EchoDeviceInfo);
    MapCommand(ID_APPEND_TO_MONITOR, &OrbaFileView::OnAppendToDeviceMonitor);
}

OrbaDocument *OrbaFileView::document() const
{
    return dynamic_cast<OrbaDocument *>(GetDocument());
}

void OrbaFileView::OnInitialUpdate()
{
    CListView::OnInitialUpdate();
    if (framework::CWnd *frame = GetParentFrame())
        frame->PostMessage(WM_REGISTER_LIST_VIEW, GetSafeHwnd(), 0);
    CListCtrl &list = GetListCtrl();
    if (OrbaDocument *map = document())
        m_dwListStyle = map->m_dwListStyle;
    list.ModifyStyle(LVS_TYPEMASK, m_dwListStyle);
    list.DeleteAllItems();
    if (m_largeImages.isCreated())
        return;

    // Once in the program's life.
    g_pMapDocument = document();
    m_largeImages.Create(32, 32, ILC_COLOR | ILC_MASK, 0, 1);
    m_smallImages.Create(16, 16, ILC_COLOR | ILC_MASK, 0, 1);
    for (const int icon : kStatusIcons) {
        m_largeImages.Add(framework::LoadIcon(icon));
        m_smallImages.Add(framework::LoadIcon(icon));
    }
    list.SetImageList(&m_largeImages, LVSIL_NORMAL);
    list.SetImageList(&m_smallImages, LVSIL_SMALL);
    list.SetExtendedStyle(LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT);
    for (size_t i = 0; i < kColumns.size(); ++i)
        list.InsertColumn(int(i), LoadLangString(kColumns[i].header), LVCFMT_LEFT, kColumns[i].width);
}

int OrbaFileView::imageOf(const Node &node)
{
    return (node.m_cKind == NodeKind::Group ? kFirstGroupImage : kFirstDeviceImage) - node.m_cStatus;
}

void OrbaFileView::insertMember(int index, const Node &node)
{
    CListCtrl &list = GetListCtrl();
    list.InsertItem(index, node.m_strName, imageOf(node));
    list.SetItemData(index, node.m_nId);
    if (node.isDevice()) {
        list.SetItemText(index, 1, node.m_strIP);
        list.SetItemText(index, 2, node.m_strFirmware);
        list.SetItemText(index, 4, node.m_strMac);
    }
    const bool storageBox = node.m_cKind == NodeKind::StorageBox;
    list.SetItemText(index, 3, storageBox ? storageStateText(node.m_nStorageState)
                                          : QString::fromLatin1(StatusName(node.m_cStatus)));
    if (node.m_nPosX != 0 && node.m_nPosY != 0)
        list.SetItemPosition(index, QPoint(node.m_nPosX, node.m_nPosY));
}

void OrbaFileView::showGroupBackground()
{
    OrbaDocument *map = document();
    CListCtrl &list = GetListCtrl();
    if (m_dwListStyle == kListStyleReport) {
        list.SetBkImage(QString());
        list.SetBkColor(0xFFFFFF);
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
    if (map->m_nCurrentGroup != map->m_nPreviousGroup) {
        showGroupBackground();
        map->m_nPreviousGroup = map->m_nCurrentGroup;
    }
    CListCtrl &list = GetListCtrl();
    list.DeleteAllItems();
    platform::CAutoCriticalSection lock(&g_csDocument);
    const bool atRoot = map->m_nCurrentGroup == map->m_nRootId;
    int index = 0;
    for (const Node &node : std::as_const(map->m_nodeList)) {
        const bool member = node.m_nParentId == map->m_nCurrentGroup
                            || (atRoot && node.m_nParentId == 0 && node.m_cLevel == 1);
        if (member)
            insertMember(index++, node);
    }
}

LRESULT OrbaFileView::OnAutoLoadMap(WPARAM, LPARAM)
{
    if (OrbaDocument *map = document())
        map->OnOpenDocument(g_strMapFilePath);
    CollectLocalAddresses(g_strLocalAddress);
    return 0;
}

LRESULT OrbaFileView::OnListDeviceStatus(WPARAM wParam, LPARAM lParam)
{
    const QString address = platform::fromAnsi(QByteArray(reinterpret_cast<const char *>(wParam)));
    CListCtrl &list = GetListCtrl();
    bool changed = false;
    for (int i = 0; i < list.GetItemCount(); ++i) {
        if (CMainApp::IsSameIpAddress(list.GetItemText(i, 1), address)) {
            list.SetItemImage(i, kFirstDeviceImage - int(lParam));
            changed = true;
        }
    }
    if (OrbaDocument *map = document(); changed && map) {
        map->m_bRebuildTree = 0;
        map->m_bRebuildTree2 = 0;
        map->UpdateAllViews(nullptr);
    }
    return 0;
}

LRESULT OrbaFileView::OnListGroupStatus(WPARAM wParam, LPARAM lParam)
{
    const Node &group = *reinterpret_cast<const Node *>(wParam);
    OrbaDocument *map = document();
    if (!map || group.m_cKind != NodeKind::Group)
        return 0;
    const bool shown = group.m_nParentId == map->m_nCurrentGroup
                       || (group.m_nParentId == 0 && map->m_nCurrentGroup == map->m_nRootId);
    if (!shown)
        return 0;
    CListCtrl &list = GetListCtrl();
    for (int i = 0; i < list.GetItemCount(); ++i)
        if (list.GetItemText(i, 0) == group.m_strName && list.GetItemText(i, 1).size() <= 1)
            list.SetItemImage(i, kFirstGroupImage - int(lParam));
    return 0;
}

void OrbaFileView::BuildPipeDeviceRecord(const Node &node, PipeDeviceRecord &record)
{
    record = PipeDeviceRecord {};
    SetPipeText(record.ipc_szGroup, document()->GetParentName(node.m_nId));
    SetPipeText(record.ipc_szName, node.m_strName);
    SetPipeText(record.ipc_szIP, node.m_strIP);
    record.ipc_dwType = deviceTypeOf(node.m_strModel);
    SetPipeText(record.ipc_szReadCommunity, node.m_strReadCommunity);
    SetPipeText(record.ipc_szV3User, node.m_strV3User);
    SetPipeText(record.ipc_szAuthPassword, node.m_strV3AuthPassword);
    SetPipeText(record.ipc_szPrivPassword, node.m_strV3PrivPassword);
    record.ipc_dwSecurityLevel = node.m_nV3SecurityLevel;
    record.ipc_dwAuthProtocol = node.m_nV3AuthProtocol;
    record.ipc_dwV3Option = 1;
    record.ipc_dwSnmpVersion = node.m_nSnmpVersion;
    record.ipc_dwInterfaceIndex = node.m_nInterfaceIndex;
    SetPipeText(record.ipc_szWriteCommunity, node.m_strWriteCommunity);
    record.ipc_cStatus = node.m_cStatus;
}
