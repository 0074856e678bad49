/*
 * Builds and drives one kind's device grid under a title strip. Create stores the context, and the
 * window's WM_CREATE runs onCreate, which makes the grid, wires its header and row signals and
 * loads columns, column order, rows and sort from the document. The document's arrays are shared
 * state: column set and order per set, rows per set and group, and the current group per kind.
 * StoreDevicesToDocument writes the grid back into the current group, so SelectGroup must store
 * before it changes that group. A timer whose id is the view's own address drives the grid's
 * device-information requests between StartPolling and StopPolling.
 */
#include "monitor/grid/ViewEx.h"

#include "platform/framework/Color.h"
#include "platform/framework/WindowStyles.h"

#include <QPainter>
#include <QWidget>
#include <algorithm>

namespace {

// Timer period in milliseconds for StartPolling; each tick asks the grid for device information.
constexpr UINT kDeviceInfoPeriod = 1200;

// Maps a kind to its document column set; -1 for any other kind, for which loading, storing and
// group switching all do nothing.
int columnSetOf(int kind)
{
    switch (kind) {
    case 0: return COLSET_ORBA;
    case 1: return COLSET_TERVALON;
    case 3: return COLSET_TERVALON_IO2400;
    case 5: return COLSET_FENN;
    case 10: return COLSET_ATS;
    default: return -1;
    }
}

} // namespace

// The title font is bold and kTitleHeight - 4 = 16 pixels high, so it fits the 20-pixel strip.
CViewEx::CViewEx(uint16_t kind, const char *name) : m_strName(QString::fromLatin1(name)), m_nKind(kind)
{
    m_font.setPixelSize(kTitleHeight - 4);
    m_font.setBold(true);
}

// m_grid is a QPointer, so a grid already destroyed leaves it null and this delete does nothing.
CViewEx::~CViewEx()
{
    // The view's widget, and the grid with it, goes only later: a reply that
    // reaches the grid meanwhile must not find it pointing into this view.
    delete m_grid;
}

// m_context is set before CView::Create because window creation runs onCreate, which reads the
// document through it.
BOOL CViewEx::Create(const QString &name, const QRect &rect, QWidget *parent, const MonitorContext &context)
{
    m_context = &context;
    if (!CView::Create(parent, nullptr, 0))
        return FALSE;
    GetWidget()->setObjectName(name);
    GetWidget()->setGeometry(rect);
    GetWidget()->show();
    // The grid was laid out from the widget's rect as the window was made; this places it again
    // for the requested size.
    OnSize(0, rect.width(), rect.height());
    return TRUE;
}

// Each message is handled here first and then always passed on to CView::WindowProc.
LRESULT CViewEx::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE:
        onCreate();
        break;
    case WM_SIZE:
        // The new width is in the low word of lParam and the height in the high word.
        OnSize(UINT(wParam), LOWORD(uintptr_t(lParam)), HIWORD(uintptr_t(lParam)));
        break;
    case WM_TIMER:
        // Only the timer whose id is this view's address counts, the same id StartPolling sets;
        // the null check covers a grid not made yet or already gone.
        if (wParam == reinterpret_cast<WPARAM>(this) && m_grid)
            m_grid->RequestDeviceInfo();
        break;
    case WM_COLUMN_SETTINGS:
        // A null wParam carries no parameter record and is ignored.
        if (!wParam)
            break;
        // wParam is read as the record type of this view's kind, so the sender must pass that
        // kind's record; kind 3 and unknown kinds apply nothing here.
        switch (m_nKind) {
        case 0: ApplyOrbaColumns(*reinterpret_cast<const OrbaColumnParameters *>(wParam)); break;
        case 1: ApplyTervalonColumns(*reinterpret_cast<const TervalonColumnParameters *>(wParam)); break;
        case 5: ApplyFennColumns(*reinterpret_cast<const FennColumnParameters *>(wParam)); break;
        case 10: ApplyAtsColumns(*reinterpret_cast<const AtsColumnParameters *>(wParam)); break;
        default: break; // the Tervalon IO 2400 page applies its own
        }
        break;
    default:
        break;
    }
    return CView::WindowProc(message, wParam, lParam);
}

// The grid fills the client area below the title strip: a 300 x 200 client gives a grid at y 20
// that is 180 high, until OnSize places it again.
void CViewEx::onCreate()
{
    QWidget *widget = GetWidget();
    m_rcClient = widget->rect();
    m_nWidth = m_rcClient.width();
    m_nHeight = m_rcClient.height();
    m_grid = new CListCtrlMib(nullptr, LVS_REPORT);
    m_grid->Create(WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_SHOWSELALWAYS | LVS_OWNERDRAWFIXED,
                   m_rcClient.adjusted(0, kTitleHeight, 0, 0), widget, 0);
    m_grid->SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_HEADERDRAGDROP | LVS_EX_GRIDLINES);
    m_grid->SetKind(&m_nKind);
    m_grid->SetContext(m_context);
    // The header handlers capture the grid's HWND and post to it, so storing widths and resetting
    // the order run later from the message queue, after the header's own handling returns.
    HWND grid = m_grid->GetSafeHwnd();
    QObject::connect(m_grid, &CListCtrl::headerEndTrack, m_grid,
                     [grid](int) { platform::PostMessage(grid, WM_GRID_STORE_WIDTHS, 0, 0); });
    QObject::connect(m_grid, &CListCtrl::headerEndDrag, m_grid,
                     [grid] { platform::PostMessage(grid, WM_GRID_RESET_ORDER, 0, 0); });
    // A header click passes true to SetSortColumn; a sort reapplied from the document passes
    // false.
    QObject::connect(m_grid, &CListCtrl::columnClick, m_grid, [this](int column) {
        m_grid->SetSortColumn(column, true);
        m_grid->SortByColumn(column);
    });
    QObject::connect(m_grid, &CListCtrl::itemChanged, m_grid,
                     [this](const ListViewNotify &notify) { onItemChanged(notify); });
    // Loading comes last, once the grid exists and its handlers are connected.
    loadFromDocument();
}

// Uses m_context without a null check, so it must run only after Create has set it.
void CViewEx::loadFromDocument()
{
    CCfgDocument *doc = m_context->document;
    const int set = columnSetOf(m_nKind);
    if (!doc || set < 0)
        return;
    const QList<CColumnData> columns = doc->m_arrColSets[set];
    for (int i = 0; i < columns.size(); ++i)
        m_grid->InsertColumnData(i, columns[i].m_nWidth, columns[i].m_strCaption, columns[i]);
    // At most CFG_MAX_COLUMNS order entries are read, the size of each m_nColOrder row.
    const int count = std::min<int>(int(columns.size()), CFG_MAX_COLUMNS);
    // An order that does not name every column once would hide some.
    QList<int> order(doc->m_nColOrder[set], doc->m_nColOrder[set] + count);
    // The order is used only if it is a permutation of 0..count-1. {2,0,1} sorts to {0,1,2} and is
    // applied; {0,0,2} sorts to {0,0,2}, fails at index 1, and the grid keeps its default order.
    QList<int> sorted = order;
    std::sort(sorted.begin(), sorted.end());
    bool valid = true;
    for (int i = 0; i < count; ++i)
        valid = valid && sorted[i] == i;
    if (valid && count > 0)
        m_grid->SetColumnOrder(count, order.constData());
    // A stored group outside 0..CFG_GROUPS-1 is clamped, so -1 reads group 0 rather than indexing
    // out of range.
    const int group = std::clamp(doc->m_nCurGroup[m_nKind], 0, CFG_GROUPS - 1);
    const QList<CDeviceData> devices = doc->m_arrDevices[set][group];
    // InsertDeviceRow returns the row it made; the name goes into column 1 and the IP address into
    // column 2.
    for (int i = 0; i < devices.size(); ++i) {
        const int row = m_grid->InsertDeviceRow(i, devices[i]);
        m_grid->SetItemText(row, 1, devices[i].m_strName);
        m_grid->SetItemText(row, 2, devices[i].m_strIP);
    }
    // Every column flagged as sorted is sorted in turn, so the last flagged column decides the
    // final order.
    for (int column = 0; column < m_grid->GetColumnCount(); ++column) {
        if (m_grid->Columns()[column].m_bSorted) {
            m_grid->SetSortColumn(column, false);
            m_grid->SortByColumn(column);
        }
    }
}

// Writes into the kind's current group, so the rows land where they were loaded from.
void CViewEx::StoreDevicesToDocument()
{
    CCfgDocument *doc = m_context ? m_context->document : nullptr;
    const int set = columnSetOf(m_nKind);
    if (!doc || set < 0)
        return;
    const int group = std::clamp(doc->m_nCurGroup[m_nKind], 0, CFG_GROUPS - 1);
    doc->m_arrDevices[set][group] = m_grid->Devices();
    // No more columns are stored than an m_nColOrder row holds.
    const int count = std::min(m_grid->GetColumnCount(), CFG_MAX_COLUMNS);
    doc->m_nColCount[set] = count;
    doc->m_nDevCount[set][group] = int32_t(m_grid->Devices().size());
    // A negative order entry is stored as its own index: {2,-1,0} is stored as {2,1,0}, which
    // loadFromDocument accepts as a permutation.
    for (int i = 0; i < count; ++i)
        doc->m_nColOrder[set][i] = m_grid->ColumnOrder()[size_t(i)] >= 0 ? m_grid->ColumnOrder()[size_t(i)] : i;
}

// Returns FALSE only without a document; otherwise returns whatever OnSaveDocument returns for the
// context's configuration path. A kind without a column set stores nothing but still saves the
// file.
BOOL CViewEx::SaveDevicesToDocument()
{
    CCfgDocument *doc = m_context ? m_context->document : nullptr;
    if (!doc)
        return FALSE;
    StoreDevicesToDocument();
    return doc->OnSaveDocument(m_context->configPath);
}

// Out-of-range groups and the group already shown are ignored.
void CViewEx::SelectGroup(int group)
{
    CCfgDocument *doc = m_context ? m_context->document : nullptr;
    const int set = columnSetOf(m_nKind);
    if (!doc || set < 0 || group < 0 || group >= CFG_GROUPS || group == doc->m_nCurGroup[m_nKind])
        return;
    // The rows shown go with their group, as they stand now (names the
    // console gave them since, their order): switching back shows them.
    StoreDevicesToDocument();
    m_grid->RemoveAllRows();
    const QList<CDeviceData> devices = doc->m_arrDevices[set][group];
    // Index where the new group's devices start in the grid's list, used to update each appended
    // device by position.
    const int first = int(m_grid->Devices().size());
    m_grid->Devices().append(devices);
    for (int i = 0; i < devices.size(); ++i)
        m_grid->UpdateDevice(first + i, devices[i]);
    // Must come after StoreDevicesToDocument, which uses the current group to pick where the old
    // rows go; set earlier, the old rows would overwrite the new group.
    doc->m_nCurGroup[m_nKind] = group;
}

// The client rect is refreshed from the widget even before the grid exists.
void CViewEx::OnSize(UINT, int cx, int cy)
{
    if (QWidget *widget = GetWidget()) {
        m_rcClient = widget->rect();
        m_nWidth = m_rcClient.width();
        m_nHeight = m_rcClient.height();
    }
    if (!m_grid)
        return;
    const int top = m_rcClient.top() + kTitleHeight;
    // Example: cx 800, cy 600, client at 0,0 gives a grid at y 20 that is 798 wide and 460 high;
    // both sizes stop at 0.
    m_grid->setGeometry(m_rcClient.left(), top, std::max(0, cx - 2 - m_rcClient.left()), std::max(0, cy - 120 - top));
    m_grid->update();
}

// Fills a strip the width of the client and kTitleHeight high with RGB(10, 163, 245), with the
// name in black 15 pixels from the left and 2 from the top.
void CViewEx::OnDraw(QPainter *painter)
{
    const QRect strip(m_rcClient.left(), m_rcClient.top(), m_rcClient.width(), kTitleHeight);
    painter->fillRect(strip, toQColor(RGB(10, 163, 245)));
    painter->setFont(m_font);
    painter->setPen(Qt::black);
    painter->drawText(strip.adjusted(15, 2, 0, 0), Qt::AlignLeft | Qt::AlignTop, m_strName);
}

void CViewEx::onItemChanged(const ListViewNotify &notify)
{
    const UINT now = notify.uNewState;
    const UINT before = notify.uOldState;
    // No report when both states are 0, when the state goes from 0 to 0x1000, or when it was
    // exactly LVIS_SELECTED and is now anything other than 3; any other change reports the
    // selected count.
    if ((now == 0 && before == 0) || (now == 0x1000 && before == 0) || (before == LVIS_SELECTED && now != 3))
        return;
    reportSelection();
}

// Rows that go take their selection with them without an item change, so
// whoever removes rows tells the count too.
void CViewEx::reportSelection() const
{
    // The callback gets the kind and the number of selected rows; without a context or callback
    // nothing is reported.
    if (m_context && m_context->selectionChanged)
        m_context->selectionChanged(m_nKind, int(m_grid->GetSelectedCount()));
}

int CViewEx::GetItemCount() const { return m_grid->GetItemCount(); }
int CViewEx::AddDevice(const PipeDeviceRecord &record) { return m_grid->AddDevice(record); }
void CViewEx::EchoDevice(const PipeDeviceRecord &record) { m_grid->EchoDevice(record); }
int CViewEx::UpdateStatus(const PipeStatusRecord &record) { return m_grid->UpdateStatus(record); }
int CViewEx::DeleteDevice(const PipeAddressRecord &record)
{
    // A nonzero result means rows went, and with them possibly selected ones, so the count is
    // reported again.
    const int deleted = m_grid->DeleteDevice(PipeText(record.ipc_szIP));
    if (deleted)
        reportSelection();
    return deleted;
}

void CViewEx::DeleteSelected()
{
    m_grid->DeleteSelected();
    reportSelection();
}

void CViewEx::RemoveAllRows()
{
    m_grid->RemoveAllRows();
    reportSelection();
}
// ApplyTervalonIo2400Columns is reached only by a direct call; WM_COLUMN_SETTINGS never routes to
// it.
int CViewEx::ApplyOrbaColumns(const OrbaColumnParameters &params) { return m_grid->ApplyOrbaColumns(params); }
int CViewEx::ApplyTervalonColumns(const TervalonColumnParameters &params) { return m_grid->ApplyTervalonColumns(params); }
int CViewEx::ApplyTervalonIo2400Columns(const TervalonIo2400ColumnParameters &params)
{
    return m_grid->ApplyTervalonIo2400Columns(params);
}
int CViewEx::ApplyFennColumns(const FennColumnParameters &params) { return m_grid->ApplyFennColumns(params); }
int CViewEx::ApplyAtsColumns(const AtsColumnParameters &params) { return m_grid->ApplyAtsColumns(params); }

void CViewEx::StartPolling()
{
    // The timer id is the view's address, the id WindowProc checks on WM_TIMER.
    SetTimer(reinterpret_cast<UINT_PTR>(this), kDeviceInfoPeriod);
    m_grid->StartPolling();
}

void CViewEx::StopPolling()
{
    // Stops both the view's timer and the grid's own poll.
    KillTimer(reinterpret_cast<UINT_PTR>(this));
    m_grid->StopPolling();
}

void CViewEx::AddSelectDeviceToDialog(QList<CDeviceData> &devices, QList<TervalonIO2400ParaInfo> *settings) const
{
    m_grid->AddSelectDeviceToDialog(devices, settings);
}
