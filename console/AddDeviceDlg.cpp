/*
 * Runs the Add Device dialog over the shared candidate list g_addDeviceList. Discovery, entry,
 * editing and removal change that list first, and FillDiscoveredList rebuilds the list control
 * from it, storing each row's list index as its item data. A click on the address or name column
 * sorts the rows, and a click on a credential column sets that value on every candidate. A 3 s
 * timer starts a worker that asks the candidates again and posts the first changed reachability
 * back as WM_REPROBED, where the thread is joined and the row icon updated. Add runs the add
 * procedure on each selected row and closes with IDOK once any candidate passes.
 */
#include "console/AddDeviceDlg.h"

#include "console/CListCtrlNotify.h"
#include "console/DlgRWCommunityV3.h"
#include "console/NewDeviceDlg.h"
#include "console/RWCommunityDlg.h"
#include "engine/AddDeviceProcedure.h"
#include "engine/AppGlobals.h"
#include "engine/ConsoleHelpers.h"
#include "engine/LangString.h"
#include "engine/Node.h"
#include "engine/PelwickIds.h"
#include "engine/TftpDiscovery.h"
#include "engine/TftpStatusRead.h"
#include "platform/core/AnsweringWait.h"
#include "platform/core/MessagePayload.h"
#include "platform/framework/Icons.h"
#include "platform/framework/ItemNotify.h"
#include "platform/framework/WindowStyles.h"

#include <QApplication>
#include <QProgressDialog>
#include <QTimer>

#include <arpa/inet.h>
#include <memory>
#include <optional>
#include <thread>

using namespace add_device_dialog;

namespace {

constexpr UINT kListId = 5000;
constexpr UINT_PTR kReprobeTimer = 7;
constexpr UINT kReprobeMs = 3000;
// Positions in m_imageList, which is filled from kIcons in this order, so 11 is the twelfth icon
// and 13 the fourteenth.
constexpr int kImageUnreachable = 11;
constexpr int kImageNormal = 13;
const int kIcons[] = {190, 125, 126, 127, 128, 189, 129, 198, 130, 131, 132, 133, 199, 134, 184, 185};

// From the re-probing worker: a ReprobeResult payload.
constexpr UINT WM_REPROBED = WM_APP + 1;

// A candidate as the re-probe sees it.
struct ProbeTarget
{
    QString address;
    bool unreachable = false;
};

struct ReprobeResult
{
    // Carried back into m_nReprobeCounter, so the every-third rhythm continues across rounds.
    int counter = 0;
    // The first candidate whose reachability changed; none when empty.
    QString address;
    bool unreachable = false;
};

// The re-probe's walk: the candidates found unreachable are asked again on
// every third visit only (one counter for the whole list), the others each
// time, and the walk stops at the first whose answer changed.
ReprobeResult reprobeWalk(const QList<ProbeTarget> &targets, int counter)
{
    // Example with counter 0 and three unreachable targets: the first two are skipped (counter 1,
    // then 2), and the third is asked and resets the counter to 0. A reachable target is asked
    // every time.
    ReprobeResult result;
    for (const ProbeTarget &target : targets) {
        if (target.unreachable) {
            if (counter != 2) {
                ++counter;
                continue;
            }
            counter = 0;
            // An unreachable target that answers (1) is reported as reachable again. A reachable
            // one that does not answer (0) is reported as unreachable. Any other return leaves the
            // walk going.
            if (TftpUniReadReq(target.address, nullptr, 1) == 1) {
                result.address = target.address;
                result.unreachable = false;
                break;
            }
        } else if (TftpUniReadReq(target.address, nullptr, 1) == 0) {
            result.address = target.address;
            result.unreachable = true;
            break;
        }
    }
    result.counter = counter;
    return result;
}

QString masked(const QString &secret)
{
    // Only shows whether a secret is set, never its length or content; an empty secret stays an
    // empty cell.
    return secret.isEmpty() ? QString() : QStringLiteral("****");
}

QString levelText(uint32_t level)
{
    switch (level) {
    case 1: return QStringLiteral("noAuthNOPriv");
    case 2: return QStringLiteral("AuthNOPriv");
    case 3: return QStringLiteral("AuthPriv");
    default: return {};
    }
}

QString protocolText(uint32_t protocol)
{
    switch (protocol) {
    case 1: return QStringLiteral("HMAC-MD5");
    case 2: return QStringLiteral("HMAC-SHA");
    default: return {};
    }
}

// A dotted IPv4 text as a host-order number; anything else sorts last.
uint32_t sortableAddress(const QString &text)
{
    in_addr address{};
    if (inet_pton(AF_INET, text.toLatin1().constData(), &address) != 1)
        return 0xFFFFFFFFu;
    return ntohl(address.s_addr);
}

int CompareUnsigned(uint32_t a, uint32_t b)
{
    return a < b ? -1 : a > b ? 1 : 0;
}

// The texts of the clicked column by row index, as the fill left them.
struct SortData
{
    QStringList texts;
    int column = 0;
    int direction = 1;
};

int CompareRows(LPARAM first, LPARAM second, LPARAM data)
{
    // The LPARAMs are the rows' item data, the g_addDeviceList indices that FillDiscoveredList
    // set. SortByColumn collected texts in that same row order just after a refill, so index and
    // text line up.
    const auto *sort = reinterpret_cast<const SortData *>(data);
    // Direction 2 swaps the operands, which turns the ascending compare into a descending one.
    if (sort->direction == 2)
        std::swap(first, second);
    const QString &a = sort->texts.value(int(first));
    const QString &b = sort->texts.value(int(second));
    // The name column compares as plain text. Every other column, in practice the address column,
    // compares numerically, and non-IPv4 text goes last when ascending.
    if (sort->column == 1)
        return a < b ? -1 : a > b ? 1 : 0;
    return CompareUnsigned(sortableAddress(a), sortableAddress(b));
}

class WaitCursor
{
public:
    // Scoped, so the cursor is restored on every return path of the caller.
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

} // namespace

AddDeviceDlg::AddDeviceDlg(framework::CWnd *parent, OrbaMap *document)
    : CDialog(IDD_ADD_DEVICE, parent), m_pDocument(document)
{
    MapCommand(IDC_NEW, &AddDeviceDlg::OnNew);
    MapCommand(IDC_MODIFY, &AddDeviceDlg::OnModify);
    MapCommand(IDC_REMOVE, &AddDeviceDlg::OnRemove);
    MapCommand(IDC_DISCOVERY, &AddDeviceDlg::OnDiscovery);
    MapCommand(IDC_ADD, &AddDeviceDlg::OnAdd);
    MapCommand(IDC_CLOSE, [this] { EndDialog(IDCANCEL); });
    MapCommand(IDC_SNMP_V1, [this] { OnVersion(1); });
    MapCommand(IDC_SNMP_V2C, [this] { OnVersion(2); });
    MapCommand(IDC_SNMP_V3, [this] { OnVersion(3); });
    // A delete notification from the list takes the same path as the Remove button.
    MapNotify(kListId, int(kListNotifyDelete), [this](framework::NMHDR *, LRESULT *) { OnRemove(); });
    MapMessage(WM_TIMER, &AddDeviceDlg::OnTimer);
    MapMessage(WM_REPROBED, &AddDeviceDlg::OnReprobed);
}

BOOL AddDeviceDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    // Each opening of the dialog starts with an empty candidate list.
    g_addDeviceList.clear();
    for (const UINT id : {IDC_ADD, IDC_REMOVE, IDC_MODIFY})
        GetDlgItem(int(id))->EnableWindow(FALSE);
    CheckDlgButton(IDC_SNMP_V1, 1);
    CheckDlgButton(IDC_SNMP_V2C, 0);
    CheckDlgButton(IDC_SNMP_V3, 0);
    m_nVersionMode = 1;

    framework::CWnd *placeholder = GetDlgItem(IDC_LIST_PLACEHOLDER);
    // The placeholder only supplies the list's size. The real list is created in its place at a
    // fixed position and made 20 pixels taller.
    placeholder->ShowWindow(framework::SW_HIDE);
    placeholder->EnableWindow(FALSE);
    QRect area;
    placeholder->GetClientRect(&area);
    m_pList = new CListCtrlNotify(GetWidget(), LVS_REPORT | LVS_SHOWSELALWAYS);
    m_pList->SetDlgCtrlID(kListId);
    framework::setControlId(m_pList, int(kListId));
    m_pList->setGeometry(25, 75, area.width(), area.height() + 20);
    m_pList->show();

    m_imageList.Create(16, 16, 0, 16, 1);
    for (const int icon : kIcons)
        m_imageList.Add(framework::LoadIcon(icon));
    m_pList->SetImageList(&m_imageList, LVSIL_SMALL);
    m_pList->SetExtendedStyle(LVS_EX_GRIDLINES | LVS_EX_SUBITEMIMAGES | LVS_EX_FULLROWSELECT);
    const std::pair<UINT, int> columns[] = {{IDS_ADD_COLUMN_ADDRESS, 125},
                                            {IDS_ADD_COLUMN_NAME, 115},
                                            {IDS_ADD_COLUMN_READ, 90},
                                            {IDS_ADD_COLUMN_WRITE, 95}};
    for (int i = 0; i < int(std::size(columns)); ++i)
        m_pList->InsertColumn(i, LoadLangString(columns[i].first), LVCFMT_CENTER, columns[i].second);
    // Both handlers run inside the list's own signals, so they stop with the list.
    QObject::connect(m_pList, &CListCtrl::columnClick, m_pList, [this](int column) { OnColumnClick(column); });
    QObject::connect(m_pList, &CListCtrl::itemChanged, m_pList, [this](const ListViewNotify &) { OnSelectionChanged(); });

    // Starting at 2 makes the first column click sort ascending, because SortByColumn flips the
    // direction before sorting.
    m_nSortDirection = 2;
    // The reprobe timer runs for the dialog's whole lifetime. Reprobe skips a tick while a round
    // is still in progress.
    SetTimer(kReprobeTimer, kReprobeMs);
    if (GetWindowsVersionClass() == 1 && g_nIpMode == 0)
        GetDlgItem(IDC_DISCOVERY)->EnableWindow(FALSE);

    SetWindowText(LoadLangString(IDS_ADD_CAPTION));
    const std::pair<UINT, UINT> texts[] = {{IDC_NEW, IDS_ADD_NEW},           {IDC_MODIFY, IDS_ADD_MODIFY},
                                           {IDC_REMOVE, IDS_ADD_REMOVE},     {IDC_DISCOVERY, IDS_ADD_DISCOVERY},
                                           {IDC_ADD, IDS_ADD_ADD},           {IDC_CLOSE, IDS_ADD_CLOSE},
                                           {IDC_NEW_V3, IDS_ADD_NEW_V3},     {IDC_LIST_FRAME, IDS_ADD_DEVICE_LIST},
                                           {IDC_COUNT, IDS_ADD_TOTAL_FOUND}};
    for (const auto &[control, text] : texts)
        SetDlgItemText(int(control), LoadLangString(text));
    m_nReprobeCounter = 0;
    m_pList->setFocus();
    // Focus has already been given to the list just above, so the dialog reports that it set the
    // focus itself.
    return FALSE;
}

int AddDeviceDlg::CandidateIndex(const QString &address) const
{
    // A linear search by address that returns the first match, or -1 when no candidate has that
    // address.
    for (int i = 0; i < g_addDeviceList.size(); ++i)
        if (g_addDeviceList.at(i).m_strIP == address)
            return i;
    return -1;
}

void AddDeviceDlg::FillDiscoveredList()
{
    m_pList->DeleteAllItems();
    const QString unreachable = LoadLangString(IDS_ADD_UNREACHABLE);
    for (int i = 0; i < g_addDeviceList.size(); ++i) {
        const Node &node = g_addDeviceList.at(i);
        const SnmpAccess &access = *node.m_access;
        // Reachability is stored as the localized "unreachable" text in m_strImage, so this check
        // and the re-probe's check depend on the same language string.
        const bool answers = node.m_extras->m_strImage != unreachable;
        m_pList->InsertItem(i, node.m_strIP, answers ? kImageNormal : kImageUnreachable);
        // The row's data is its index in g_addDeviceList at fill time. CompareRows relies on this,
        // and it is valid only until the next change to the list.
        m_pList->SetItemData(i, DWORD_PTR(i));
        const QString subitems[] = {node.m_strName,
                                    masked(access.m_strReadCommunity),
                                    masked(access.m_strWriteCommunity),
                                    access.m_strV3User,
                                    masked(access.m_strV3AuthPassword),
                                    masked(access.m_strV3PrivPassword),
                                    levelText(access.m_nV3SecurityLevel),
                                    protocolText(access.m_nV3AuthProtocol)};
        // The subitems go into columns 1 through 8 in order: name, two communities, then the
        // SNMPv3 user, passwords, level and protocol.
        for (int column = 1; column <= int(std::size(subitems)); ++column)
            m_pList->SetItemText(i, column, subitems[column - 1]);
    }
}

void AddDeviceDlg::FocusList()
{
    // Item -1 applies the state change to every row, so the whole selection is cleared.
    m_pList->SetItemState(-1, 0, LVIS_SELECTED);
    m_pList->setFocus();
}

void AddDeviceDlg::ShowCount()
{
    // The count comes from the rows in the list control, so it matches what is shown.
    SetDlgItemText(IDC_COUNT, LoadLangString(IDS_ADD_TOTAL_FOUND) + QString::number(m_pList->GetItemCount())
                                  + LoadLangString(IDS_ADD_TOTAL_UNIT));
}

void AddDeviceDlg::OnSelectionChanged()
{
    const UINT selected = m_pList->GetSelectedCount();
    GetDlgItem(IDC_ADD)->EnableWindow(selected > 0);
    GetDlgItem(IDC_REMOVE)->EnableWindow(selected > 0);
    GetDlgItem(IDC_MODIFY)->EnableWindow(selected == 1);
}

void AddDeviceDlg::OnNew()
{
    NewDeviceDlg entry(this);
    if (entry.DoModal() == IDOK)
        FillDiscoveredList();
    FocusList();
}

void AddDeviceDlg::OnModify()
{
    POSITION pos = m_pList->GetFirstSelectedItemPosition();
    if (!pos)
        return;
    const int row = m_pList->GetNextSelectedItem(pos);
    const QString address = m_pList->GetItemText(row, 0);
    const QString name = m_pList->GetItemText(row, 1);
    // The candidate is found again by address, because a row's position need not match its index
    // in g_addDeviceList.
    const int index = CandidateIndex(address);
    if (index < 0)
        return;
    // Copied before the modal dialog runs, so the values passed in do not change while it is open.
    const SnmpAccess access = *g_addDeviceList.at(index).m_access;
    NewDeviceDlg entry(this, address, name, access.m_strReadCommunity, access.m_strWriteCommunity,
                       access.m_strV3AuthPassword, access.m_strV3PrivPassword, access.m_strV3User,
                       int(access.m_nV3SecurityLevel), int(access.m_nV3AuthProtocol), int(access.m_nSnmpVersion));
    if (entry.DoModal() == IDOK) {
        m_pList->DeleteItem(row);
        FillDiscoveredList();
    }
    FocusList();
}

void AddDeviceDlg::OnRemove()
{
    QStringList removed;
    POSITION pos = m_pList->GetFirstSelectedItemPosition();
    while (pos) {
        // Every selected address is gathered and removed from g_addDeviceList first. Rows are
        // deleted only after the selection walk ends, so the walk never sees rows shifting under
        // it.
        const QString address = m_pList->GetItemText(m_pList->GetNextSelectedItem(pos), 0);
        removed << address;
        const int index = CandidateIndex(address);
        if (index >= 0)
            g_addDeviceList.removeAt(index);
    }
    for (const QString &address : std::as_const(removed)) {
        // A row is found again by its address text, because the earlier deletions have moved the
        // row numbers.
        for (int row = 0; row < m_pList->GetItemCount(); ++row) {
            if (m_pList->GetItemText(row, 0) == address) {
                m_pList->DeleteItem(row);
                break;
            }
        }
    }
    ShowCount();
    GetDlgItem(IDC_REMOVE)->EnableWindow(FALSE);
    FocusList();
}

void AddDeviceDlg::OnDiscovery()
{
    WaitCursor wait;
    // A discovery replaces the candidates entered so far rather than adding to them.
    g_addDeviceList.clear();
    DiscoverByTftp();
    FillDiscoveredList();
    ShowCount();
    FocusList();
}

void AddDeviceDlg::DiscoverByTftp()
{
    const TftpDiscoveryLimits limits;
    // Shared with the search, which outlives this call when the program quits.
    const auto progress = std::make_shared<TftpDiscoveryProgress>();
    // The bar runs from 0 to capMs and has no cancel button, since the label passed for it is
    // empty.
    QProgressDialog indicator(LoadLangString(IDS_ADD_SEARCHING), QString(), 0, limits.capMs, GetWidget());
    indicator.setWindowTitle(GetWindowText());
    indicator.setWindowModality(Qt::WindowModal);
    indicator.setMinimumDuration(0);
    indicator.setAutoClose(false);
    indicator.setValue(0);
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, &indicator,
                     [&] { indicator.setValue(progress->networkDone ? limits.capMs : progress->elapsedMs.load()); });
    ticker.start(100);
    // The search holds the SNMP request lock and waits on the network; the
    // window goes on painting meanwhile.
    const std::optional<TftpDiscoveryResult> result = platform::RunWhileAnswering(
        [document = m_pDocument, known = g_addDeviceList, limits, progress] {
            return RunTftpDiscovery(document, known, limits, progress.get());
        });
    ticker.stop();
    indicator.reset();
    // With no result, the candidate list is left as it was.
    if (!result)
        return;
    // A non-empty fault is shown to the operator, and nothing is appended.
    if (!result->fault.isEmpty()) {
        MessageBox(result->fault, QString(), MB_OK | MB_ICONERROR);
        return;
    }
    g_addDeviceList.append(result->candidates);
}

void AddDeviceDlg::OnVersion(int mode)
{
    m_nVersionMode = mode;
    for (const UINT id : {IDC_SNMP_V1, IDC_SNMP_V2C, IDC_SNMP_V3})
        CheckDlgButton(int(id), id == (mode == 1 ? IDC_SNMP_V1 : mode == 2 ? IDC_SNMP_V2C : IDC_SNMP_V3));
    for (Node &node : g_addDeviceList) {
        SnmpAccess &access = node.m_access.edit();
        // Switching to SNMPv3 drops the communities on every candidate. Switching to v1 or v2c
        // drops every v3 field and sets the level and protocol to 0.
        if (mode == 3) {
            access.m_strReadCommunity.clear();
            access.m_strWriteCommunity.clear();
        } else {
            access.m_strV3User.clear();
            access.m_strV3AuthPassword.clear();
            access.m_strV3PrivPassword.clear();
            access.m_nV3SecurityLevel = 0;
            access.m_nV3AuthProtocol = 0;
        }
    }
    FillDiscoveredList();
}

void AddDeviceDlg::OnColumnClick(int column)
{
    // Columns 0 and 1 sort. Every other column opens a prompt that writes one value to all
    // candidates.
    if (column == 0 || column == 1)
        SortByColumn(column);
    else
        EditEveryCandidate(column);
}

void AddDeviceDlg::SortByColumn(int column)
{
    // Each sort click flips between ascending (1) and descending (2).
    m_nSortDirection = m_nSortDirection == 2 ? 1 : 2;
    // The list is refilled first so that each row's item data is once again its index and matches
    // the texts collected next.
    FillDiscoveredList();
    SortData data;
    data.column = column;
    data.direction = m_nSortDirection;
    for (int row = 0; row < m_pList->GetItemCount(); ++row)
        data.texts << m_pList->GetItemText(row, column);
    // The address of the local data is safe to pass because SortItems finishes before this
    // function returns.
    m_pList->SortItems(CompareRows, DWORD_PTR(&data));
}

void AddDeviceDlg::EditEveryCandidate(int column)
{
    QString text;
    const bool v12 = m_nVersionMode == 1 || m_nVersionMode == 2;
    // Under v1 and v2c, only the community columns can be edited: column 2 sets the read community
    // and column 3 the write community.
    if (v12 && (column == 2 || column == 3)) {
        RWCommunityDlg ask(this, &text, column == 2);
        // A cancelled prompt, or an empty answer, leaves every candidate as it was.
        if (ask.DoModal() != IDOK || text.isEmpty())
            return;
        for (Node &node : g_addDeviceList) {
            SnmpAccess &access = node.m_access.edit();
            (column == 2 ? access.m_strReadCommunity : access.m_strWriteCommunity) = text;
        }
    } else if (m_nVersionMode == 3 && column >= 4 && column <= 8) {
        // Columns 4 to 8 map to these prompt modes in order, so column 7 (index 3) asks for the
        // security level.
        const int modes[] = {DlgRWCommunityV3::UserName, DlgRWCommunityV3::AuthPassword, DlgRWCommunityV3::PrivPassword,
                             DlgRWCommunityV3::SecurityLevel, DlgRWCommunityV3::AuthProtocol};
        DlgRWCommunityV3 ask(this, &text, modes[column - 4]);
        if (ask.DoModal() != IDOK || text.isEmpty())
            return;
        for (Node &node : g_addDeviceList) {
            SnmpAccess &access = node.m_access.edit();
            switch (column) {
            case 4: access.m_strV3User = text; break;
            case 5: access.m_strV3AuthPassword = text; break;
            case 6: access.m_strV3PrivPassword = text; break;
            case 7:
                // A lower security level also clears the passwords it does not use: noAuthNOPriv
                // clears both, AuthNOPriv clears only the privacy password. Any other text is
                // taken as level 3.
                if (text == QLatin1String("noAuthNOPriv")) {
                    access.m_nV3SecurityLevel = 1;
                    access.m_strV3AuthPassword.clear();
                    access.m_strV3PrivPassword.clear();
                } else if (text == QLatin1String("AuthNOPriv")) {
                    access.m_nV3SecurityLevel = 2;
                    access.m_strV3PrivPassword.clear();
                } else {
                    access.m_nV3SecurityLevel = 3;
                }
                break;
            // Any answer other than "HMAC-MD5" is stored as 2.
            case 8: access.m_nV3AuthProtocol = text == QLatin1String("HMAC-MD5") ? 1 : 2; break;
            }
        }
    } else {
        // Columns that do not match the current SNMP version are ignored without a refresh.
        return;
    }
    FillDiscoveredList();
}

LRESULT AddDeviceDlg::OnTimer(WPARAM id, LPARAM)
{
    if (id == kReprobeTimer)
        Reprobe();
    return 0;
}

void AddDeviceDlg::Reprobe()
{
    // One round at a time: a round of silent candidates outlasts the period.
    if (m_reprobe.joinable() || g_addDeviceList.isEmpty())
        return;
    const QString unreachable = LoadLangString(IDS_ADD_UNREACHABLE);
    QList<ProbeTarget> targets;
    for (const Node &node : std::as_const(g_addDeviceList))
        if (node.m_cKind != NodeKind::StorageBox && node.m_cKind != NodeKind::StorageServer)
            targets.append({node.m_strIP, node.m_extras->m_strImage == unreachable});
    // Made here, so that it asks from this thread's network.
    const HWND window = GetSafeHwnd();
    const int counter = m_nReprobeCounter;
    // The worker gets its own copy of the targets, so later edits to g_addDeviceList cannot reach
    // it.
    m_reprobe = std::thread([window, targets, counter] {
        platform::PostMessage(window, WM_REPROBED, std::make_unique<ReprobeResult>(reprobeWalk(targets, counter)));
    });
}

LRESULT AddDeviceDlg::OnReprobed(WPARAM wParam, LPARAM)
{
    // The payload is taken before the join, so the result is owned here whatever happens next.
    const std::unique_ptr<ReprobeResult> result = platform::TakePayload<ReprobeResult>(wParam);
    if (m_reprobe.joinable())
        m_reprobe.join();
    if (!result)
        return 0;
    // The counter is kept even when nothing changed, so skipped unreachable targets are counted
    // across rounds.
    m_nReprobeCounter = result->counter;
    // The candidate may have gone, or been changed, while it was asked.
    const int index = CandidateIndex(result->address);
    if (result->address.isEmpty() || index < 0)
        return 0;
    const QString unreachable = LoadLangString(IDS_ADD_UNREACHABLE);
    // The stored image text and the row icon are updated together, so later fills and rounds agree
    // with what is shown.
    g_addDeviceList[index].m_extras.edit().m_strImage = result->unreachable ? unreachable : QString();
    for (int row = 0; row < m_pList->GetItemCount(); ++row)
        if (m_pList->GetItemText(row, 0) == result->address)
            m_pList->SetItemImage(row, result->unreachable ? kImageUnreachable : kImageNormal);
    return 0;
}

AddDeviceDlg::~AddDeviceDlg()
{
    // Waits for a round still in progress, so the worker never outlives the dialog's thread
    // object.
    if (m_reprobe.joinable())
        m_reprobe.join();
}

void AddDeviceDlg::OnAdd()
{
    WaitCursor wait;
    // One SNMPv3 run is shared by every selected v3 candidate in this click.
    SnmpV3AddRun v3Run(m_pDocument);
    bool accepted = false;
    QList<int> rows;
    POSITION pos = m_pList->GetFirstSelectedItemPosition();
    // The selected rows are collected before any add runs, so message boxes and list changes
    // cannot disturb the walk.
    while (pos)
        rows << m_pList->GetNextSelectedItem(pos);
    for (const int row : std::as_const(rows)) {
        const int index = CandidateIndex(m_pList->GetItemText(row, 0));
        if (index < 0)
            continue;
        // The add works on a copy, which is written back to the list only when it is accepted.
        Node candidate = g_addDeviceList.at(index);
        AddOutcome outcome;
        switch (candidate.m_access->m_nSnmpVersion) {
        case 1:
        case 2: outcome = AddSnmpV1V2Candidate(candidate); break;
        case 3: outcome = v3Run.Add(candidate); break;
        // A candidate with any other SNMP version is skipped without a message.
        default: continue;
        }
        if (outcome.accepted) {
            // The mark tells the caller which candidates to add after IDOK.
            candidate.m_extras.edit().m_strMark = kMarkAddUp;
            g_addDeviceList[index] = candidate;
            accepted = true;
        } else {
            // No program lock is held here: the box may wait as long as it likes.
            MessageBox(outcome.message, QString(), MB_OK | MB_ICONERROR);
        }
    }
    // If nothing was accepted, the dialog stays open with the candidates as they were.
    if (accepted)
        EndDialog(IDOK);
}
