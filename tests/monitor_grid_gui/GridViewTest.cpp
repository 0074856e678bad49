/*
 * Drives each list-view kind offscreen through real clicks on cells and header sections, and
 * checks rows, columns, sorting, deletion, status and echo records, the Browse and Set buttons,
 * column settings, groups and the saved file. Each test builds views with makeView on the
 * fixture's host and context, feeds device records made by record(), then compares the grid's
 * texts and per-row data with the fixture's document, the file it writes and the recorded shell,
 * message boxes, selection, info and Set DO callbacks. The cellCenter and showsSortArrow helpers
 * work from on-screen geometry, so they follow dragged column orders and the rendered header.
 */
#include "GridFixture.h"

#include "monitor/core/DefaultColumns.h"
#include "monitor/core/LangString2.h"
#include "monitor/core/QuorlaneIds.h"
#include "monitor/grid/CellLook.h"
#include "monitor/grid/ColumnTypes.h"
#include "platform/core/MessageTarget.h"
#include "tests/harness/EventWait.h"

#include <QHeaderView>
#include <functional>
#include <QTableView>
#include <QTest>

namespace {

using GridView = GridFixture;

// Finds the click point of a logical column by summing, from the row's left edge, the widths of
// the columns shown before it in ColumnOrder, so clicks still land right after a header drag.
// Example: widths 100, 80 and 60 for columns 0, 1 and 2 and order {0, 2, 1} put column 1 at left +
// 100 + 60, and its centre 40 further.
QPoint cellCenter(CListCtrlMib &grid, int row, int column)
{
    QRect bounds;
    // Only the row rectangle's left edge and vertical centre are used; the horizontal place comes
    // from the column widths.
    grid.GetItemRect(row, &bounds, LVIR_BOUNDS);
    int left = bounds.left();
    for (int position = 0; position < grid.GetColumnCount(); ++position) {
        const int shown = grid.ColumnOrder()[size_t(position)];
        if (shown == column)
            break;
        left += grid.GetColumnWidth(shown);
    }
    const QPoint inGrid(left + grid.GetColumnWidth(column) / 2, bounds.center().y());
    // The point is found in grid coordinates and then mapped into the viewport, because the click
    // is sent to the viewport widget.
    return grid.currentView()->viewport()->mapFrom(&grid, inGrid);
}

void clickCell(CListCtrlMib &grid, int row, int column, Qt::KeyboardModifiers modifiers = {})
{
    QTest::mouseClick(grid.currentView()->viewport(), Qt::LeftButton, modifiers, cellCenter(grid, row, column));
}

// The header section of `column`, as it is on screen, holds a dark mark to
// the right of its centred caption.
bool showsSortArrow(CListCtrlMib &grid, int column)
{
    // A view that is not a table has no header to look at, so it never counts as showing the mark.
    auto *view = qobject_cast<QTableView *>(grid.currentView());
    if (!view)
        return false;
    QHeaderView *header = view->horizontalHeader();
    // The header is grabbed as painted, so this checks pixels on screen, not the column's sort
    // flags.
    const QImage image = header->grab().toImage();
    const int left = header->sectionViewportPosition(column), width = header->sectionSize(column);
    // Assumes a centred caption: section left + half its width + half the caption's advance.
    // Example: a section at 100, 120 wide, with a 40-pixel caption ends the caption at 180; the
    // scan runs from 182 up to 217.
    const int captionEnd = left + width / 2 + header->fontMetrics().horizontalAdvance(grid.GetColumnText(column)) / 2;
    // Any pixel with lightness below 100 in that strip, 2 pixels in from the top, bottom and right
    // edges, counts as the mark.
    for (int x = captionEnd + 2; x < left + width - 2 && x < image.width(); ++x)
        for (int y = 2; y < image.height() - 2; ++y)
            if (image.pixelColor(x, y).lightness() < 100)
                return true;
    return false;
}

TEST_F(GridView, EachKindShowsItsColumnsAndNoRows)
{
    const struct
    {
        CViewEx *view;
        int kind;
        int set;
        const char *name;
    } views[] = {{makeView<CViewOrba>(), 0, 0, "Orba View"},
                 {makeView<CViewTervalon>(), 1, 1, "Tervalon View"},
                 {makeView<CViewTervalonIO2400>(), 3, 2, "Tervalon IO 2400 View"},
                 {makeView<CViewFenn>(), 5, 3, "Fenn View"},
                 {makeView<CViewATS>(), 10, 4, "ATS View"}};
    // Every kind is checked against the default column set of its own index, with captions
    // resolved through LoadLangString2; caption 3, by contrast, is compared with the document's
    // column set.
    for (const auto &v : views) {
        EXPECT_EQ(v.view->Kind(), v.kind);
        EXPECT_EQ(v.view->Name(), v.name);
        EXPECT_EQ(v.view->GetItemCount(), 0);
        QList<int> types;
        for (const CColumnData &c : DefaultColumns(v.set, &LoadLangString2))
            types.append(c.m_iColType);
        EXPECT_EQ(columnTypes(v.view->Grid()), types) << v.name;
        EXPECT_EQ(v.view->Grid().GetColumnText(3), doc->m_arrColSets[v.set][3].m_strCaption);
        // The title strip above, 120 pixels free below.
        EXPECT_EQ(v.view->Grid().geometry(), QRect(0, 20, 1198, 600 - 120 - 20));
    }
    // A height of 100 leaves less than the 20-pixel strip plus the 120 free pixels need; the grid
    // is expected to get a height of 0 rather than a negative one.
    views[0].view->OnSize(0, 1200, 100);
    EXPECT_EQ(views[0].view->Grid().height(), 0);
}

TEST_F(GridView, AddedDevicesBecomeRowsAndDocumentEntriesOnce)
{
    CViewOrba *view = makeView<CViewOrba>();
    // Group 2 is made current first, so the document entry lands under index 2 of the Orba device
    // arrays.
    doc->m_nCurGroup[KIND_ORBA] = 2;
    EXPECT_EQ(view->AddDevice(record("Room 1", "UPS A", "10.0.0.5")), 1);
    // Same address with another group and name: AddDevice returns 0 and adds neither a row nor a
    // document entry, so the address alone decides whether a device is known.
    EXPECT_EQ(view->AddDevice(record("Room 9", "UPS B", "10.0.0.5")), 0);
    CListCtrlMib &grid = view->Grid();
    ASSERT_EQ(grid.GetItemCount(), 1);
    EXPECT_EQ(grid.GetItemText(0, 0), "Room 1");
    EXPECT_EQ(grid.GetItemText(0, 1), "UPS A");
    EXPECT_EQ(grid.GetItemText(0, 2), "10.0.0.5");
    ASSERT_EQ(doc->m_arrDevices[COLSET_ORBA][2].size(), 1);
    // Community and SNMP version here are the defaults of record().
    EXPECT_EQ(doc->m_arrDevices[COLSET_ORBA][2][0].m_strReadCommunity, "public");
    EXPECT_EQ(doc->m_arrDevices[COLSET_ORBA][2][0].m_nSNMP, 2);
}

TEST_F(GridView, HeaderClicksSortAscendingThenDescending)
{
    CViewOrba *view = makeView<CViewOrba>();
    for (const char *address : {"10.0.0.10", "fd00::1", "10.0.0.9", "10.0.0.2"})
        view->AddDevice(record("G", QStringLiteral("UPS %1").arg(address), address));
    CListCtrlMib &grid = view->Grid();
    clickHeader(grid, 2);
    // The first click sorts ascending, IPv4 addresses by numeric value with the IPv6 one after
    // them, and sets m_nSortDir to 1 on that column.
    EXPECT_EQ(columnTexts(grid, 2), (QStringList {"10.0.0.2", "10.0.0.9", "10.0.0.10", "fd00::1"}));
    EXPECT_EQ(grid.Columns()[2].m_nSortDir, 1);
    EXPECT_TRUE(grid.Columns()[2].m_bSorted);
    EXPECT_TRUE(showsSortArrow(grid, 2));
    EXPECT_FALSE(showsSortArrow(grid, 1));
    clickHeader(grid, 2);
    // A second click on the same section reverses the order.
    EXPECT_EQ(columnTexts(grid, 2), (QStringList {"fd00::1", "10.0.0.10", "10.0.0.9", "10.0.0.2"}));
    // Each row keeps its own device record and name.
    for (int row = 0; row < grid.GetItemCount(); ++row) {
        // Devices() moves with the rows, so each row's record still matches the address it shows.
        EXPECT_EQ(grid.Devices()[row].m_strIP, grid.GetItemText(row, 2));
        EXPECT_EQ(grid.GetItemText(row, 1), "UPS " + grid.GetItemText(row, 2));
    }
    // Another column takes the mark; equal texts keep their order.
    clickHeader(grid, 0);
    // Clicking another column clears the sorted flag of column 2; every group text is "G", so the
    // rows keep their descending order.
    EXPECT_FALSE(grid.Columns()[2].m_bSorted);
    EXPECT_EQ(columnTexts(grid, 2), (QStringList {"fd00::1", "10.0.0.10", "10.0.0.9", "10.0.0.2"}));
    // A device added later lands in its sorted place.
    clickHeader(grid, 1);
    // Column 1 is sorted ascending now, and "UPS 0" sorts before every "UPS 10..." and "UPS
    // fd00..." name, so the new row is expected first.
    view->AddDevice(record("G", "UPS 0", "10.0.0.1"));
    EXPECT_EQ(grid.GetItemText(0, 1), "UPS 0");
}

TEST_F(GridView, ADeleteAfterASortRemovesThatDeviceFromTheDocument)
{
    CViewOrba *view = makeView<CViewOrba>();
    for (const char *address : {"10.0.0.3", "10.0.0.1", "10.0.0.2"})
        view->AddDevice(record("G", address, address));
    CListCtrlMib &grid = view->Grid();
    clickHeader(grid, 2);
    ASSERT_EQ(grid.GetItemText(0, 2), "10.0.0.1");
    clickCell(grid, 0, 1);
    view->DeleteSelected();
    EXPECT_EQ(columnTexts(grid, 2), (QStringList {"10.0.0.2", "10.0.0.3"}));
    QStringList stored;
    for (const CDeviceData &d : std::as_const(doc->m_arrDevices[COLSET_ORBA][0]))
        stored.append(d.m_strIP);
    EXPECT_EQ(stored, (QStringList {"10.0.0.3", "10.0.0.2"}));
    // The document's device count drops along with its array.
    EXPECT_EQ(doc->m_nDevCount[COLSET_ORBA][0], 2);
}

TEST_F(GridView, DeletingSelectedRowsKeepsTheOthersInOrder)
{
    CViewTervalon *view = makeView<CViewTervalon>();
    for (int i = 0; i < 5; ++i)
        view->AddDevice(record("G", QStringLiteral("S%1").arg(i), QStringLiteral("10.0.1.%1").arg(i), 0x10020003));
    CListCtrlMib &grid = view->Grid();
    clickCell(grid, 1, 1);
    // The Control modifier adds row 3 to the selection instead of replacing row 1.
    clickCell(grid, 3, 1, Qt::ControlModifier);
    ASSERT_EQ(grid.GetSelectedCount(), 2u);
    view->DeleteSelected();
    EXPECT_EQ(columnTexts(grid, 1), (QStringList {"S0", "S2", "S4"}));
    EXPECT_EQ(doc->m_arrDevices[COLSET_TERVALON][0].size(), 3);
    // Deleting several selected rows raises no message box.
    EXPECT_TRUE(boxes->texts().isEmpty());
}

TEST_F(GridView, TheFileKeepsRowOrderAndADraggedColumnOrder)
{
    CViewATS *view = makeView<CViewATS>();
    for (const char *address : {"10.0.2.3", "10.0.2.1", "10.0.2.2"})
        view->AddDevice(record("G", address, address, 0x21080117));
    CListCtrlMib &grid = view->Grid();
    // Sorting by address before the save makes the saved order differ from the insertion order.
    clickHeader(grid, 2);
    dragHeader(grid, 3, 6);
    // The section move reaches ColumnOrder through the event loop, so the test pumps until entry 3
    // changes.
    ASSERT_TRUE(harness::pumpUntil([&] { return grid.ColumnOrder()[3] != 3; }));
    const std::array<int, 24> order = grid.ColumnOrder();
    EXPECT_TRUE(view->SaveDevicesToDocument());

    // reloaded() reads the file back into a fresh document, so the checks see what was written,
    // not the live document.
    const auto saved = reloaded();
    QStringList rows;
    for (const CDeviceData &d : std::as_const(saved->m_arrDevices[COLSET_ATS][0]))
        rows.append(d.m_strIP);
    // The file holds the rows in their sorted display order.
    EXPECT_EQ(rows, (QStringList {"10.0.2.1", "10.0.2.2", "10.0.2.3"}));
    // A new start shows the dragged order.
    doc = std::move(const_cast<std::unique_ptr<CCfgDocument> &>(saved));
    context.document = doc.get();
    CViewATS *again = makeView<CViewATS>();
    // A view made on the reloaded document takes its column order, and header positions, from what
    // was saved.
    EXPECT_EQ(again->Grid().ColumnOrder(), order);
    EXPECT_EQ(header(again->Grid())->visualIndex(3), header(grid)->visualIndex(3));
    EXPECT_EQ(columnTexts(again->Grid(), 2), (QStringList {"10.0.2.1", "10.0.2.2", "10.0.2.3"}));
}

TEST_F(GridView, StatusRecordsAndDisconnect)
{
    CViewOrba *view = makeView<CViewOrba>();
    view->AddDevice(record("G", "UPS", "10.0.0.5"));
    CListCtrlMib &grid = view->Grid();
    // Columns are found by type, since their positions differ per kind and change with the column
    // settings.
    const int status = grid.FindColumn(COL_TYPE_STATUS);
    const int input = grid.FindColumn(31);
    PipeStatusRecord update {};
    update.ipc_dwLen = sizeof update;
    SetPipeText(update.ipc_szIP, QStringLiteral("10.0.0.5"));
    update.ipc_cStatus = 4;
    // The return value counts the rows whose address matched the record: one here, none for the
    // unknown address below.
    EXPECT_EQ(view->UpdateStatus(update), 1);
    EXPECT_EQ(grid.GetItemText(0, status), "4");
    EXPECT_EQ(grid.ItemDataOf(0)->m_byStatus, 4);

    // Setting the cell text also parses it into the row's first value, as the next check shows.
    grid.SetItemText(0, input, QStringLiteral("230.1"));
    EXPECT_DOUBLE_EQ(grid.ItemDataOf(0)->m_dValue[0], 230.1);
    update.ipc_cStatus = 2;
    view->UpdateStatus(update);
    // Status 2 clears the row's readings along with setting the status.
    EXPECT_FALSE(IsReading(grid.ItemDataOf(0)->m_dValue[0]));
    EXPECT_EQ(grid.ItemDataOf(0)->m_byStatus, 2);

    update.ipc_cStatus = 7;
    view->UpdateStatus(update);
    // Status 7 raises this box and leaves the status cell at its former text, while m_byStatus
    // still takes 7.
    EXPECT_EQ(boxes->texts(), QStringList {"SetItem status error2!"});
    EXPECT_EQ(grid.GetItemText(0, status), "2");
    EXPECT_EQ(grid.ItemDataOf(0)->m_byStatus, 7);

    SetPipeText(update.ipc_szIP, QStringLiteral("10.0.0.6"));
    EXPECT_EQ(view->UpdateStatus(update), 0);
    // The ATS grid has no status column.
    CViewATS *ats = makeView<CViewATS>();
    ats->AddDevice(record("G", "ATS", "10.0.0.5", 0x21080117));
    SetPipeText(update.ipc_szIP, QStringLiteral("10.0.0.5"));
    // The ATS grid has no status column, so UpdateStatus returns 0 even for a known address.
    EXPECT_EQ(ats->UpdateStatus(update), 0);
    // None shows it, but a device the console lost shows no readings.
    CListCtrlMib &atsGrid = ats->Grid();
    atsGrid.SetItemText(0, atsGrid.FindColumn(310), QStringLiteral("85"));
    atsGrid.SetItemText(0, atsGrid.FindColumn(313), QStringLiteral("ok"));
    update.ipc_cStatus = 2;
    // Still 0, yet the status reaches the row: both cells set above are painted as NA afterwards.
    EXPECT_EQ(ats->UpdateStatus(update), 0);
    for (int type : {310, 313}) {
        const CellLook look =
            LookOfCell(KIND_ATS, atsGrid.Columns()[atsGrid.FindColumn(type)], *atsGrid.ItemDataOf(0), atsGrid.Devices()[0]);
        EXPECT_EQ(look.text, "NA") << type;
    }
}

TEST_F(GridView, EchoesRenameAndRemove)
{
    CViewOrba *view = makeView<CViewOrba>();
    view->AddDevice(record("G", "UPS", "10.0.0.5"));
    view->AddDevice(record("G", "Other", "10.0.0.6"));
    PipeDeviceRecord echo = record("G2", "UPS renamed", "10.0.0.5");
    echo.ipc_cStatus = 3;
    // An echo matches its row by address and rewrites group and name in the cells, the row's
    // device record and the row's status.
    view->EchoDevice(echo);
    CListCtrlMib &grid = view->Grid();
    EXPECT_EQ(grid.GetItemText(0, 0), "G2");
    EXPECT_EQ(grid.GetItemText(0, 1), "UPS renamed");
    EXPECT_EQ(grid.Devices()[0].m_strName, "UPS renamed");
    EXPECT_EQ(grid.ItemDataOf(0)->m_byStatus, 3);
    // STATUS_NOT_EXIST in an echo removes the row and the document entry instead of updating them.
    echo.ipc_cStatus = STATUS_NOT_EXIST;
    view->EchoDevice(echo);
    EXPECT_EQ(columnTexts(grid, 2), QStringList {"10.0.0.6"});
    ASSERT_EQ(doc->m_arrDevices[COLSET_ORBA][0].size(), 1);
    EXPECT_EQ(doc->m_arrDevices[COLSET_ORBA][0][0].m_strIP, "10.0.0.6");

    PipeAddressRecord gone {};
    gone.ipc_dwLen = sizeof gone;
    SetPipeText(gone.ipc_szIP, QStringLiteral("10.0.0.6"));
    // DeleteDevice also matches by address: 1 for the row removed, 0 once nothing is left to
    // match.
    EXPECT_EQ(view->DeleteDevice(gone), 1);
    EXPECT_EQ(grid.GetItemCount(), 0);
    EXPECT_EQ(view->DeleteDevice(gone), 0);
}

TEST_F(GridView, BrowseOpensTheDevicePageThroughTheShell)
{
    CViewOrba *view = makeView<CViewOrba>();
    view->AddDevice(record("G", "v4", "192.0.2.7"));
    view->AddDevice(record("G", "v6", "fd00::7"));
    view->AddDevice(record("G", "named", "ups.example/x"));
    CListCtrlMib &grid = view->Grid();
    const int browse = grid.FindColumn(COL_TYPE_BROWSE);
    for (int row = 0; row < 3; ++row)
        clickCell(grid, row, browse);
    EXPECT_EQ(shell.opened, (QStringList {"http://192.0.2.7", "http://[fd00::7]"}));
    // The button state is back to 0 after the click.
    EXPECT_EQ(grid.ItemDataOf(0)->m_bButtonDown, 0);
}

TEST_F(GridView, SetButtonTargetsTheSelectedRowsElseItsOwn)
{
    CViewTervalonIO2400 *view = makeView<CViewTervalonIO2400>();
    for (int i = 0; i < 3; ++i)
        view->AddDevice(record("G", QStringLiteral("IO%1").arg(i), QStringLiteral("10.0.3.%1").arg(i), 0x20020401));
    CListCtrlMib &grid = view->Grid();
    grid.SetItemText(1, grid.FindColumn(COL_TYPE_DO1), QStringLiteral("ON"));
    const int set = grid.FindColumn(COL_TYPE_SET);
    // With no selection, the Set button of row 1 targets row 1 alone and passes its four DO texts,
    // unset ones empty.
    clickCell(grid, 1, set);
    ASSERT_EQ(setDoDialogs.size(), 1);
    EXPECT_EQ(setDoDialogs[0].first, (QStringList {"ON", "", "", ""}));
    ASSERT_EQ(setDoDialogs[0].second.size(), 1);
    EXPECT_EQ(setDoDialogs[0].second[0].m_strIP, "10.0.3.1");

    clickCell(grid, 0, 1);
    clickCell(grid, 2, 1, Qt::ControlModifier);
    // With rows 0 and 2 selected, a Set click on row 1 targets the selection in row order, not its
    // own row.
    clickCell(grid, 1, set);
    ASSERT_EQ(setDoDialogs.size(), 2);
    ASSERT_EQ(setDoDialogs[1].second.size(), 2);
    EXPECT_EQ(setDoDialogs[1].second[0].m_strIP, "10.0.3.0");
    EXPECT_EQ(setDoDialogs[1].second[1].m_strIP, "10.0.3.2");

    QList<CDeviceData> devices;
    QList<TervalonIO2400ParaInfo> settings;
    // AddSelectDeviceToDialog fills one settings entry per selected row, in the same order.
    view->AddSelectDeviceToDialog(devices, &settings);
    ASSERT_EQ(settings.size(), 2);
    EXPECT_EQ(settings[1].address, "10.0.3.2");
}

TEST_F(GridView, ColumnSettingsShowHideAndStoreTheSet)
{
    CViewOrba *view = makeView<CViewOrba>();
    view->AddDevice(record("G", "UPS", "10.0.0.5"));
    OrbaColumnParameters params;
    using P = OrbaColumnParameters;
    for (int flag : {P::InputOn, P::InputThreeLine, P::InputLine3, P::OutputLoad, P::InputFrequency})
        params.enable[flag] = 1;
    params.levels[P::InputVoltageLevels] = {1, 250.f, 240.f, 1, 180.f, 190.f};
    // The parameters go by pointer in wParam, so they must outlive this synchronous send.
    platform::SendMessage(view->GetSafeHwnd(), WM_COLUMN_SETTINGS, reinterpret_cast<WPARAM>(&params), 0);
    CListCtrlMib &grid = view->Grid();
    // The enabled flags become columns between the fixed leading three and the trailing two.
    EXPECT_EQ(columnTypes(grid), (QList<int> {1, 2, 30, 32, 34, 39, 42, 3, 4}));
    EXPECT_EQ(grid.GetColumnText(3), LoadLangString2(IDS_COL_IN_VOL_R));
    // The level values set above reach the new column's below-critical threshold.
    EXPECT_DOUBLE_EQ(grid.Columns()[3].m_dBelowCritical, 180);
    EXPECT_EQ(grid.GetItemText(0, 2), "10.0.0.5"); // the rows keep their cells
    QList<int> stored;
    for (const CColumnData &c : std::as_const(doc->m_arrColSets[COLSET_ORBA]))
        stored.append(c.m_iColType);
    // The document's column set is rewritten to match the grid at once.
    EXPECT_EQ(stored, columnTypes(grid));
    // Levels of a column shown already change in place.
    params.levels[P::LoadLevels].highCritical = 95.f;
    // Levels of a column already shown are changed in place; no second column is added.
    view->ApplyOrbaColumns(params);
    EXPECT_DOUBLE_EQ(grid.Columns()[grid.FindColumn(39)].m_dAboveCritical, 95);
    EXPECT_TRUE(view->SaveDevicesToDocument());
    // The file keeps the nine columns after a save through the view.
    EXPECT_EQ(reloaded()->m_arrColSets[COLSET_ORBA].size(), 9);

    // A new Tervalon column goes after the nearest lower type present.
    CViewTervalon *tervalon = makeView<CViewTervalon>();
    TervalonColumnParameters t;
    t.sensor[1].enable[TervalonColumnParameters::Temperature] = 1;
    t.sensor[1].enable[TervalonColumnParameters::AlarmB] = 1;
    // Sensor 1's two enabled columns are inserted by type: 52 goes after 30 and 203 after 52, both
    // before the trailing 3 and 4.
    tervalon->ApplyTervalonColumns(t);
    EXPECT_EQ(columnTypes(tervalon->Grid()), (QList<int> {1, 2, 30, 52, 203, 3, 4}));
}

TEST_F(GridView, GroupsSwitchTheRows)
{
    CDeviceData stored;
    stored.m_strGroup = QStringLiteral("G");
    stored.m_strName = QStringLiteral("Kept");
    stored.m_strIP = QStringLiteral("10.0.4.1");
    // Group 3 is filled in the document before the view exists, so only a group switch can bring
    // it into the grid.
    doc->m_arrDevices[COLSET_FENN][3] = {stored};
    CViewFenn *view = makeView<CViewFenn>();
    view->AddDevice(record("G", "Now", "10.0.4.9", 0x20010005));
    view->SelectGroup(0);
    EXPECT_EQ(columnTexts(view->Grid(), 1), QStringList {"Now"});
    // Switching to group 3 loads its stored row into the grid and records 3 as the kind's current
    // group in the document.
    view->SelectGroup(3);
    EXPECT_EQ(columnTexts(view->Grid(), 1), QStringList {"Kept"});
    EXPECT_EQ(doc->m_nCurGroup[KIND_FENN], 3);
    EXPECT_EQ(view->Grid().GetItemText(0, 2), "10.0.4.1");
}

// Every list-view kind: a row the console adds is counted in the document at
// once, goes with its group when another is shown, and a save writes it.
TEST_F(GridView, AddedRowsStayWithTheirGroupAcrossSwitchesAndSaves)
{
    const struct
    {
        MonitorKind kind;
        ColumnSet set;
        std::function<CViewEx *()> view;
        uint32_t type;
    } kinds[] = {
        {KIND_ORBA, COLSET_ORBA, [this] { return makeView<CViewOrba>(); }, 0x20020001},
        {KIND_TERVALON, COLSET_TERVALON, [this] { return makeView<CViewTervalon>(); }, 0x10020003},
        {KIND_TERVALON_IO2400, COLSET_TERVALON_IO2400, [this] { return makeView<CViewTervalonIO2400>(); }, 0x20020401},
        {KIND_FENN, COLSET_FENN, [this] { return makeView<CViewFenn>(); }, 0x20010005},
        {KIND_ATS, COLSET_ATS, [this] { return makeView<CViewATS>(); }, 0x21080117},
    };
    for (const auto &k : kinds) {
        SCOPED_TRACE(k.kind);
        CViewEx *view = k.view();
        // Group 4 is made current before the add, so the row and the document count belong to
        // group 4.
        view->SelectGroup(4);
        view->AddDevice(record("G", "Appended", "10.0.5.1", k.type));
        EXPECT_EQ(doc->m_nDevCount[k.set][4], 1);
        // A later name from the console goes with the row.
        PipeDeviceRecord echo = record("G", "Renamed", "10.0.5.1", k.type);
        view->EchoDevice(echo);
        // Group 5 is empty, so switching leaves no rows; the group 4 row must now live in the
        // document alone.
        view->SelectGroup(5);
        EXPECT_EQ(view->GetItemCount(), 0);
        // The document saves itself, without the view, so the rename must already be in the
        // document.
        ASSERT_TRUE(doc->OnSaveDocument(configPath()));
        const std::unique_ptr<CCfgDocument> saved = reloaded();
        ASSERT_EQ(saved->m_nDevCount[k.set][4], 1);
        ASSERT_EQ(saved->m_arrDevices[k.set][4].size(), 1);
        EXPECT_EQ(saved->m_arrDevices[k.set][4][0].m_strName, "Renamed");
        // Back on group 4 the grid shows the renamed row from the document.
        view->SelectGroup(4);
        EXPECT_EQ(columnTexts(view->Grid(), 1), QStringList {"Renamed"});
        // Each kind's view is destroyed before the next one is made on the same host.
        view->DestroyWindow();
    }
}

TEST_F(GridView, SelectionCountsAndDeviceInfoRequests)
{
    CViewOrba *view = makeView<CViewOrba>();
    view->AddDevice(record("G", "A", "10.0.0.1"));
    view->AddDevice(record("G", "B", "10.0.0.2"));
    clickCell(view->Grid(), 1, 1);
    ASSERT_FALSE(selections.isEmpty());
    // The selection callback's last pair after clicking row 1 is expected to be (0, 1).
    EXPECT_EQ(selections.back(), std::make_pair(0, 1));
    // A timer message whose wParam is the view pointer requests device info for each row in order;
    // one with id 1 requests nothing more.
    platform::SendMessage(view->GetSafeHwnd(), WM_TIMER, reinterpret_cast<WPARAM>(view), 0);
    EXPECT_EQ(infoRequests, (QStringList {"10.0.0.1", "10.0.0.2"}));
    platform::SendMessage(view->GetSafeHwnd(), WM_TIMER, 1, 0);
    EXPECT_EQ(infoRequests.size(), 2);
}

TEST_F(GridView, FixedColumnsAndTheirChecks)
{
    CViewOrba *view = makeView<CViewOrba>();
    CListCtrlMib &grid = view->Grid();
    CColumnData wrong;
    wrong.m_iColType = 31;
    // Inserting a reading column at position 0, among the fixed leading columns, is refused with
    // the box "Error I1".
    EXPECT_EQ(grid.InsertColumnData(0, 50, "x", wrong), -1);
    EXPECT_EQ(boxes->texts(), QStringList {"Error I1"});
    // Position 24 is refused too, but without a further box.
    EXPECT_EQ(grid.InsertColumnData(24, 50, "x", wrong), -1);
    EXPECT_EQ(boxes->texts().size(), 1);
    // The column at position 2 cannot be removed; by type, 33 cannot be removed while 31 can,
    // after which it is gone.
    EXPECT_FALSE(grid.RemoveColumnAt(2));
    EXPECT_FALSE(grid.RemoveColumnById(33));
    EXPECT_TRUE(grid.RemoveColumnById(31));
    EXPECT_EQ(grid.FindColumn(31), -1);
}

} // namespace
