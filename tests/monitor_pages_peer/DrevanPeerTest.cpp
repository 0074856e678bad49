// The Drevan page against snmpd devices: every value as its rule gives it.
#include "PagePeer.h"
#include "monitor/pages/MultiDeviceContainers.h"

#include <QElapsedTimer>

using namespace pagepeer;
using namespace drevan_device_dialog;

namespace {

const std::string kBase = ".1.3.6.1.4.1.343.2.19.1.2.10.";

harness::OidTable drevanTable(int total, int free)
{
    harness::OidTable table = {
        {kBase + "202.4.1.12.1.21", "string", "37 %"},
        {kBase + "202.5.1.8.1", "integer", std::to_string(free)},
        {kBase + "202.5.1.2.1", "integer", "71"},
        {kBase + "206.1.1.16.1", "integer", "-5"},
        {kBase + "208.6.1.9.1", "integer", "5"},
        {kBase + "208.5.1.7.1", "integer", "2000"},
        {kBase + "208.5.1.8.1", "integer", "1500"},
        // TimeTicks where a number is asked are shown as the number they are.
        {kBase + "203.3.1.5.1.1", "timeticks", "3000000000"},
        {kBase + "203.4.1.15.1.1", "integer", "12"},
        {kBase + "0.0.0", "integer", "345"},
        {kBase + "207.1.1.8.1", "integer", "230"},
        // A type the page does not take.
        {kBase + "207.1.1.9.1", "gauge", "4"},
    };
    if (total >= 0)
        table.push_back({kBase + "202.5.1.4.1", "integer", std::to_string(total)});
    return table;
}

class DrevanPeer : public PagePeer
{
};

} // namespace

TEST_F(DrevanPeer, ShowsEveryValueOfTheChosenDevice)
{
    harness::SimulatedDevice blade("127.0.0.2", drevanTable(8192, 2048));
    CDlgDrevan drevan(context);
    ASSERT_TRUE(drevan.Create(&host));
    drevan.AddDevice(device(QStringLiteral("Blade 7"), QStringLiteral("127.0.0.2")));
    choose(drevan, 0, QStringLiteral("127.0.0.2"));

    struct Expected
    {
        int id;
        const char *text;
    } const expected[] = {
        {IDC_CPU_LOADING, "37 %"},     {IDC_MEMORY_USAGE, "6144"},  {IDC_IO_USAGE, "71"},
        {IDC_TEMPERATURE, "-5"},       {IDC_RAID_LEVEL, "5"},       {IDC_MAX_CAPACITY, "2000"},
        {IDC_FREE_CAPACITY, "1500"},   {IDC_MAX_BANDWIDTH, "3000000000"},
        {IDC_BANDWIDTH_USAGE, "12"},   {IDC_INCOMING, "345"},       {IDC_VOLTAGE, "230"},
    };
    for (const Expected &e : expected)
        EXPECT_TRUE(shows(drevan, 0, e.id, QLatin1String(e.text))) << e.id << ": " << qPrintable(label(drevan, 0, e.id));
    // The second traffic entry asks the same OID, which the first one takes;
    // a Gauge32 is no value of the page.
    harness::pumpFor(std::chrono::milliseconds(300));
    EXPECT_EQ(label(drevan, 0, IDC_OUTGOING), "N/A");
    EXPECT_EQ(label(drevan, 0, IDC_AMP), "N/A");
    EXPECT_EQ(label(drevan, 0, device_page::IDC_NAME), "Blade 7");
    // The other pages show nothing.
    EXPECT_EQ(label(drevan, 1, IDC_VOLTAGE), "N/A");
    dialogdriver::DialogDriver(drevan.GetWidget()).screenshot(QStringLiteral("pages1-drevan-container"));
}

TEST_F(DrevanPeer, AnotherDeviceNeverShowsTheLastOnesValues)
{
    harness::SimulatedDevice first("127.0.0.2", drevanTable(8192, 2048));
    // The second has no total: its used memory is 0 less its free memory.
    harness::OidTable second = drevanTable(-1, 1000);
    second[2].value = "99";
    harness::SimulatedDevice other("127.0.0.3", second);
    CDlgDrevan drevan(context);
    ASSERT_TRUE(drevan.Create(&host));
    drevan.AddDevice(device(QStringLiteral("First"), QStringLiteral("127.0.0.2")));
    drevan.AddDevice(device(QStringLiteral("Second"), QStringLiteral("127.0.0.3")));
    choose(drevan, 0, QStringLiteral("127.0.0.2"));
    ASSERT_TRUE(shows(drevan, 0, IDC_MEMORY_USAGE, QStringLiteral("6144")));
    // Chosen again before the first device's answers are read: they are
    // late now, and the new device's values come alone.
    choose(drevan, 0, QStringLiteral("127.0.0.2"));
    dialogdriver::DialogDriver(drevan.Page(0)->GetWidget())
        .selectCombo(device_page::IDC_DEVICE_COMBO, QStringLiteral("127.0.0.3"));
    EXPECT_TRUE(shows(drevan, 0, IDC_IO_USAGE, QStringLiteral("99")));
    EXPECT_TRUE(shows(drevan, 0, IDC_MEMORY_USAGE, QStringLiteral("-1000")));
    harness::pumpFor(std::chrono::milliseconds(300));
    EXPECT_EQ(label(drevan, 0, IDC_IO_USAGE), "99");
    EXPECT_EQ(label(drevan, 0, IDC_MEMORY_USAGE), "-1000");

    // An answer carrying another device's address is not shown.
    CInfoSnmp late;
    late.address = QStringLiteral("127.0.0.2");
    late.oid = QByteArray::fromHex("060104018257021301020a814a05010201");
    late.tag = SNMP_TAG_INTEGER;
    late.value = QByteArray::fromHex("07");
    drevan.Page(0)->SendMessage(WM_SNMP_REPLY, reinterpret_cast<WPARAM>(&late), 0);
    EXPECT_EQ(label(drevan, 0, IDC_IO_USAGE), "99");
    late.address = QStringLiteral("127.0.0.3");
    drevan.Page(0)->SendMessage(WM_SNMP_REPLY, reinterpret_cast<WPARAM>(&late), 0);
    EXPECT_EQ(label(drevan, 0, IDC_IO_USAGE), "7");
}

TEST_F(DrevanPeer, RepliesTooLongForThePageAreDropped)
{
    CDlgDrevan drevan(context);
    ASSERT_TRUE(drevan.Create(&host));
    drevan.AddDevice(device(QStringLiteral("Blade"), QStringLiteral("127.0.0.9")));
    choose(drevan, 0, QStringLiteral("127.0.0.9"));
    CInfoSnmp reply;
    reply.address = QStringLiteral("127.0.0.9");
    const QByteArray cpu = QByteArray::fromHex("060104018257021301020a814a04010c0115");
    reply.tag = SNMP_TAG_OCTET_STRING;
    reply.oid = cpu + QByteArray(60 - cpu.size(), '\x01');
    reply.value = "12 %";
    drevan.Page(0)->SendMessage(WM_SNMP_REPLY, reinterpret_cast<WPARAM>(&reply), 0);
    EXPECT_EQ(label(drevan, 0, IDC_CPU_LOADING), "N/A");
    reply.oid = cpu;
    reply.value = QByteArray(100, 'x');
    drevan.Page(0)->SendMessage(WM_SNMP_REPLY, reinterpret_cast<WPARAM>(&reply), 0);
    EXPECT_EQ(label(drevan, 0, IDC_CPU_LOADING), "N/A");
    // A long text fits the page's text buffer: its first 31 bytes.
    reply.value = QByteArray(99, 'y');
    drevan.Page(0)->SendMessage(WM_SNMP_REPLY, reinterpret_cast<WPARAM>(&reply), 0);
    EXPECT_EQ(label(drevan, 0, IDC_CPU_LOADING), QString(31, u'y'));
    // No box for any of it.
}

TEST_F(DrevanPeer, AnSnmpV3DeviceIsNeverAsked)
{
    harness::SimulatedDevice blade("127.0.0.2", drevanTable(8192, 2048));
    CDlgDrevan drevan(context);
    ASSERT_TRUE(drevan.Create(&host));
    drevan.AddDevice(device(QStringLiteral("Blade"), QStringLiteral("127.0.0.2"), 3));
    choose(drevan, 0, QStringLiteral("127.0.0.2"));
    // Nothing may be asked: the choice is handled, then a while passes.
    ASSERT_TRUE(harness::pumpUntil([&] { return label(drevan, 0, device_page::IDC_NAME) == "Blade"; }));
    harness::pumpPosted();
    harness::pumpFor(std::chrono::milliseconds(800));
    EXPECT_EQ(label(drevan, 0, IDC_CPU_LOADING), "N/A");
    EXPECT_EQ(label(drevan, 0, IDC_VOLTAGE), "N/A");
}

TEST_F(DrevanPeer, PollsEveryFiveSecondsWhileShown)
{
    harness::SimulatedDevice blade("127.0.0.2", drevanTable(8192, 2048));
    CDlgDrevan drevan(context);
    ASSERT_TRUE(drevan.Create(&host));
    drevan.AddDevice(device(QStringLiteral("Blade"), QStringLiteral("127.0.0.2")));
    choose(drevan, 0, QStringLiteral("127.0.0.2"));
    ASSERT_TRUE(shows(drevan, 0, IDC_VOLTAGE, QStringLiteral("230")));
    // Shown again: the page's timer starts over.
    drevan.ShowWindow(framework::SW_HIDE);
    drevan.ShowWindow(framework::SW_SHOW);
    QElapsedTimer clock;
    clock.start();
    blade.set(kBase + "207.1.1.8.1", "integer", "228");
    ASSERT_TRUE(harness::pumpUntil([&] { return label(drevan, 0, IDC_VOLTAGE) == "228"; }, std::chrono::seconds(8)));
    // Window timers may fire up to 5 % early.
    EXPECT_GE(clock.elapsed(), 4500);
    EXPECT_LE(clock.elapsed(), 6500);
    // Hidden, it asks no more.
    drevan.ShowWindow(framework::SW_HIDE);
    blade.set(kBase + "207.1.1.8.1", "integer", "231");
    harness::pumpFor(std::chrono::milliseconds(5600));
    EXPECT_EQ(label(drevan, 0, IDC_VOLTAGE), "228");
}
