/*
 * Polls simulated devices on loopback and namespace addresses and checks both the text each grid
 * cell receives and what LookOfCell paints for it, per grid kind. GridPeer enters a network
 * namespace before the base fixture's setup and skips the test when that cannot be done. Each test
 * starts SimulatedDevice agents, or a TftpServer for the Fenn kind, with answer tables from
 * kindtables, adds matching device records, runs PollOnce or StartPolling, and waits in
 * expectCells for the texts to arrive. SlowLink relays UDP between the grid and a device and
 * delays only the answers, to test replies that come later than the polling period.
 */
#include "GridFixture.h"
#include "KindTables.h"

#include "monitor/grid/CellLook.h"
#include "monitor/grid/CellStore.h"
#include "monitor/grid/ColumnTypes.h"
#include "tests/harness/EventWait.h"
#include "tests/harness/NetNamespace.h"
#include "tests/harness/TftpServer.h"

#include <QAccessible>
#include <QSocketNotifier>
#include <QTimer>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

class GridPeer : public GridFixture
{
protected:
    void SetUp() override
    {
        std::string whyNot;
        // On failure GTEST_SKIP returns from SetUp with the reason, so the base fixture is never
        // set up for a skipped test.
        netns_ = harness::NetNamespace::enter(whyNot);
        if (!netns_)
            GTEST_SKIP() << whyNot;
        GridFixture::SetUp();
    }

    struct Cell
    {
        int type;
        QString text;    // the cell's own text, as the reply wrote it
        QString painted; // what the painter shows
    };

    // Waits until every cell of `row` holds its text, then compares what
    // the painter shows.
    void expectCells(CViewEx *view, int row, const QList<Cell> &cells)
    {
        CListCtrlMib &grid = view->Grid();
        // Only texts are compared while waiting; the painted look is checked once the wait ends.
        const auto filled = [&] {
            for (const Cell &c : cells) {
                if (grid.GetItemText(row, grid.FindColumn(c.type)) != c.text)
                    return false;
            }
            return true;
        };
        // The wait's result is ignored: after a timeout the checks below report each cell that did
        // not arrive.
        harness::pumpUntil(filled, std::chrono::seconds(8));
        for (const Cell &c : cells) {
            const int column = grid.FindColumn(c.type);
            // A column missing from the grid stops the checks, since its index would be -1.
            ASSERT_GE(column, 0) << c.type;
            EXPECT_EQ(grid.GetItemText(row, column), c.text) << c.type;
            const CellLook look = LookOfCell(view->Kind(), grid.Columns()[column], *grid.ItemDataOf(row),
                                             grid.Devices()[row]);
            EXPECT_EQ(look.text, c.painted) << c.type;
        }
    }

    std::unique_ptr<harness::NetNamespace> netns_;
};

TEST_F(GridPeer, OrbaGridShowsItsUpsValues)
{
    harness::SimulatedDevice device("127.0.0.2", kindtables::Orba());
    harness::SimulatedDevice v1("127.0.0.3", kindtables::Orba());
    // The IPv6 address is added to the namespace first so the agent can bind it.
    netns_->addAddress("fd00::2/128");
    harness::SimulatedDevice v6("fd00::2", kindtables::Orba());
    CViewOrba *view = makeView<CViewOrba>();
    view->AddDevice(record("Room", "UPS", "127.0.0.2"));
    // This row asks with SNMP version 1 and is expected to show the same values as the others.
    view->AddDevice(record("Room", "UPS v1", "127.0.0.3", 0x20020001, 1));
    view->AddDevice(record("Room", "UPS v6", "fd00::2"));
    view->Grid().PollOnce();
    // Each cell pairs the text the reply wrote with what the painter shows, which may differ in
    // width and precision.
    const QList<Cell> cells = {{31, "230.1", " 230"}, {35, "220.5", " 220"}, {39, "45", "  45"},
                               {41, "-5", "  -5"},    {42, "50.0", "50.0"}};
    for (int row = 0; row < 3; ++row)
        expectCells(view, row, cells);
    // Battery charge, unserved, answers noSuchObject: no value, no box.
    expectCells(view, 0, {{40, "N/A", "N/A"}});
    EXPECT_TRUE(boxes->texts().isEmpty());
    screenshot(view->GetWidget(), QStringLiteral("mgrid-orba"));

    // A Disconnect empties the values until the next answers.
    PipeStatusRecord status {};
    status.ipc_dwLen = sizeof status;
    SetPipeText(status.ipc_szIP, QStringLiteral("127.0.0.2"));
    // Status 2 clears the row's values: column 31 is painted as N/A at once.
    status.ipc_cStatus = 2;
    view->UpdateStatus(status);
    const CellLook cleared = LookOfCell(0, view->Grid().Columns()[view->Grid().FindColumn(31)],
                                        *view->Grid().ItemDataOf(0), view->Grid().Devices()[0]);
    EXPECT_EQ(cleared.text, "N/A");
    // Changes the agent's answer behind column 31, so the next cycle must bring a new value.
    device.set(".1.3.6.1.4.1.37662.1.2.1.1.3.3.1.3.1", "integer", "2322");
    view->StartPolling(); // the first cycle comes with the 3-second period
    expectCells(view, 0, {{31, "232.2", " 232"}});
    // Polling is stopped before the test ends.
    view->StopPolling();
}

TEST_F(GridPeer, TervalonGridShowsSensorsAndAlarmInputs)
{
    harness::SimulatedDevice device("127.0.0.2", kindtables::Tervalon());
    CViewTervalon *view = makeView<CViewTervalon>();
    view->AddDevice(record("Lab", "Sensors", "127.0.0.2", 0x10020003));
    view->Grid().PollOnce();
    expectCells(view, 0,
                {{51, "20.6", "20.6"}, {52, "-1.5", "-1.5"}, {61, "45.5", "45.5"}, {62, "60.0", "60.0"},
                 {200, "3", " Active"}, {201, "4", " Inactive"}, {202, "2", " Disable"}, {203, "N/A", " N/A"}}); // a string is no reading
    const CListCtrlMib &grid = view->Grid();
    // A sensor state of 3 in column 200 is painted red.
    EXPECT_EQ(LookOfCell(1, grid.Columns()[grid.FindColumn(200)], *grid.ItemDataOf(0), grid.Devices()[0]).color,
              kCellRed);
    EXPECT_TRUE(boxes->texts().isEmpty());
    screenshot(view->GetWidget(), QStringLiteral("mgrid-tervalon"));
}

TEST_F(GridPeer, TervalonIo2400GridShowsPointsAndReadsSettings)
{
    harness::SimulatedDevice device("127.0.0.2", kindtables::TervalonIo2400());
    CViewTervalonIO2400 *view = makeView<CViewTervalonIO2400>();
    view->AddDevice(record("Plant", "IO", "127.0.0.2", 0x20020401));
    netns_->addAddress("fd00::3/128");
    view->AddDevice(record("Plant", "IO v6", "fd00::3", 0x20020401));
    view->Grid().PollOnce();
    expectCells(view, 0,
                {{251, "Open", "Open"}, {252, "Close", "Close"}, {253, "Disable", "Disable"}, {259, "ON", "ON"},
                 {260, "OFF", "OFF"}, {263, "12.3", "12.30V"}, {264, "14.7", "14.70mA"}, {267, "21.5", "21.5C"},
                 {268, "45.5", "45.5%"}});
    // The poll also reads the unit's settings into the row's device record, checked field by
    // field.
    const CDeviceData &settings = view->Grid().Devices()[0];
    EXPECT_EQ(settings.m_iDI1Setting, 2);
    EXPECT_EQ(settings.m_iDI2Setting, 1);
    EXPECT_EQ(settings.m_iDOSetting[0], 2);
    EXPECT_EQ(settings.m_iAISwitch[0], 1);
    EXPECT_EQ(settings.m_iAISwitch[1], 0);
    EXPECT_FLOAT_EQ(settings.m_fAIUpper[3], 5000);
    // DI2 "Close" against its normal state: red; DO1 ON as set: black.
    const CListCtrlMib &grid = view->Grid();
    // The device record's settings decide colours: column 252 in red, column 259 in black.
    EXPECT_EQ(LookOfCell(3, grid.Columns()[grid.FindColumn(252)], *grid.ItemDataOf(0), settings).color, kCellRed);
    EXPECT_EQ(LookOfCell(3, grid.Columns()[grid.FindColumn(259)], *grid.ItemDataOf(0), settings).color, kCellBlack);
    // This kind is polled over IPv4 only.
    EXPECT_EQ(grid.GetItemText(1, grid.FindColumn(251)), "");
    screenshot(view->GetWidget(), QStringLiteral("mgrid-tervalon-io2400"));
}

TEST_F(GridPeer, TervalonIo2400CounterRunsOnAcrossRows)
{
    // 42 requests a row: the second device is asked with arcs 43 to 84.
    harness::SimulatedDevice first("127.0.0.2", kindtables::TervalonIo2400());
    // Row 1 is expected to show the same values as row 0 only if the second agent answers the arcs
    // that follow row 0's.
    harness::SimulatedDevice second("127.0.0.3", kindtables::TervalonIo2400(42));
    CViewTervalonIO2400 *view = makeView<CViewTervalonIO2400>();
    view->AddDevice(record("Plant", "IO 1", "127.0.0.2", 0x20020401));
    view->AddDevice(record("Plant", "IO 2", "127.0.0.3", 0x20020401));
    view->Grid().PollOnce();
    expectCells(view, 0, {{251, "Open", "Open"}, {268, "45.5", "45.5%"}});
    expectCells(view, 1, {{251, "Open", "Open"}, {268, "45.5", "45.5%"}});
}

TEST_F(GridPeer, AtsGridShowsSourcesAndOutput)
{
    harness::SimulatedDevice device("127.0.0.2", kindtables::Ats());
    CViewATS *view = makeView<CViewATS>();
    view->AddDevice(record("Rack", "ATS", "127.0.0.2", 0x21080117));
    // Row 1 has no agent at its address and asks with SNMP version 3; none of its cells is filled.
    view->AddDevice(record("Rack", "ATS v3", "127.0.0.3", 0x21080117, 3));
    view->Grid().PollOnce();
    expectCells(view, 0,
                {{303, "230.0", " 230"}, {304, "50.1", "50.1"}, {305, "228.0", " 228"}, {306, "49.9", "49.9"},
                 {307, "229.0", " 229"}, {308, "50.0", "50.0"}, {309, "3.0", "3.0"}, {310, "45", "45"},
                 {311, "-3.0", "  -3"}, {312, "ok", "ok"}, {313, "fail", "fail"}});
    EXPECT_EQ(view->Grid().GetItemText(1, view->Grid().FindColumn(303)), "");
    screenshot(view->GetWidget(), QStringLiteral("mgrid-ats"));
}

// A device answers -1 (one byte 0xFF) where it has no value: the cell shows
// no reading, in grey, as for a NULL answer; other negative numbers are
// readings.
TEST_F(GridPeer, MinusOneIsNoValueOtherNegativesAreReadings)
{
    harness::SimulatedDevice orba("127.0.0.2", kindtables::Orba());
    // Four objects are set to negative answers: two of -1, one of -5 and one of -300.
    orba.set(".1.3.6.1.4.1.37662.1.2.1.1.3.3.1.3.1", "integer", "-1");
    orba.set(".1.3.6.1.4.1.37662.1.2.1.1.4.4.1.2.1", "integer", "-5");
    orba.set(".1.3.6.1.2.1.33.1.2.7", "integer", "-300");
    orba.set(".1.3.6.1.2.1.33.1.4.4.1.5", "integer", "-1");
    CViewOrba *orbaView = makeView<CViewOrba>();
    orbaView->AddDevice(record("Room", "UPS", "127.0.0.2"));
    orbaView->Grid().PollOnce();
    // -1 becomes N/A, -5 is scaled to -0.5 and painted as 0, and -300 stays a reading.
    expectCells(orbaView, 0, {{31, "N/A", "N/A"}, {35, "-0.5", "   0"}, {39, "N/A", "N/A"}, {41, "-300", "-300"}});

    harness::SimulatedDevice ats("127.0.0.3", kindtables::Ats());
    // kindtables::ats builds the full object name from its short suffix.
    ats.set(kindtables::ats("3.5.0"), "integer", "-1");
    ats.set(kindtables::ats("2.3.0"), "integer", "-1");
    CViewATS *atsView = makeView<CViewATS>();
    atsView->AddDevice(record("Rack", "ATS", "127.0.0.3", 0x21080117));
    atsView->Grid().PollOnce();
    expectCells(atsView, 0, {{310, "N/A", "NA"}, {303, "N/A", "NA"}, {311, "-3.0", "  -3"}});
    screenshot(orbaView->GetWidget(), QStringLiteral("mgrid-orba-no-value"));
    screenshot(atsView->GetWidget(), QStringLiteral("mgrid-ats-no-value"));

    // Each no-value cell is painted grey, as a cell without a reading.
    for (auto [view, type] : {std::pair<CViewEx *, int> {orbaView, 31}, {orbaView, 39}, {atsView, 310}}) {
        CListCtrlMib &grid = view->Grid();
        EXPECT_EQ(LookOfCell(view->Kind(), grid.Columns()[grid.FindColumn(type)], *grid.ItemDataOf(0),
                             grid.Devices()[0])
                      .color,
                  kCellGrey)
            << type;
    }
    EXPECT_TRUE(boxes->texts().isEmpty());
}

// An ATS whose agent answers -1 for every value: each value cell, the
// sources' states among them, shows no reading in grey and reads to a
// screen reader as every cell without a reading does.
TEST_F(GridPeer, AnAtsAnsweringMinusOneEverywhereShowsNoReadingInEveryCell)
{
    harness::OidTable answers = kindtables::Ats();
    // Every object of the ATS table answers -1, its type left as the table has it.
    for (harness::OidValue &object : answers)
        object.value = "-1";
    harness::SimulatedDevice ats("127.0.0.2", answers);
    CViewATS *view = makeView<CViewATS>();
    view->AddDevice(record("Rack", "ATS", "127.0.0.2", 0x21080117));
    CListCtrlMib &grid = view->Grid();
    grid.PollOnce();
    QList<Cell> cells;
    for (const CColumnData &column : grid.Columns()) {
        // Only reading columns are expected to show no reading; the others are left out of the
        // check.
        if (IsReadingColumn(column.m_iColType))
            cells.append({column.m_iColType, "N/A", "NA"});
    }
    // The two source-state columns must be among them for this test to cover them.
    ASSERT_GE(grid.FindColumn(312), 0);
    ASSERT_GE(grid.FindColumn(313), 0);
    expectCells(view, 0, cells);
    auto *table = qobject_cast<QTableView *>(grid.currentView());
    ASSERT_TRUE(table);
    // The table view's accessible interface gives the per-cell text a screen reader gets.
    QAccessibleTableInterface *cellsRead = QAccessible::queryAccessibleInterface(table)->tableInterface();
    ASSERT_TRUE(cellsRead);
    for (const Cell &c : cells) {
        const int column = grid.FindColumn(c.type);
        EXPECT_EQ(LookOfCell(view->Kind(), grid.Columns()[column], *grid.ItemDataOf(0), grid.Devices()[0]).color,
                  kCellGrey)
            << c.type;
        QAccessibleInterface *cell = cellsRead->cellAt(0, column);
        ASSERT_TRUE(cell) << c.type;
        // Each such cell is read as "N/A", though it is painted as "NA".
        EXPECT_EQ(cell->text(QAccessible::Name), "N/A") << c.type;
    }
    screenshot(view->GetWidget(), QStringLiteral("mgrid-ats-minus-one"));
    EXPECT_TRUE(boxes->texts().isEmpty());
}

// Source states that name no state (0, 3) keep their text "-1" and the
// level rule; a source the agent has no object for shows no reading as the
// other cells without one do.
TEST_F(GridPeer, AtsSourceStatesWithoutANamedState)
{
    harness::SimulatedDevice ats("127.0.0.2", kindtables::Ats());
    ats.set(kindtables::ats("2.2.0"), "integer", "0");
    ats.set(kindtables::ats("2.5.0"), "integer", "3");
    harness::SimulatedDevice missing("127.0.0.3", kindtables::Ats());
    missing.remove(kindtables::ats("2.2.0"));
    CViewATS *view = makeView<CViewATS>();
    view->AddDevice(record("Rack", "ATS", "127.0.0.2", 0x21080117));
    view->AddDevice(record("Rack", "ATS 2", "127.0.0.3", 0x21080117));
    CListCtrlMib &grid = view->Grid();
    grid.PollOnce();
    // States 0 and 3 keep the text "-1" and are painted NA in black, while the source voltage
    // still reads normally.
    expectCells(view, 0, {{312, "-1", "NA"}, {313, "-1", "NA"}, {303, "230.0", " 230"}});
    // A removed object gives N/A text, painted grey, as shown below.
    expectCells(view, 1, {{312, "N/A", "NA"}, {313, "fail", "fail"}});
    const auto colour = [&](int row, int type) {
        return LookOfCell(view->Kind(), grid.Columns()[grid.FindColumn(type)], *grid.ItemDataOf(row), grid.Devices()[row])
            .color;
    };
    EXPECT_EQ(colour(0, 312), kCellBlack);
    EXPECT_EQ(colour(0, 313), kCellBlack);
    EXPECT_EQ(colour(1, 312), kCellGrey);
    EXPECT_TRUE(boxes->texts().isEmpty());
}

TEST_F(GridPeer, FennGridReadsTheStateFileByTftp)
{
    // The TFTP server listens on the host's IPv4 address, and the device record uses that same
    // address.
    harness::TftpServer server(harness::kHostIpv4);
    server.putFile("fennstate", kindtables::kFennState);
    CViewFenn *view = makeView<CViewFenn>();
    view->AddDevice(record("Hall", "Fenn", harness::kHostIpv4, 0x20010005));
    view->Grid().PollOnce();
    // Fenn texts carry their units already, so text and painted look match.
    expectCells(view, 0,
                {{107, "12.5V", "12.5V"}, {108, "0.80mA", "0.80mA"}, {105, "24.5C", "24.5C"}, {106, "40.0%", "40.0%"},
                 {109, "Normal", "Normal"}, {110, "Alarm", "Alarm"}});
    screenshot(view->GetWidget(), QStringLiteral("mgrid-fenn"));
}

TEST_F(GridPeer, AnswersOfNoUseShowNoReading)
{
    // A device with another community never answers; answers of a string
    // or a counter where an INTEGER belongs are no reading; none raises a box.
    harness::SimulatedDevice::Options secret;
    // This agent answers only a community the grid never uses, so row 0 gets no answer at all.
    secret.readCommunity = "secret";
    secret.table = kindtables::Orba();
    harness::SimulatedDevice other(secret);
    harness::OidTable strings = kindtables::Orba();
    for (auto &row : strings) {
        // One object turns into a counter, and every other object except the one named in the
        // second test becomes a string, so row 1 keeps one usable INTEGER answer.
        if (row.oid.find("33.1.2.7") != std::string::npos)
            row = {row.oid, "counter", "25"};
        else if (row.oid.find("33.1.4.4.1.5") == std::string::npos)
            row = {row.oid, "string", "230"};
    }
    harness::SimulatedDevice odd("127.0.0.3", strings);
    CViewOrba *view = makeView<CViewOrba>();
    view->AddDevice(record("Room", "Other", "127.0.0.2"));
    view->AddDevice(record("Room", "Odd", "127.0.0.3"));
    view->Grid().PollOnce();
    // The untouched object still reads 45; waiting for it first means the row's answers have
    // arrived.
    expectCells(view, 1, {{39, "45", "  45"}});
    expectCells(view, 1, {{31, "N/A", "N/A"}, {41, "N/A", "N/A"}});
    // Row 0 never hears back, so its cell stays empty rather than N/A.
    EXPECT_EQ(view->Grid().GetItemText(0, view->Grid().FindColumn(31)), "");
    EXPECT_TRUE(boxes->texts().isEmpty());
}

// Every grid kind: once its device stops answering, its requests are
// awaited for one more cycle; two cycles without an answer leave each
// reading cell without a reading, and the readings come back with the
// answers.
TEST_F(GridPeer, ASilentDeviceShowsNoReadingsUntilItAnswersAgain)
{
    const struct
    {
        const char *name;
        std::function<CViewEx *()> view;
        uint32_t type;
        harness::OidTable table; // empty: a Fenn unit, read by TFTP
        Cell sample;
    } kinds[] = {
        {"Orba", [this] { return makeView<CViewOrba>(); }, 0x20020001, kindtables::Orba(), {31, "230.1", " 230"}},
        {"Tervalon", [this] { return makeView<CViewTervalon>(); }, 0x10020003, kindtables::Tervalon(),
         {200, "3", " Active"}},
        {"Tervalon IO 2400", [this] { return makeView<CViewTervalonIO2400>(); }, 0x20020401,
         kindtables::TervalonIo2400(), {251, "Open", "Open"}},
        {"ATS", [this] { return makeView<CViewATS>(); }, 0x21080117, kindtables::Ats(), {313, "fail", "fail"}},
        {"Fenn", [this] { return makeView<CViewFenn>(); }, 0x20010005, {}, {110, "Alarm", "Alarm"}},
    };
    for (const auto &k : kinds) {
        SCOPED_TRACE(k.name);
        // An empty answer table marks the Fenn unit, served by TFTP instead of an SNMP agent.
        const bool fenn = k.table.empty();
        const std::string address = fenn ? harness::kHostIpv4 : "127.0.0.2";
        std::unique_ptr<harness::SimulatedDevice> agent;
        std::unique_ptr<harness::TftpServer> tftp;
        // Toggles answering: an SNMP agent is stopped or started in place, while the TFTP server
        // is created anew or destroyed.
        const auto answer = [&](bool on) {
            if (!fenn)
                on ? agent->start() : agent->stop();
            else if (on) {
                tftp = std::make_unique<harness::TftpServer>(harness::kHostIpv4);
                tftp->putFile("fennstate", kindtables::kFennState);
            } else {
                tftp.reset();
            }
        };
        // The Fenn server is made through answer(true); an SNMP agent is made with its address and
        // table.
        if (fenn)
            answer(true);
        else
            agent = std::make_unique<harness::SimulatedDevice>(address, k.table);
        CViewEx *view = k.view();
        view->AddDevice(record("Room", "Device", QString::fromStdString(address), k.type));
        CListCtrlMib &grid = view->Grid();
        const auto noReadings = [&] {
            QStringList shown;
            // The first three columns are skipped; only reading columns still painted as a value
            // are collected.
            for (int column = 3; column < grid.GetColumnCount(); ++column) {
                const CColumnData &c = grid.Columns()[column];
                const CellLook look = LookOfCell(view->Kind(), c, *grid.ItemDataOf(0), grid.Devices()[0]);
                if (IsReadingColumn(c.m_iColType) && look.text.trimmed() != "N/A" && look.text != "NA")
                    shown << QStringLiteral("%1=%2").arg(c.m_iColType).arg(look.text);
            }
            return shown;
        };

        // The whole first cycle answered: no answer of it comes in later.
        const auto allAnswered = [&] {
            for (const CColumnData &c : grid.Columns()) {
                if (IsReadingColumn(c.m_iColType) && !grid.ItemDataOf(0)->m_answered.contains(c.m_iColType))
                    return false;
            }
            return true;
        };
        grid.PollOnce();
        EXPECT_TRUE(harness::pumpUntil(allAnswered, std::chrono::seconds(8)));
        expectCells(view, 0, {k.sample});
        answer(false);
        const auto silentCycle = [&] {
            grid.PollOnce();
            // Each silent cycle waits until the grid stops sending, or 5 seconds pass.
            harness::pumpUntil([&] { return !grid.IsSending(); }, std::chrono::seconds(5));
        };
        silentCycle(); // asks, and hears nothing
        silentCycle(); // the request before is still awaited
        // After two silent cycles the sample still holds its first reading, because the earlier
        // request was still awaited.
        EXPECT_EQ(grid.GetItemText(0, grid.FindColumn(k.sample.type)), k.sample.text)
            << "the reading went while its request was awaited";
        // This poll finds two cycles without an answer and clears every reading of the row.
        grid.PollOnce(); // its start finds two cycles unanswered
        EXPECT_TRUE(noReadings().isEmpty()) << qPrintable(noReadings().join(u' '));
        screenshot(view->GetWidget(), QStringLiteral("mgrid-silent-") + QString::fromLatin1(k.name));

        // Answers resume, and one poll brings the sample back.
        answer(true);
        grid.PollOnce();
        expectCells(view, 0, {k.sample});
        EXPECT_TRUE(boxes->texts().isEmpty());
        view->DestroyWindow();
    }
}

// A slow link in front of a device: its requests reach the device at once,
// its answers come back `delay` later.
class SlowLink
{
public:
    // m_front takes requests at `address` port 161; m_back, on a kernel-chosen loopback port,
    // forwards them to the device's port 161 and receives its answers.
    SlowLink(const char *address, const char *device)
    {
        m_front = bound(address, 161);
        m_back = bound("127.0.0.1", 0);
        m_device = endpoint(device, 161);
        m_frontReady = std::make_unique<QSocketNotifier>(m_front, QSocketNotifier::Read);
        QObject::connect(m_frontReady.get(), &QSocketNotifier::activated, [this] {
            socklen_t size = sizeof m_client;
            // The sender is kept so the answer can go back to it; only the last sender is kept.
            const QByteArray request = receive(m_front, reinterpret_cast<sockaddr *>(&m_client), &size);
            ::sendto(m_back, request.constData(), size_t(request.size()), 0,
                     reinterpret_cast<const sockaddr *>(&m_device), sizeof m_device);
        });
        m_backReady = std::make_unique<QSocketNotifier>(m_back, QSocketNotifier::Read);
        QObject::connect(m_backReady.get(), &QSocketNotifier::activated, [this] {
            const QByteArray answer = receive(m_back, nullptr, nullptr);
            // The client is copied when the answer arrives, so the delayed send goes to whoever
            // had asked last by then.
            const sockaddr_in client = m_client;
            // The timer's context is the back notifier, so resetting it cancels every delayed send
            // still pending; the current delay is read at each answer.
            QTimer::singleShot(delay, m_backReady.get(), [this, answer, client] {
                ::sendto(m_front, answer.constData(), size_t(answer.size()), 0,
                         reinterpret_cast<const sockaddr *>(&client), sizeof client);
            });
        });
    }
    ~SlowLink()
    {
        // Notifiers go first, which also drops pending delayed sends, before the sockets are
        // closed.
        m_frontReady.reset();
        m_backReady.reset();
        ::close(m_front);
        ::close(m_back);
    }

    std::chrono::milliseconds delay {0};

private:
    static sockaddr_in endpoint(const char *address, uint16_t port)
    {
        sockaddr_in a {};
        a.sin_family = AF_INET;
        a.sin_port = htons(port);
        ::inet_pton(AF_INET, address, &a.sin_addr);
        return a;
    }
    static int bound(const char *address, uint16_t port)
    {
        const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        const sockaddr_in a = endpoint(address, port);
        // A bind failure is reported but the descriptor is still returned.
        EXPECT_EQ(::bind(fd, reinterpret_cast<const sockaddr *>(&a), sizeof a), 0) << address;
        return fd;
    }
    static QByteArray receive(int fd, sockaddr *from, socklen_t *size)
    {
        // The buffer fits any UDP datagram; a failed receive gives an empty array.
        QByteArray bytes(65536, Qt::Uninitialized);
        const ssize_t n = ::recvfrom(fd, bytes.data(), size_t(bytes.size()), 0, from, size);
        bytes.resize(n > 0 ? n : 0);
        return bytes;
    }

    int m_front = -1;
    int m_back = -1;
    sockaddr_in m_device {};
    sockaddr_in m_client {};
    std::unique_ptr<QSocketNotifier> m_frontReady, m_backReady;
};

// A device whose answers slow down: they come 2.5 s after the request, then
// 3.9 s, longer than the 3-second period, so one cycle passes without an
// answer as the delay grows. The cells keep their readings all along; once
// the device is gone, they show none.
TEST_F(GridPeer, AnswersLaterThanThePeriodKeepTheReadings)
{
    harness::SimulatedDevice device("127.0.0.2", kindtables::Ats());
    SlowLink link("127.0.0.4", "127.0.0.2");
    link.delay = std::chrono::milliseconds(2500);

    CViewATS *view = makeView<CViewATS>();
    view->AddDevice(record("Rack", "ATS", "127.0.0.4", 0x21080117));
    CListCtrlMib &grid = view->Grid();
    const auto shown = [&](bool reading) {
        QStringList cells;
        for (int column = 3; column < grid.GetColumnCount(); ++column) {
            const CColumnData &c = grid.Columns()[column];
            const QString text = LookOfCell(view->Kind(), c, *grid.ItemDataOf(0), grid.Devices()[0]).text.trimmed();
            if (IsReadingColumn(c.m_iColType) && (text != "N/A" && text != "NA" && !text.isEmpty()) == reading)
                cells << QStringLiteral("%1=%2").arg(c.m_iColType).arg(text);
        }
        return cells;
    };
    view->StartPolling();
    // With 2.5 s answers, inside the 3-second period, every reading cell must fill within 12
    // seconds.
    ASSERT_TRUE(harness::pumpUntil([&] { return shown(false).isEmpty(); }, std::chrono::seconds(12)))
        << qPrintable(shown(false).join(u' '));

    // 3.9 s exceeds the period, so one cycle at a time passes without an answer.
    link.delay = std::chrono::milliseconds(3900);
    QStringList blanked; // the first cells seen without a reading
    // The predicate never returns true, so the wait runs the full 13 seconds and keeps the first
    // set of blank cells it sees.
    harness::pumpUntil(
        [&] {
            if (blanked.isEmpty())
                blanked = shown(false);
            return false;
        },
        std::chrono::seconds(13));
    // No reading cell may go blank while answers are only late.
    EXPECT_TRUE(blanked.isEmpty()) << qPrintable(blanked.join(u' '));
    screenshot(view->GetWidget(), QStringLiteral("mgrid-slow-ats"));

    device.stop();
    // Once the agent stops, every reading cell must lose its reading within 16 seconds.
    EXPECT_TRUE(harness::pumpUntil([&] { return shown(true).isEmpty(); }, std::chrono::seconds(16)))
        << qPrintable(shown(true).join(u' '));
    view->StopPolling();
}

} // namespace
