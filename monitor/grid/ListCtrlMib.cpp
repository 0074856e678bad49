/*
 * Runs one device grid. It keeps three parallel lists: device records, per-row live state, and the
 * list control's own row texts, and every row operation keeps them at the same indices with
 * matching addresses. Columns come from the parameter records through the column factory and are
 * stored back into the configuration document together with their display order. A 3-second timer
 * starts a polling cycle that sends SNMP requests per row and column, or TFTP reads for kind 5,
 * spread over pacer ticks. Replies arrive as window messages, are matched to a row by address and
 * written through SetItemText, which parses them into the live state. Cells unanswered for two
 * whole cycles fall back to their no-reading text, and painting draws each cell from the live
 * state, with Browse and Set cells acting as buttons.
 */
#include "monitor/grid/ListCtrlMib.h"

#include "monitor/core/AddressCompare.h"
#include "monitor/core/LangString2.h"
#include "monitor/core/OpenWebPage.h"
#include "monitor/grid/CellLook.h"
#include "monitor/grid/CellStore.h"
#include "monitor/grid/ColumnFactory.h"
#include "monitor/grid/ColumnTypes.h"
#include "monitor/grid/PollPlan.h"
#include "monitor/grid/ReplyTable.h"
#include "monitor/grid/RowCompare.h"
#include "platform/core/MessageBoxService.h"
#include "platform/core/MessageTarget.h"
#include "platform/core/Timer.h"
#include "platform/core/Trace.h"
#include "platform/framework/WindowStyles.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QPainter>
#include <algorithm>
#include <numeric>

// The grid's window handle: sockets send their replies to it and its poll
// timer ticks there.
class GridMessageWindow : public platform::MessageTarget
{
public:
    // The handle exists from construction on, before the grid opens any socket or timer on it.
    explicit GridMessageWindow(CListCtrlMib *grid) : m_grid(grid) { CreateHandle(); }
    ~GridMessageWindow() override { DestroyHandle(); }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // Every message goes to the grid, whose WindowProc returns 0 for all of them.
        return m_grid->WindowProc(message, wParam, lParam);
    }

private:
    // Not owned: the grid owns this window through a unique pointer and destroys it with itself.
    CListCtrlMib *m_grid;
};

// One polling cycle: the rows it polls, taken when it starts, and how far
// its paced sending has come.
struct CListCtrlMib::PollCycle
{
    struct Row
    {
        // The row's index at cycle start; pollStep checks it against the address again before each
        // send, since rows may move or go in the meantime.
        int row;
        QString address;
        int counterBase; // Tervalon IO 2400: requests of the rows before
    };
    // Only rows that passed startCycle's filters; a kept cycle never has an empty list.
    QList<Row> rows;
    QList<int> counterBefore; // Tervalon IO 2400: requests of the columns before
    int step = 0;              // the column being sent (a Fenn row)
    qsizetype next = 0;        // the next row of that column
};

namespace {

// Kind index to column set.
int columnSetOf(int kind)
{
    // Any other kind gets -1, which keeps it out of the document's column and device arrays.
    switch (kind) {
    case 0: return 0;
    case 1: return 1;
    case 3: return 2;
    case 5: return 3;
    case 10: return 4;
    default: return -1;
    }
}

// Requests a pacing step sends at most.
constexpr int kRequestsPerStep = 64;

void box(const QString &text, const QString &caption, UINT style)
{
    // The message box has no owner window.
    platform::MessageBox(0, text, caption, style);
}

} // namespace

CListCtrlMib::CListCtrlMib(QWidget *parent, DWORD style)
    : CListCtrl(parent, style), m_window(std::make_unique<GridMessageWindow>(this)),
      m_tftp(std::make_unique<CTftpSocket>())
{
    // -1 means "no order known", so painting and hit-testing fall back to the column index.
    m_columnOrder.fill(-1);
    // One socket per row index up to GRID_POLLED_ROWS; startCycle and sendColumn pick a socket by
    // row, so rows beyond that are never polled.
    m_sockets.reserve(GRID_POLLED_ROWS);
    for (int i = 0; i < GRID_POLLED_ROWS; ++i)
        m_sockets.push_back(std::make_unique<CSocketIPv6>());
    // The four button pictures are made once; DrawItem picks one per cell from the look the live
    // state gives.
    m_bmpBrowseUp = ButtonPicture(QStringLiteral("Browse"), false);
    m_bmpBrowseDown = ButtonPicture(QStringLiteral("Browse"), true);
    m_bmpSetUp = ButtonPicture(QStringLiteral("Set"), false);
    m_bmpSetDown = ButtonPicture(QStringLiteral("Set"), true);
    QFont font = this->font();
    font.setPixelSize(13);
    font.setWeight(QFont::Normal);
    setFont(font);
    // The pacer runs pollStep; startCycle sets its interval again for each cycle.
    m_pacer.setInterval(1);
    connect(&m_pacer, &QTimer::timeout, this, [this] { pollStep(); });
}

CListCtrlMib::~CListCtrlMib()
{
    // Kills the timer and the pacer and drops any cycle before the members are destroyed.
    StopPolling();
}

void CListCtrlMib::repaintRows()
{
    // Without a current view there is nothing to repaint.
    if (QAbstractItemView *view = currentView())
        view->viewport()->update();
}

HWND CListCtrlMib::GetSafeHwnd() const
{
    // Returns the message window's handle, not the list control's: socket replies and timer ticks
    // are routed there.
    return m_window->GetSafeHwnd();
}

QPixmap CListCtrlMib::SortPicture(bool up)
{
    // A 16×16 filled triangle on a transparent ground, point up for `up`, point down otherwise.
    QPixmap picture(16, 16);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(64, 64, 64));
    const QPolygon arrow = up ? QPolygon({QPoint(8, 4), QPoint(13, 11), QPoint(3, 11)})
                              : QPolygon({QPoint(3, 5), QPoint(13, 5), QPoint(8, 12)});
    painter.drawPolygon(arrow);
    return picture;
}

QPixmap CListCtrlMib::ButtonPicture(const QString &word, bool pressed)
{
    // 73×16 to match the button cells. The pressed look swaps the light and dark edges, darkens
    // the face and shifts the word one pixel right and down.
    QPixmap picture(73, 16);
    picture.fill(pressed ? QColor(200, 200, 200) : QColor(230, 230, 230));
    QPainter painter(&picture);
    painter.setPen(pressed ? QColor(90, 90, 90) : Qt::white);
    painter.drawLine(0, 0, 72, 0);
    painter.drawLine(0, 0, 0, 15);
    painter.setPen(pressed ? Qt::white : QColor(90, 90, 90));
    painter.drawLine(72, 0, 72, 15);
    painter.drawLine(0, 15, 72, 15);
    QFont font;
    font.setPixelSize(11);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(QRect(pressed ? 1 : 0, pressed ? 1 : 0, 73, 16), Qt::AlignCenter, word);
    return picture;
}

LRESULT CListCtrlMib::WindowProc(UINT message, WPARAM wParam, LPARAM)
{
    switch (message) {
    case WM_GRID_STORE_WIDTHS:
        StoreColumnWidths();
        break;
    case WM_GRID_RESET_ORDER:
        ResetColumnOrder();
        break;
    case WM_SNMP_REPLY:
        // Replies carry a pointer to their record in wParam; a null pointer is ignored.
        if (wParam)
            onSnmpReply(*reinterpret_cast<const CInfoSnmp *>(wParam));
        break;
    case WM_TFTP_REPLY:
        if (wParam)
            onTftpReply(*reinterpret_cast<const CInfoTFTP *>(wParam));
        break;
    case WM_TIMER:
        // The poll timer's id is this grid's address, so ticks of any other timer on the same
        // handle are ignored.
        if (wParam == reinterpret_cast<WPARAM>(this))
            PollOnce();
        break;
    default:
        break;
    }
    return 0;
}

// ---------------------------------------------------------------- columns

int CListCtrlMib::InsertColumnData(int index, int width, const QString &caption, const CColumnData &column)
{
    // Only the first GRID_MAX_COLUMNS positions exist.
    if (index < 0 || index >= GRID_MAX_COLUMNS)
        return -1;
    static const int kFixed[GRID_FIXED_COLUMNS] = {COL_TYPE_GROUP, COL_TYPE_NAME, COL_TYPE_IP};
    // Positions 0 to 2 take only group, name and address, in that order; for example, a status
    // column at index 1 shows "Error I2" and is refused.
    if (index < GRID_FIXED_COLUMNS && column.m_iColType != kFixed[index]) {
        box(QStringLiteral("Error I%1").arg(index + 1), QStringLiteral("err"), MB_OK);
        return -1;
    }
    // A type the grid already has is not added twice. The existing column takes the new alarm
    // levels and -1 is returned, so applying parameters again updates levels in place.
    const int existing = FindColumn(column.m_iColType);
    if (existing >= 0) {
        m_arrColumns[existing].TakeAlarmLevels(column);
        repaintRows();
        return -1;
    }
    // A position past the end appends.
    index = std::min(index, int(m_arrColumns.size()));
    m_arrColumns.insert(index, column);
    const int result = InsertColumn(index, caption, LVCFMT_CENTER, width);
    // The control's order array changed with the insert, so the cached copy is read again; removal
    // and SetColumnOrder refresh it for the same reason.
    ResetColumnOrder();
    return result;
}

BOOL CListCtrlMib::RemoveColumnAt(int index)
{
    // The three fixed columns can't be removed.
    if (m_arrColumns.isEmpty() || index < GRID_FIXED_COLUMNS || index >= m_arrColumns.size())
        return FALSE;
    m_arrColumns.removeAt(index);
    DeleteColumn(index);
    ResetColumnOrder();
    return TRUE;
}

BOOL CListCtrlMib::RemoveColumnById(int type)
{
    const int index = FindColumn(type);
    return index >= 0 ? RemoveColumnAt(index) : FALSE;
}

int CListCtrlMib::FindColumn(int type) const
{
    return FindColumnOfType(m_arrColumns, type);
}

BOOL CListCtrlMib::SetColumnOrder(int count, const int *order)
{
    const BOOL result = SetColumnOrderArray(count, order);
    ResetColumnOrder();
    return result;
}

void CListCtrlMib::StoreColumnWidths()
{
    // Copies widths from the control into the column records, so a later store into the document
    // keeps the widths the user set.
    for (int i = 0; i < m_arrColumns.size(); ++i)
        m_arrColumns[i].m_nWidth = GetColumnWidth(i);
}

void CListCtrlMib::ResetColumnOrder()
{
    m_columnOrder.fill(-1);
    // The count is bounded by the array; entries beyond it stay -1.
    const int count = std::min(int(m_arrColumns.size()), int(m_columnOrder.size()));
    if (count > 0)
        GetColumnOrderArray(m_columnOrder.data(), count);
}

int CListCtrlMib::AddOrbaTervalonColumn(int type, const OrbaColumnParameters &params)
{
    const auto column = OrbaColumn(type, params, &LoadLangString2);
    if (!column)
        return -1;
    // The position comes from the types already present; for example, adding 33 to columns of
    // types 1, 2, 30, 31, 35 gives index 4.
    return InsertColumnData(ColumnInsertPosition(m_arrColumns, type), column->m_nWidth, column->m_strCaption, *column);
}

int CListCtrlMib::AddOrbaTervalonColumn(int type, const TervalonColumnParameters &params)
{
    const auto column = TervalonColumn(type, params, &LoadLangString2);
    if (!column)
        return -1;
    return InsertColumnData(ColumnInsertPosition(m_arrColumns, type), column->m_nWidth, column->m_strCaption, *column);
}

int CListCtrlMib::AddTervalonIo2400Column(int type, const TervalonIo2400ColumnParameters &params)
{
    const auto column = Io2400Column(type, params);
    if (!column)
        return -1;
    return InsertColumnData(ColumnInsertPosition(m_arrColumns, type), column->m_nWidth, column->m_strCaption, *column);
}

int CListCtrlMib::AddFennColumn(int type, const FennColumnParameters &params)
{
    const auto column = FennColumn(type, params);
    if (!column)
        return -1;
    return InsertColumnData(ColumnInsertPosition(m_arrColumns, type), column->m_nWidth, column->m_strCaption, *column);
}

int CListCtrlMib::AddAtsColumn(int type, const AtsColumnParameters &params)
{
    const auto column = AtsColumn(type, params, &LoadLangString2);
    if (!column)
        return -1;
    return InsertColumnData(ColumnInsertPosition(m_arrColumns, type), column->m_nWidth, column->m_strCaption, *column);
}

template<typename Params, typename Add>
int CListCtrlMib::applyColumns(const Params &params, Add add, const QList<std::pair<int, bool>> &wanted,
                               int (CCfgData::*store)(const QList<CColumnData> &))
{
    // Shown types are added, or have their levels refreshed if present; hidden types are removed,
    // which does nothing for a type the grid lacks.
    for (const auto &[type, show] : wanted) {
        if (show)
            add(type, params);
        else
            RemoveColumnById(type);
    }
    CCfgDocument *doc = document();
    if (!doc)
        return 0;
    // `store` takes the new column list into the document; its result is used as the stored column
    // count.
    const int stored = (doc->*store)(m_arrColumns);
    // The stored order must name the new set's columns, or the file would
    // hold an order its next load refuses.
    const int set = columnSetOf(Kind());
    // Kinds without a column set leave the document's counts and orders alone. Any cached order
    // entry that is -1 or not below `stored` is replaced by its own position; for example, stored
    // 3 and cached [1, 0, -1] give [1, 0, 2].
    if (set >= 0) {
        doc->m_nColCount[set] = stored;
        for (int i = 0; i < stored && i < CFG_MAX_COLUMNS; ++i)
            doc->m_nColOrder[set][i] = m_columnOrder[i] >= 0 && m_columnOrder[i] < stored ? m_columnOrder[i] : i;
    }
    return stored;
}

int CListCtrlMib::ApplyOrbaColumns(const OrbaColumnParameters &p)
{
    using P = OrbaColumnParameters;
    const auto on = [&p](int flag) { return p.enable[flag] != 0; };
    const bool in = on(P::InputOn), out = on(P::OutputOn);
    // Input columns need InputOn. The three-line flag picks 32 over 31, and 33 and 34 each also
    // need their line flag; for example, InputOn, InputThreeLine and InputLine2 show 32 and 33 and
    // remove 31 and 34. Outputs 35 to 38 follow the same rule, and 39 to 42 each follow a single
    // flag.
    const QList<std::pair<int, bool>> wanted = {
        {31, in && !on(P::InputThreeLine)}, {32, in && on(P::InputThreeLine)},
        {33, in && on(P::InputLine2)},       {34, in && on(P::InputLine3)},
        {35, out && !on(P::OutputThreeLine)}, {36, out && on(P::OutputThreeLine)},
        {37, out && on(P::OutputLine2)},     {38, out && on(P::OutputLine3)},
        {39, on(P::OutputLoad)},             {40, on(P::BatteryCharge)},
        {41, on(P::BatteryTemperature)},     {42, on(P::InputFrequency)},
    };
    return applyColumns(p, [this](int type, const P &params) { AddOrbaTervalonColumn(type, params); }, wanted,
                        &CCfgData::SetOrbaColumns);
}

int CListCtrlMib::ApplyTervalonColumns(const TervalonColumnParameters &p)
{
    using P = TervalonColumnParameters;
    QList<std::pair<int, bool>> wanted;
    for (int s = 0; s < 2; ++s) {
        const auto &enable = p.sensor[s].enable;
        // Sensor s gives temperature 51+s, humidity 61+s and alarms 200+2s and 201+2s; sensor 1
        // thus gives 52, 62, 202 and 203.
        wanted += {{51 + s, enable[P::Temperature] != 0}, {61 + s, enable[P::Humidity] != 0},
                   {200 + 2 * s, enable[P::AlarmA] != 0}, {201 + 2 * s, enable[P::AlarmB] != 0}};
    }
    return applyColumns(p, [this](int type, const P &params) { AddOrbaTervalonColumn(type, params); }, wanted,
                        &CCfgData::SetTervalonColumns);
}

int CListCtrlMib::ApplyTervalonIo2400Columns(const TervalonIo2400ColumnParameters &p)
{
    using P = TervalonIo2400ColumnParameters;
    // Both IO 2400 columns are always shown, so applying again only refreshes their levels.
    return applyColumns(p, [this](int type, const P &params) { AddTervalonIo2400Column(type, params); },
                        {{267, true}, {268, true}}, &CCfgData::SetTervalonIo2400Columns);
}

int CListCtrlMib::ApplyFennColumns(const FennColumnParameters &p)
{
    using P = FennColumnParameters;
    QList<std::pair<int, bool>> wanted;
    // Enable flag i shows type 105+i.
    for (int i = 0; i < P::FlagCount; ++i)
        wanted.append({105 + i, p.enable[i] != 0});
    return applyColumns(p, [this](int type, const P &params) { AddFennColumn(type, params); }, wanted,
                        &CCfgData::SetFennColumns);
}

int CListCtrlMib::ApplyAtsColumns(const AtsColumnParameters &p)
{
    using P = AtsColumnParameters;
    QList<std::pair<int, bool>> wanted;
    // Enable flag i shows type 303+i.
    for (int i = 0; i < 9; ++i)
        wanted.append({303 + i, p.enable[i] != 0});
    return applyColumns(p, [this](int type, const P &params) { AddAtsColumn(type, params); }, wanted,
                        &CCfgData::SetAtsColumns);
}

// ---------------------------------------------------------------- rows

QList<CDeviceData> *CListCtrlMib::documentDevices() const
{
    CCfgDocument *doc = document();
    const int set = columnSetOf(Kind());
    // Only a kind with a column set that also keeps the document gets a device list there. The
    // current group index is clamped into 0..CFG_GROUPS-1, so a stored group out of range falls to
    // the nearest end.
    if (!doc || set < 0 || !KeepsDocument())
        return nullptr;
    const int group = std::clamp(doc->m_nCurGroup[Kind()], 0, CFG_GROUPS - 1);
    return &doc->m_arrDevices[set][group];
}

void CListCtrlMib::countDocumentDevices() const
{
    // Writes the list's size as the document's device count for the current set and group.
    if (QList<CDeviceData> *stored = documentDevices()) {
        CCfgDocument *doc = document();
        doc->m_nDevCount[columnSetOf(Kind())][std::clamp(doc->m_nCurGroup[Kind()], 0, CFG_GROUPS - 1)] =
            int32_t(stored->size());
    }
}

CItemData *CListCtrlMib::ItemDataOf(int row) const
{
    // m_items runs parallel to the rows; any index outside it gives null.
    return row >= 0 && size_t(row) < m_items.size() ? m_items[size_t(row)].get() : nullptr;
}

int CListCtrlMib::AddDevice(const PipeDeviceRecord &record)
{
    // Duplicates are found by comparing the Latin-1 bytes of the addresses; an address already
    // listed returns 0 and adds nothing.
    const QString address = PipeText(record.ipc_szIP);
    for (const CDeviceData &device : std::as_const(m_arrDeviceData)) {
        if (device.m_strIP.toLatin1() == address.toLatin1())
            return 0;
    }
    // A new row goes to the end, and resortAll then moves it to its sorted place.
    AddDeviceRow(GetItemCount(), record);
    return 1;
}

CDeviceData CListCtrlMib::DeviceFromRecord(const PipeDeviceRecord &record)
{
    // Copies the pipe record field by field; the interface index is left for AddDeviceRow to set.
    CDeviceData device;
    device.m_strGroup = PipeText(record.ipc_szGroup);
    device.m_strName = PipeText(record.ipc_szName);
    device.m_strIP = PipeText(record.ipc_szIP);
    device.m_dwTypeCode = record.ipc_dwType;
    device.m_strReadCommunity = PipeText(record.ipc_szReadCommunity);
    device.m_strWriteCommunity = PipeText(record.ipc_szWriteCommunity);
    device.m_byStatus = record.ipc_cStatus;
    device.m_nSNMP = int32_t(record.ipc_dwSnmpVersion);
    device.m_strV3User = PipeText(record.ipc_szV3User);
    device.m_strV3AuthPass = PipeText(record.ipc_szAuthPassword);
    device.m_strV3PrivPass = PipeText(record.ipc_szPrivPassword);
    device.m_nV3Setting1 = int32_t(record.ipc_dwSecurityLevel);
    device.m_nV3Setting2 = int32_t(record.ipc_dwAuthProtocol);
    device.m_nV3Setting3 = int32_t(record.ipc_dwV3Option);
    return device;
}

void CListCtrlMib::AddDeviceRow(int row, const PipeDeviceRecord &record)
{
    CDeviceData device = DeviceFromRecord(record);
    device.m_nV3Setting4 = int32_t(record.ipc_dwInterfaceIndex);
    // Counted at once: a save from anywhere (a group switch, another page,
    // the end of the program) writes the row.
    if (QList<CDeviceData> *stored = documentDevices()) {
        stored->append(device);
        countDocumentDevices();
    }
    // The row is clamped to 0..row count, so a larger index appends.
    row = std::clamp(row, 0, GetItemCount());
    // Record, control row and live state are inserted at the same index, and every later lookup by
    // row relies on the three staying parallel.
    m_arrDeviceData.insert(row, device);
    InsertItem(row, device.m_strGroup);
    m_items.insert(m_items.begin() + row, std::make_unique<CItemData>(device.m_strIP, device.m_byStatus));
    // Name and address go through SetItemText, which keeps them in the device record and refuses a
    // row whose group is empty.
    SetItemText(row, 1, device.m_strName);
    SetItemText(row, 2, device.m_strIP);
    resortAll();
}

int CListCtrlMib::InsertDeviceRow(int row, const CDeviceData &device)
{
    // Unlike AddDeviceRow, this leaves the document, the name and address cells and the sort order
    // untouched.
    row = std::clamp(row, 0, GetItemCount());
    m_arrDeviceData.insert(row, device);
    const int inserted = InsertItem(row, device.m_strGroup);
    m_items.insert(m_items.begin() + row, std::make_unique<CItemData>(device.m_strIP, device.m_byStatus));
    return inserted;
}

int CListCtrlMib::UpdateDevice(int row, const CDeviceData &device)
{
    row = std::clamp(row, 0, GetItemCount());
    const int inserted = InsertItem(row, device.m_strGroup);
    m_items.insert(m_items.begin() + row, std::make_unique<CItemData>(device.m_strIP, device.m_byStatus));
    SetItemText(row, 1, device.m_strName);
    SetItemText(row, 2, device.m_strIP);
    resortAll();
    return inserted;
}

BOOL CListCtrlMib::SetItemText(int row, int column, const QString &text)
{
    // Wraps the text in an LVITEM so both overloads go through the same parsing.
    LVITEM item;
    item.mask = LVIF_TEXT;
    item.iItem = row;
    item.iSubItem = column;
    item.pszText = text;
    return SetItemText(item);
}

BOOL CListCtrlMib::SetItemText(const LVITEM &record)
{
    const int row = record.iItem;
    const int column = record.iSubItem;
    // Out-of-range cells, and rows whose group is empty, are refused without any change.
    if (row < 0 || row >= m_arrDeviceData.size() || column < 0 || column >= m_arrColumns.size())
        return FALSE;
    CDeviceData &device = m_arrDeviceData[row];
    if (device.m_strGroup.isEmpty())
        return FALSE;
    CItemData *item = ItemDataOf(row);
    if (!item)
        return FALSE;
    // The column's type decides how the text is parsed into the live state, and the returned case
    // decides what happens to the cell.
    const int type = m_arrColumns[column].m_iColType;
    switch (StoreCellText(type, record.pszText, *item)) {
    case CellStore::RowText:
        // Group, name and address are kept in the device record. Each is expected in its fixed
        // column; a mismatch only warns, and the text is still taken.
        if (type == COL_TYPE_GROUP) {
            if (column != 0)
                box(QStringLiteral("Error1"), QStringLiteral("error"), MB_OK);
            device.m_strGroup = record.pszText;
        } else if (type == COL_TYPE_NAME) {
            if (column != 1)
                box(QStringLiteral("Error2"), QStringLiteral("error"), MB_OK);
            device.m_strName = record.pszText;
        } else {
            if (column != 2)
                box(QStringLiteral("Error3"), QStringLiteral("error"), MB_OK);
            device.m_strIP = record.pszText;
            // The address also goes into the live state, which DeleteRow compares against.
            item->m_strIP = record.pszText;
        }
        break;
    // A status that is not a single digit changes nothing, and the cell keeps its old text.
    case CellStore::BadStatusText:
        box(QStringLiteral("SetItem status error1!"), QString(), MB_OK | MB_ICONSTOP);
        return FALSE;
    // Status 7 to 9 is kept in the live state but not in the cell text; the repaint picks up the
    // stored byte.
    case CellStore::StatusTooHigh:
        box(QStringLiteral("SetItem status error2!"), QString(), MB_OK | MB_ICONSTOP);
        repaintRows();
        return FALSE;
    case CellStore::StatusReset:
        repaintRows();
        break;
    // An unknown type warns, but its text is still set.
    case CellStore::UnknownType:
        box(QStringLiteral("Illegal colType"), QStringLiteral("err"), MB_OK);
        break;
    case CellStore::Stored:
        break;
    }
    // setCell writes only the control's text; the live state was handled above.
    const BOOL result = setCell(row, column, record.pszText);
    repaintRows();
    return result;
}

void CListCtrlMib::DeleteSelected()
{
    // Selected rows are first marked through their name text, because deleting while walking the
    // selection would shift the positions still to come.
    POSITION pos = GetFirstSelectedItemPosition();
    QList<int> marked;
    while (pos)
        marked.append(GetNextSelectedItem(pos));
    for (int row : std::as_const(marked)) {
        if (row < m_arrDeviceData.size()) {
            setCell(row, 1, QString::fromLatin1(kDeleteMark));
            m_arrDeviceData[row].m_strName = QString::fromLatin1(kDeleteMark);
        }
    }
    // Each deletion moves the later rows up, so the same index is checked again and the count
    // shrinks; for example, marked rows 1 and 2 are both removed at index 1.
    int count = GetItemCount();
    for (int row = 0; row < count; ++row) {
        if (GetItemText(row, 1) == QLatin1String(kDeleteMark)) {
            DeleteItemByIp(row);
            --row;
            --count;
        }
    }
}

int CListCtrlMib::DeleteDevice(const QString &address)
{
    // Every row with the address is marked, not only the first.
    bool any = false;
    for (int row = 0; row < m_arrDeviceData.size() && row < GetItemCount(); ++row) {
        if (m_arrDeviceData[row].m_strIP == address) {
            setCell(row, 1, QString::fromLatin1(kDeleteMark));
            m_arrDeviceData[row].m_strName = QString::fromLatin1(kDeleteMark);
            any = true;
        }
    }
    // Returns 0 when no row has the address; nothing is deleted.
    if (!any)
        return 0;
    int count = int(m_arrDeviceData.size());
    for (int row = 0; row < count; ++row) {
        if (GetItemText(row, 1) == QLatin1String(kDeleteMark)) {
            DeleteItemByIp(row);
            --row;
            --count;
        }
    }
    return 1;
}

BOOL CListCtrlMib::DeleteItemByIp(int row)
{
    if (row < 0 || row >= m_arrDeviceData.size())
        return FALSE;
    // The address is copied before DeleteRow removes the record it lives in.
    const QString address = m_arrDeviceData[row].m_strIP;
    if (!DeleteRow(row))
        return FALSE;
    // The document's group may be in another order than the rows (after a
    // sort): its element goes by address, not by row.
    if (QList<CDeviceData> *stored = documentDevices()) {
        const auto it = std::find_if(stored->begin(), stored->end(),
                                     [&address](const CDeviceData &d) { return d.m_strIP == address; });
        if (it != stored->end())
            stored->erase(it);
        countDocumentDevices();
    }
    return TRUE;
}

BOOL CListCtrlMib::DeleteRow(int row)
{
    // Record, live state and shown address must agree. Otherwise the row is kept, with a beep and
    // a message, and nothing is removed from any of the three lists.
    if (row < 0 || row >= m_arrDeviceData.size() || row >= GetItemCount())
        return FALSE;
    const CItemData *item = ItemDataOf(row);
    const QString &address = m_arrDeviceData[row].m_strIP;
    if (!item || item->m_strIP != address || GetItemText(row, 2) != address) {
        QApplication::beep();
        box(QStringLiteral("DeleteItem Fail (IP not match)!"), QString(), MB_OK | MB_ICONSTOP);
        return FALSE;
    }
    // All three lists lose the same index.
    m_arrDeviceData.removeAt(row);
    m_items.erase(m_items.begin() + row);
    return DeleteItem(row);
}

void CListCtrlMib::RemoveAllRows()
{
    // Always removes row 0, once for each row there was; the first refusal stops it. The
    // document's lists are not touched.
    for (int i = GetItemCount(); i > 0; --i) {
        if (!DeleteRow(0))
            break;
    }
    // Every socket is closed, whether its row exists or not.
    for (auto &socket : m_sockets)
        socket->Close();
}

int CListCtrlMib::UpdateStatus(const PipeStatusRecord &record)
{
    return SetStatusByIp(PipeText(record.ipc_szIP), record.ipc_cStatus);
}

int CListCtrlMib::SetStatusByIp(const QString &address, uint8_t status)
{
    int row = -1;
    for (int i = 0; i < m_arrDeviceData.size(); ++i) {
        if (m_arrDeviceData[i].m_strIP == address) {
            row = i;
            break;
        }
    }
    // The status column is looked for only after the fixed columns.
    int column = -1;
    for (int i = GRID_FIXED_COLUMNS; i < m_arrColumns.size(); ++i) {
        if (m_arrColumns[i].m_iColType == COL_TYPE_STATUS) {
            column = i;
            break;
        }
    }
    if (row < 0)
        return 0;
    if (column < 0) {
        // No column shows it (the ATS grid), but a device the console lost
        // must not go on showing its last readings.
        if (CItemData *item = ItemDataOf(row); item && status <= 6) {
            item->m_byStatus = status;
            if (status == 2) {
                item->Reset();
                repaintRows();
            }
        }
        return 0;
    }
    // The status goes through SetItemText as text. 0 to 9 become one digit, so 7 to 9 are refused
    // as too high; 10 and above become several digits, which are refused as not a single
    // character.
    SetItemText(row, column, status <= 9 ? QString(QChar(u'0' + status)) : QString::number(status));
    return 1;
}

void CListCtrlMib::EchoDevice(const PipeDeviceRecord &record)
{
    const QString address = PipeText(record.ipc_szIP);
    int row = -1;
    // No row is looked for while the control is empty.
    for (int i = 0; i < m_arrDeviceData.size() && GetItemCount() > 0; ++i) {
        if (m_arrDeviceData[i].m_strIP == address) {
            row = i;
            break;
        }
    }
    if (row < 0)
        return;
    // Status 9 in an echo removes every row with that address.
    if (record.ipc_cStatus == 9) {
        DeleteDevice(address);
        return;
    }
    // Group and name are cut to 79 characters before comparing and storing.
    const QString group = PipeText(record.ipc_szGroup).left(79);
    const QString name = PipeText(record.ipc_szName).left(79);
    for (int column = 0; column < m_arrColumns.size(); ++column) {
        const int type = m_arrColumns[column].m_iColType;
        // Only cells whose value changed are written; the status is compared with the live-state
        // byte.
        if (type == COL_TYPE_GROUP && m_arrDeviceData[row].m_strGroup != group)
            SetItemText(row, column, group);
        else if (type == COL_TYPE_NAME && m_arrDeviceData[row].m_strName != name)
            SetItemText(row, column, name);
        else if (type == COL_TYPE_STATUS && ItemDataOf(row) && ItemDataOf(row)->m_byStatus != record.ipc_cStatus)
            SetItemText(row, column, record.ipc_cStatus <= 9 ? QString(QChar(u'0' + record.ipc_cStatus))
                                                            : QString::number(record.ipc_cStatus));
    }
}

void CListCtrlMib::RequestDeviceInfo()
{
    // Nothing is sent without a context or a request callback.
    if (!m_context || !m_context->requestDeviceInfo)
        return;
    const auto &request = m_context->requestDeviceInfo;
    // Each record's address is requested, cut to 39 characters.
    for (const CDeviceData &device : std::as_const(m_arrDeviceData))
        request(device.m_strIP.left(39));
}

void CListCtrlMib::AddSelectDeviceToDialog(QList<CDeviceData> &devices, QList<TervalonIO2400ParaInfo> *settings) const
{
    // Both outputs are cleared first, so they hold only the current selection.
    devices.clear();
    if (settings)
        settings->clear();
    POSITION pos = GetFirstSelectedItemPosition();
    while (pos) {
        const int row = GetNextSelectedItem(pos);
        if (row < 0 || row >= m_arrDeviceData.size())
            continue;
        const CDeviceData &device = m_arrDeviceData[row];
        devices.append(device);
        // Without `settings`, only the device records are collected.
        if (!settings)
            continue;
        TervalonIO2400ParaInfo info;
        info.address = device.m_strIP.left(40);
        // The DI settings sit in eight named fields of the record and are gathered here in order.
        const int32_t di[8] = {device.m_iDI1Setting, device.m_iDI2Setting, device.m_iDI3Setting, device.m_iDI4Setting,
                               device.m_iDI5Setting, device.m_iDI6Setting, device.m_iDI7Setting, device.m_iDI8Setting};
        std::copy(std::begin(di), std::end(di), std::begin(info.diSetting));
        std::copy(std::begin(device.m_fAIUpper), std::end(device.m_fAIUpper), std::begin(info.aiUpper));
        std::copy(std::begin(device.m_fAILower), std::end(device.m_fAILower), std::begin(info.aiLower));
        std::copy(std::begin(device.m_iAISwitch), std::end(device.m_iAISwitch), std::begin(info.aiSwitch));
        std::copy(std::begin(device.m_iDOSetting), std::end(device.m_iDOSetting), std::begin(info.doSetting));
        std::copy(std::begin(device.m_iDOSetting), std::end(device.m_iDOSetting), std::begin(info.doSettingCopy));
        settings->append(info);
    }
}

void CListCtrlMib::OpenSetDoDialog(int row)
{
    if (row < 0 || row >= m_arrDeviceData.size())
        return;
    // A DO column that is not shown gives an empty text in its slot, so the list always has four
    // entries.
    QStringList texts;
    for (int type = COL_TYPE_DO1; type < COL_TYPE_DO1 + 4; ++type) {
        const int column = FindColumn(type);
        texts.append(column >= 0 ? GetItemText(row, column) : QString());
    }
    QList<CDeviceData> devices;
    AddSelectDeviceToDialog(devices, nullptr);
    // With no selection the clicked row alone is the target; with a selection, the selection is,
    // whether or not it includes the clicked row.
    if (GetSelectedCount() == 0)
        devices.append(m_arrDeviceData[row]);
    if (m_context && m_context->openSetDo)
        m_context->openSetDo(texts, devices);
}

// ---------------------------------------------------------------- sorting

int CListCtrlMib::SetSortColumn(int column, bool toggle)
{
    // An out-of-range column returns 0 and changes nothing.
    if (column < 0 || column >= m_arrColumns.size())
        return 0;
    // Afterwards only the chosen column keeps the sorted flag and an arrow.
    for (int i = 0; i < m_arrColumns.size(); ++i) {
        if (i == column)
            continue;
        m_arrColumns[i].m_bSorted = 0;
        SetColumnBitmap(i, QPixmap(), true);
    }
    CColumnData &chosen = m_arrColumns[column];
    chosen.m_bSorted = 1;
    if (toggle)
        chosen.ToggleSortDirection();
    // Direction 1 shows the up arrow and means ascending in SortByColumn.
    SetColumnBitmap(column, SortPicture(chosen.m_nSortDir == 1), true);
    return 1;
}

int CListCtrlMib::compareRows(int a, int b, int column) const
{
    const CColumnData &c = m_arrColumns[column];
    // Compares the shown texts, using the column's compare kind and type.
    return CompareCells(c.m_nCompareKind, c.m_iColType, GetItemText(a, column), GetItemText(b, column));
}

void CListCtrlMib::SortByColumn(int column)
{
    if (column < 0 || column >= m_arrColumns.size())
        return;
    // Only rows that have both a control row and a record are sorted.
    const int n = std::min(GetItemCount(), int(m_arrDeviceData.size()));
    const bool ascending = m_arrColumns[column].m_nSortDir == 1;
    // The order a bubble sort of adjacent swaps gives: stable.
    QList<int> wanted(n);
    std::iota(wanted.begin(), wanted.end(), 0);
    std::stable_sort(wanted.begin(), wanted.end(), [&](int a, int b) {
        const int c = compareRows(a, b, column);
        // Descending reverses the test rather than the result, so equal rows keep their order in
        // both directions.
        return ascending ? c < 0 : c > 0;
    });
    // Move the rows there by exchanges: at[p] is the original row now at p.
    QList<int> at(n), where(n);
    std::iota(at.begin(), at.end(), 0);
    std::iota(where.begin(), where.end(), 0);
    for (int p = 0; p < n; ++p) {
        // Example: wanted [2, 0, 1]. At p=0 rows 0 and 2 are swapped (at becomes [2, 1, 0]); at
        // p=1 rows 1 and 2 are swapped (at becomes [2, 0, 1]); p=2 is already in place. Two swaps
        // in all, each moving texts, live state and record together.
        const int from = where[wanted[p]];
        if (from == p)
            continue;
        SwapRows(p, from);
        const int displaced = at[p];
        at[from] = displaced;
        where[displaced] = from;
        at[p] = wanted[p];
        where[wanted[p]] = p;
    }
}

void CListCtrlMib::resortAll()
{
    // Sorts by every column flagged as sorted, from left to right.
    for (int column = 0; column < m_arrColumns.size(); ++column) {
        if (m_arrColumns[column].m_bSorted)
            SortByColumn(column);
    }
}

void CListCtrlMib::swapRowTexts(int a, int b)
{
    // setCell swaps only the control's texts; SwapRows swaps the live state and the records
    // itself.
    for (int column = 0; column < GetColumnCount(); ++column) {
        const QString first = GetItemText(a, column);
        setCell(a, column, GetItemText(b, column));
        setCell(b, column, first);
    }
    // Selection and focus move with the row's texts, so the user's selection follows the device.
    const UINT mask = LVIS_SELECTED | LVIS_FOCUSED;
    const UINT stateA = GetItemState(a, mask);
    const UINT stateB = GetItemState(b, mask);
    SetItemState(a, stateB, mask);
    SetItemState(b, stateA, mask);
}

void CListCtrlMib::SwapRows(int a, int b)
{
    // Equal or out-of-range rows are ignored.
    if (a == b || a < 0 || b < 0 || a >= m_arrDeviceData.size() || b >= m_arrDeviceData.size())
        return;
    swapRowTexts(a, b);
    if (size_t(a) < m_items.size() && size_t(b) < m_items.size())
        std::swap(m_items[size_t(a)], m_items[size_t(b)]);
    m_arrDeviceData.swapItemsAt(a, b);
}

// ---------------------------------------------------------------- polling

void CListCtrlMib::StartPolling()
{
    m_polling = true;
    // The timer fires every 3000 ms on the message window; its id is this grid's address, which
    // WindowProc checks.
    platform::SetTimer(GetSafeHwnd(), reinterpret_cast<UINT_PTR>(this), 3000);
}

void CListCtrlMib::StopPolling()
{
    // Drops the running cycle too, so no further paced request is sent.
    m_polling = false;
    platform::KillTimer(GetSafeHwnd(), reinterpret_cast<UINT_PTR>(this));
    m_pacer.stop();
    m_cycle.reset();
}

void CListCtrlMib::PollOnce()
{
    // Each tick starts a new cycle; a cycle still being sent is replaced, and its remaining
    // requests are not sent.
    startCycle();
}

void CListCtrlMib::startCycle()
{
    // Expiry runs first, on the rows the previous cycle polled and on what they answered since.
    expireUnanswered();
    const int kind = Kind();
    auto cycle = std::make_unique<PollCycle>();
    int counter = 0;
    // Kind 3 counts requests: counterBefore[c] is the number of IO 2400 requests of the columns
    // before c, and its last entry is the total per row. For example, per-column counts [0, 0, 0,
    // 2, 1] give [0, 0, 0, 0, 2, 3].
    if (kind == 3) {
        cycle->counterBefore.append(0);
        for (const CColumnData &column : std::as_const(m_arrColumns))
            cycle->counterBefore.append(cycle->counterBefore.back() + int(Io2400ColumnOids(column.m_iColType).size()));
    }
    // At most GRID_POLLED_ROWS rows, one per socket, and only where both records and control rows
    // exist.
    const int rows = std::min({int(m_arrDeviceData.size()), GetItemCount(), GRID_POLLED_ROWS});
    for (int row = 0; row < rows; ++row) {
        const CDeviceData &device = m_arrDeviceData[row];
        const QString address = GetItemText(row, 2);
        // A row whose shown address differs from its record is skipped this cycle.
        if (address != device.m_strIP)
            continue;
        const int colon = int(address.indexOf(u':'));
        // Kinds 3 and 5 skip addresses containing a colon; for the other kinds, the colon's
        // position (or -1) is passed to the socket.
        if ((kind == 3 || kind == 5) && colon >= 0)
            continue;
        // Kind 5 rows need no socket here: pollStep sends their TFTP reads one row at a time.
        if (kind == 5) {
            cycle->rows.append({row, address, 0});
            continue;
        }
        const int mode = device.m_nSNMP;
        // The SNMP mode must be 1 to 3, or 1 to 2 for kind 10; any other value leaves the row out.
        if (mode < 1 || mode > (kind == 10 ? 2 : 3))
            continue;
        CSocketIPv6 &socket = *m_sockets[size_t(row)];
        socket.Open(colon, address, device.m_strReadCommunity, GetSafeHwnd(), device.m_strV3User,
                    device.m_strV3AuthPass, device.m_strV3PrivPass, device.m_nV3Setting1, device.m_nV3Setting2,
                    device.m_nV3Setting3, device.m_nV3Setting4, device.m_nV3Setting5);
        // counterBase is the counter before this row; for example, two v2 rows with 3 requests
        // each get bases 0 and 3.
        cycle->rows.append({row, address, counter});
        if (mode == 3) {
            // The SNMP library polls v3 rows; these only start it.
            if (kind == 3) {
                // A v3 IO 2400 row takes a single counter value.
                ++counter;
                socket.SendSnmpGet(reinterpret_cast<const uint8_t *>(kIo2400V3Oid), int(strlen(kIo2400V3Oid)) + 1,
                                   uint8_t(counter), 3);
            } else {
                for (const char *oid : kUpsV3Oids)
                    socket.SendSnmpGetText(reinterpret_cast<const uint8_t *>(oid), int(strlen(oid)) + 1, 3);
            }
        } else if (kind == 3) {
            // A v1 or v2 IO 2400 row reserves the whole per-row total, which pollStep uses to
            // number its requests.
            counter += cycle->counterBefore.back();
        }
    }
    // Every kept row is remembered for the next expiry, and its answered set starts empty.
    for (const PollCycle::Row &r : std::as_const(cycle->rows)) {
        m_lastPolled.append(r.address);
        if (CItemData *item = ItemDataOf(r.row))
            item->m_answered.clear();
    }
    m_cycle = std::move(cycle);
    // With nothing to poll, no cycle is kept and the pacer stops.
    if (m_cycle->rows.isEmpty()) {
        m_cycle.reset();
        m_pacer.stop();
        return;
    }
    // Fenn rows share one TFTP socket: spread them over the period so that
    // each answer comes in before the socket turns to the next row.
    m_pacer.setInterval(kind == 5 ? std::clamp(2400 / int(m_cycle->rows.size()), 1, 100) : 1);
    // The first step runs at once; the pacer starts only if that step did not finish the cycle.
    pollStep();
    if (m_cycle)
        m_pacer.start();
}

void CListCtrlMib::sendColumn(int row, const CDeviceData &device, int column, int &counter)
{
    // The row's own socket, opened in startCycle.
    CSocketIPv6 &socket = *m_sockets[size_t(row)];
    const int type = m_arrColumns[column].m_iColType;
    switch (Kind()) {
    case 3:
        // Each IO 2400 request takes the next counter value after the base the caller worked out;
        // for example, row base 3 plus counterBefore 2 numbers a column's single request 6.
        for (const QByteArray &oid : Io2400ColumnOids(type)) {
            ++counter;
            socket.SendSnmpGet(reinterpret_cast<const uint8_t *>(oid.constData()), int(oid.size()), uint8_t(counter),
                               device.m_nSNMP);
        }
        break;
    case 10:
        // An ATS column sends at most one text request; a type without an object sends nothing.
        if (const auto oid = AtsColumnOid(type))
            socket.SendSnmpGetText(reinterpret_cast<const uint8_t *>(oid->constData()), int(oid->size()),
                                   device.m_nSNMP);
        break;
    default:
        // Other kinds send each request of the column, either numbered by its own arc or as a
        // plain text get.
        for (const PollRequest &request : UpsColumnRequests(type)) {
            const auto *bytes = reinterpret_cast<const uint8_t *>(request.oid.constData());
            if (request.indexed)
                socket.SendSnmpGet(bytes, int(request.oid.size()), request.arc, device.m_nSNMP);
            else
                socket.SendSnmpGetText(bytes, int(request.oid.size()), device.m_nSNMP);
        }
        break;
    }
}

void CListCtrlMib::pollStep()
{
    // A pacer tick after the cycle was dropped only stops the pacer.
    if (!m_cycle) {
        m_pacer.stop();
        return;
    }
    PollCycle &cycle = *m_cycle;
    // A row counts only if its index still exists and both its record and its shown address are
    // the ones taken at cycle start; a moved or deleted row is passed over, not searched for.
    const auto stillThere = [this](const PollCycle::Row &r) {
        return r.row < m_arrDeviceData.size() && r.row < GetItemCount() && m_arrDeviceData[r.row].m_strIP == r.address
            && GetItemText(r.row, 2) == r.address;
    };
    bool done = false;
    if (Kind() == 5) {
        // One row a step.
        const PollCycle::Row &r = cycle.rows[cycle.step];
        if (stillThere(r)) {
            // The single TFTP socket is reopened for each row's address.
            m_tftp->Open(-1, r.address, GetSafeHwnd());
            m_tftp->SendReadRequest();
        }
        done = ++cycle.step >= cycle.rows.size();
    } else {
        // Column by column over the rows, a bounded batch a step: a device
        // gets its requests a step apart, and no step holds the thread long.
        int budget = kRequestsPerStep;
        // The budget counts row-and-column pairs sent, not single requests; rows that fail the
        // check or use v3 cost nothing. For example, with 10 v2 rows and 8 columns, the first step
        // sends 64 pairs (columns 0 to 5 plus the first four rows of column 6) and the second step
        // sends the remaining 16.
        while (budget > 0 && cycle.step < m_arrColumns.size()) {
            const int column = cycle.step;
            const PollCycle::Row &r = cycle.rows[cycle.next];
            if (stillThere(r)) {
                const CDeviceData &device = m_arrDeviceData[r.row];
                if (device.m_nSNMP == 1 || device.m_nSNMP == 2) {
                    // The counter is the row's base plus the requests of the columns before, so
                    // the requests of one row and cycle get distinct numbers.
                    int counter = r.counterBase
                        + (Kind() == 3 && column < cycle.counterBefore.size() ? cycle.counterBefore[column] : 0);
                    sendColumn(r.row, device, column, counter);
                    --budget;
                }
            }
            // Rows advance first; after the last row, the next column starts again at row 0.
            if (++cycle.next >= cycle.rows.size()) {
                cycle.next = 0;
                ++cycle.step;
            }
        }
        done = cycle.step >= m_arrColumns.size();
    }
    if (done) {
        m_pacer.stop();
        m_cycle.reset();
    }
}

// ---------------------------------------------------------------- replies

int CListCtrlMib::replyRow(const QString &address) const
{
    // Replies are dropped while the control and the records differ in length, since row indices
    // could not be matched.
    if (GetItemCount() != m_arrDeviceData.size()) {
        qCWarning(platform::lcMonitor) << "grid rows and device records out of step; reply dropped";
        return -1;
    }
    // The first record with the address decides; if its shown address differs, the reply is
    // dropped rather than given to a later row.
    for (int row = 0; row < m_arrDeviceData.size(); ++row) {
        if (m_arrDeviceData[row].m_strIP != address)
            continue;
        if (GetItemText(row, 2) != address) {
            qCWarning(platform::lcMonitor) << "grid row" << row << "shows another address than its record; reply dropped";
            return -1;
        }
        return row;
    }
    return -1;
}

int CListCtrlMib::firstColumnOf(const QList<int> &types) const
{
    // Fixed columns are never targets; the first column showing any of the types takes the text.
    for (int i = GRID_FIXED_COLUMNS; i < m_arrColumns.size(); ++i) {
        if (types.contains(m_arrColumns[i].m_iColType))
            return i;
    }
    return -1;
}

void CListCtrlMib::setAnswer(int row, int column, const QString &text)
{
    // The type is marked answered even if SetItemText refused the text, so the cell is not
    // expired.
    SetItemText(row, column, text);
    if (CItemData *item = ItemDataOf(row))
        item->m_answered.insert(m_arrColumns[column].m_iColType);
}

// A request is awaited for the cycle after its own, as a device may answer
// more slowly than the period. So a reading cell of the rows the last cycle
// polled shows no reading only when two whole cycles passed without an
// answer for it: the device went silent, or no longer answers that object.
void CListCtrlMib::expireUnanswered()
{
    for (const QString &address : std::as_const(m_lastPolled)) {
        // A polled row that is gone or out of step is skipped.
        const int row = replyRow(address);
        CItemData *item = ItemDataOf(row);
        if (!item)
            continue;
        for (int column = GRID_FIXED_COLUMNS; column < m_arrColumns.size(); ++column) {
            const int type = m_arrColumns[column].m_iColType;
            // Only reading columns expire.
            if (!IsReadingColumn(type))
                continue;
            if (item->m_answered.contains(type)) {
                item->m_quiet.remove(type);
                continue;
            }
            // A first miss only marks the type quiet. For example, a column answered in cycle 1
            // and silent in cycles 2 and 3 shows no reading when cycle 4 starts.
            if (!item->m_quiet.contains(type)) {
                item->m_quiet.insert(type);
                continue;
            }
            const QString none = NoReadingCellText(type);
            // The text is written only when it differs, so an expired cell is not rewritten every
            // cycle.
            if (GetItemText(row, column) != none)
                SetItemText(row, column, none);
        }
    }
    m_lastPolled.clear();
}

void CListCtrlMib::onSnmpReply(const CInfoSnmp &reply)
{
    const GridValue value = GridReplyValue(reply);
    const int row = replyRow(reply.address);
    if (row < 0)
        return;
    const int kind = Kind();
    // A kind 3 reply either fills a cell or carries a device setting. A setting goes into the
    // device record and is followed only by a repaint, without marking any column answered.
    if (kind == 3) {
        const auto match = MatchIo2400Reply(reply.oid, value);
        if (!match)
            return;
        if (match->target != Io2400Reply::Cell) {
            ApplyIo2400Setting(*match, m_arrDeviceData[row]);
            repaintRows();
            return;
        }
        if (const int column = firstColumnOf(match->cell.types); column >= 0)
            setAnswer(row, column, match->cell.text);
        return;
    }
    // Kind 10 uses the ATS table and every other kind the UPS table; a reply neither table matches
    // is ignored.
    const auto match = kind == 10 ? MatchAtsReply(reply.oid, value) : MatchUpsReply(reply.oid, value);
    if (!match)
        return;
    if (const int column = firstColumnOf(match->types); column >= 0)
        setAnswer(row, column, match->text);
}

void CListCtrlMib::onTftpReply(const CInfoTFTP &reply)
{
    // Only the first GRID_POLLED_ROWS rows can have been polled; the first row whose shown address
    // matches, as IsSameIP compares them, takes the whole reply.
    const int rows = std::min(int(m_arrDeviceData.size()), GRID_POLLED_ROWS);
    for (int row = 0; row < rows && row < GetItemCount(); ++row) {
        if (!IsSameIP(GetItemText(row, 2), reply.address))
            continue;
        for (const FennCell &cell : FennReplyCells(reply)) {
            const int column = firstColumnOf({cell.type});
            if (column < 0)
                continue;
            // The temperature column records whether the reply's unit is not Celsius.
            if (cell.type == 105)
                m_arrColumns[column].m_bFahrenheit = reply.notCelsius ? 1 : 0;
            setAnswer(row, column, cell.text);
        }
        return;
    }
}

// ---------------------------------------------------------------- painting and buttons

void CListCtrlMib::DrawItem(ListDrawItem &draw)
{
    const int row = draw.itemID;
    const CItemData *item = ItemDataOf(row);
    // Rows without live state, and draws without a painter, are left unpainted.
    if (!draw.painter || !item)
        return;
    QPainter &painter = *draw.painter;
    const bool selected = draw.itemState & ODS_SELECTED;
    // Selected rows get a blue background and others white; focus adds a dotted frame.
    painter.fillRect(draw.rcItem, selected ? toQColor(RGB(0, 115, 255)) : QColor(Qt::white));
    if (draw.itemState & ODS_FOCUS) {
        painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
        painter.drawRect(draw.rcItem.adjusted(0, 0, -1, -1));
    }
    painter.setFont(font());
    const CDeviceData *device = row < m_arrDeviceData.size() ? &m_arrDeviceData[row] : nullptr;
    int left = draw.rcItem.left();
    for (int position = 0; position < m_arrColumns.size(); ++position) {
        // Cells are drawn in display order: m_columnOrder maps each position to a column, with -1
        // meaning the position itself.
        const int column = m_columnOrder[size_t(position)] >= 0 ? m_columnOrder[size_t(position)] : position;
        if (column >= m_arrColumns.size())
            continue;
        const int width = GetColumnWidth(column);
        const QRect cell = QRect(left, draw.rcItem.top(), width, draw.rcItem.height()).adjusted(1, 1, -1, -1);
        // left advances past the cell before the grid lines are drawn, so they fall on the cell's
        // right and bottom edges.
        left += width;
        if (GetExtendedStyle() & LVS_EX_GRIDLINES) {
            painter.setPen(QColor(210, 210, 210));
            painter.drawLine(left - 1, draw.rcItem.top(), left - 1, draw.rcItem.bottom());
            painter.drawLine(left - width, draw.rcItem.bottom(), left - 1, draw.rcItem.bottom());
        }
        // Group, name and address are drawn as plain left-aligned text; every other cell takes its
        // text, colour, alignment or button picture from LookOfCell.
        if (column < GRID_FIXED_COLUMNS) {
            painter.setPen(Qt::black);
            painter.drawText(cell, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, GetItemText(row, column));
            continue;
        }
        // A row without a record is looked up with an empty device record.
        const CellLook look = LookOfCell(Kind(), m_arrColumns[column], *item, device ? *device : CDeviceData());
        const QPixmap *picture = nullptr;
        switch (look.picture) {
        case CellPicture::BrowseUp: picture = &m_bmpBrowseUp; break;
        case CellPicture::BrowseDown: picture = &m_bmpBrowseDown; break;
        case CellPicture::SetUp: picture = &m_bmpSetUp; break;
        case CellPicture::SetDown: picture = &m_bmpSetDown; break;
        case CellPicture::None: break;
        }
        if (picture) {
            painter.drawPixmap(cell, *picture);
            continue;
        }
        const Qt::Alignment align = look.align == CellAlign::Left ? Qt::AlignLeft
            : look.align == CellAlign::Center                     ? Qt::AlignHCenter
                                                                  : Qt::AlignRight;
        painter.setPen(toQColor(look.color));
        painter.drawText(cell, align | Qt::AlignVCenter | Qt::TextSingleLine, look.text);
    }
}

int CListCtrlMib::buttonCellAt(QPoint point, int *columnOut) const
{
    for (int row = 0; row < GetItemCount(); ++row) {
        QRect bounds;
        // Hit-testing walks every row by its bounds; the pixel just below the bottom edge still
        // counts.
        if (!GetItemRect(row, &bounds, LVIR_BOUNDS) || point.y() < bounds.top() || point.y() > bounds.bottom() + 1)
            continue;
        for (int column = 0; column < m_arrColumns.size(); ++column) {
            const int type = m_arrColumns[column].m_iColType;
            if (type != COL_TYPE_BROWSE && type != COL_TYPE_SET)
                continue;
            int left = bounds.left();
            // A button column's left edge is the sum of the widths shown before it in display
            // order.
            for (int position = 0; position < m_arrColumns.size(); ++position) {
                const int shown = m_columnOrder[size_t(position)] >= 0 ? m_columnOrder[size_t(position)] : position;
                if (shown == column)
                    break;
                left += GetColumnWidth(shown);
            }
            // The tests are strict, so a click on the column's left or right edge pixel hits no
            // button.
            if (point.x() > left && point.x() < left + GetColumnWidth(column)) {
                *columnOut = column;
                return row;
            }
        }
    }
    return -1;
}

void CListCtrlMib::OnLButtonDown(UINT nFlags, QPoint point)
{
    int column = -1;
    const int row = buttonCellAt(point, &column);
    if (row < 0) {
        CListCtrl::OnLButtonDown(nFlags, point);
        return;
    }
    // Text "1" stores the pressed state in the row's live state through SetItemText.
    SetItemText(row, column, QStringLiteral("1"));
}

void CListCtrlMib::OnLButtonUp(UINT nFlags, QPoint point)
{
    int column = -1;
    const int row = buttonCellAt(point, &column);
    if (row < 0) {
        CListCtrl::OnLButtonUp(nFlags, point);
        return;
    }
    // The release acts on whatever button is under the pointer at that moment, pressed here or
    // not: Browse opens the web page, Set opens the Set DO dialog.
    SetItemText(row, column, QStringLiteral("0"));
    if (m_arrColumns[column].m_iColType == COL_TYPE_BROWSE)
        openWebPage(row);
    else
        OpenSetDoDialog(row);
}

void CListCtrlMib::openWebPage(int row)
{
    const QString url = DeviceWebPage(GetItemText(row, 2));
    // An empty result or one longer than 127 characters is not opened, only logged.
    if (url.isEmpty() || url.size() > 127) {
        qCWarning(platform::lcMonitor) << "row" << row << "holds no address to browse";
        return;
    }
    OpenDeviceWebPage(url);
}
