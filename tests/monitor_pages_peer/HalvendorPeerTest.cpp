// The Halvendor page against snmpd storage boxes.
#include "PagePeer.h"
#include "monitor/pages/MultiDeviceContainers.h"

#include <QScrollBar>

using namespace pagepeer;
using namespace nas_device_dialog;

namespace {

// Every OID of boxTable sits under this prefix, so the rows below give only the part after it.
const std::string kBase = ".1.3.6.1.4.1.2468.100.";

// Builds the table one simulated box answers, with its up-time TimeTicks passed in. Callers rely
// on the row order: the used-memory test removes the total-memory row by its index.
harness::OidTable boxTable(const std::string &upTime)
{
    return {
        {kBase + "1.1.0", "string", "4.2.1"},
        // "Stéréo-Ω" in UTF-8: the omega is not in the 8-bit code page.
        {kBase + "1.3.0", "octet", "53 74 c3 a9 72 c3 a9 6f 2d ce a9"},
        {kBase + "1.5.0", "timeticks", upTime},
        {kBase + "1.6.0", "string", "12%"},
        {kBase + "1.7.0", "string", "2048 KB"},
        {kBase + "1.8.0", "string", "512 KB"},
        {kBase + "1.9.0", "string", "45 C"},
        {kBase + "1.10.0", "string", "38 C"},
        {kBase + "2.1.0", "integer", "3"},
        {kBase + "2.2.0", "integer", "1"},
        {kBase + "2.3.1.2.1", "string", "10.0.0.11"},
        {kBase + "2.3.1.2.2", "string", "10.0.0.12"},
        {kBase + "2.3.1.2.3", "string", "10.0.0.13"},
        {kBase + "2.3.1.3.1", "string", "255.255.255.0"},
        {kBase + "2.3.1.4.1", "string", "00:11:22:33:44:01"},
        {kBase + "2.3.1.4.2", "string", "00:11:22:33:44:02"},
        {kBase + "2.3.1.4.3", "string", "00:11:22:33:44:03"},
        {kBase + "3.3.1.2.1", "string", "Volume_1"},
        {kBase + "3.3.1.3.1", "string", "RAID 5"},
        {kBase + "3.3.1.4.1", "string", "EXT4"},
        {kBase + "3.3.1.5.1", "string", "5.4 TB"},
        {kBase + "3.3.1.6.1", "string", "2.1 TB"},
        // Longer than the page's text buffer.
        {kBase + "3.3.1.7.1", "string", "Ready, resynchronising the mirror disks"},
    };
}

class HalvendorPeer : public PagePeer
{
};

} // namespace

TEST_F(HalvendorPeer, ShowsTheBoxAndTheChosenInterface)
{
    // TimeTicks count hundredths of a second, so 123456789 is 1234567 whole seconds. That is 342
    // hours (1231200 s) plus 3367 s, which is 56 minutes and 7 seconds, the text expected below.
    harness::SimulatedDevice box("127.0.0.2", boxTable("123456789"));
    CDlgNAS nas(context);
    ASSERT_TRUE(nas.Create(&host));
    // Same size as the host window, so the screenshots take in the whole container.
    nas.MoveWindow(0, 0, 1300, 900);
    // The box's interface number 1: row 2 of its interface table.
    nas.AddDevice(device(QStringLiteral("Archive"), QStringLiteral("127.0.0.2"), 2, 1));
    choose(nas, 0, QStringLiteral("127.0.0.2"));
    // The text is a QString so that the server name can be given with the "?" that stands in for
    // its omega.
    struct Expected
    {
        int id;
        QString text;
    } const expected[] = {
        {IDC_FW_VERSION, "4.2.1"},
        {IDC_SERVER_NAME, QStringLiteral(u"Stéréo-?")},
        {IDC_UP_TIME, "342 hours 56 minutes 7 seconds"},
        {IDC_CPU_USAGE, "12%"},
        {IDC_TOTAL_MEM, "2048 KB"},
        {IDC_FREE_MEM, "512 KB"},
        {IDC_USED_MEM, "1536 KB"},
        {IDC_CPU_TEMP, "45 C"},
        {IDC_TEMP, "38 C"},
        {IDC_NETWORK_NUM, "3"},
        {IDC_TEAMING_MODE, "1"},
        {IDC_IP_ADDRESS, "10.0.0.12"},
        {IDC_NETMASK, "255.255.255.0"},
        {IDC_MAC_ADDRESS, "00:11:22:33:44:02"},
        {IDC_VOLUME_NAME, "Volume_1"},
        {IDC_RAID_TYPE, "RAID 5"},
        {IDC_FILE_SYSTEM, "EXT4"},
        {IDC_TOTAL_SIZE, "5.4 TB"},
        {IDC_FREE_SIZE, "2.1 TB"},
        {IDC_VOLUME_STATUS, "Ready, resynchronising the mirr"},
    };
    // shows waits until the label matches, so the list's order need not follow the order in which
    // replies arrive.
    for (const Expected &e : expected)
        EXPECT_TRUE(shows(nas, 0, e.id, e.text)) << e.id << ": " << qPrintable(label(nas, 0, e.id));
    dialogdriver::DialogDriver(nas.GetWidget()).screenshot(QStringLiteral("pages1-halvendor-container"));
    // Ten page steps scroll the container to its right part for the second screenshot.
    for (int i = 0; i < 10; ++i)
        nas.HorizontalBar()->triggerAction(QAbstractSlider::SliderPageStepAdd);
    dialogdriver::DialogDriver(nas.GetWidget()).screenshot(QStringLiteral("pages1-halvendor-container-right"));
}

TEST_F(HalvendorPeer, NoInterfaceRowBeyondTheThirdAndNoNegativeUpTime)
{
    // 2147483648 is 2^31, one past the largest signed 32-bit value. Read unsigned it is 21474836
    // whole seconds: 5965 hours (21474000 s) plus 836 s, which is 13 minutes and 56 seconds.
    harness::SimulatedDevice box("127.0.0.2", boxTable("2147483648"));
    CDlgNAS nas(context);
    ASSERT_TRUE(nas.Create(&host));
    // Interface number 3 would be row 4 of the interface table, and the box has only three rows.
    // The device is also asked with version 1 and shown on the container's second page.
    nas.AddDevice(device(QStringLiteral("Archive"), QStringLiteral("127.0.0.2"), 1, 3));
    choose(nas, 1, QStringLiteral("127.0.0.2"));
    EXPECT_TRUE(shows(nas, 1, IDC_UP_TIME, QStringLiteral("5965 hours 13 minutes 56 seconds")))
        << qPrintable(label(nas, 1, IDC_UP_TIME));
    // The table has only a first netmask row, yet it shows here and for interface 1 alike, so the
    // netmask is not chosen by the interface.
    EXPECT_TRUE(shows(nas, 1, IDC_NETMASK, QStringLiteral("255.255.255.0")));
    EXPECT_TRUE(shows(nas, 1, IDC_VOLUME_NAME, QStringLiteral("Volume_1")));
    // The wait lets any late reply arrive, so "N/A" below means nothing was shown, not that
    // nothing has come yet.
    harness::pumpFor(std::chrono::milliseconds(300));
    EXPECT_EQ(label(nas, 1, IDC_IP_ADDRESS), "N/A");
    EXPECT_EQ(label(nas, 1, IDC_MAC_ADDRESS), "N/A");
}

TEST_F(HalvendorPeer, UsedMemoryOfTheNextBoxIsItsOwn)
{
    harness::SimulatedDevice first("127.0.0.2", boxTable("1"));
    harness::OidTable table = boxTable("1");
    // Index 4 is the 1.7.0 row, the "2048 KB" total memory.
    table.erase(table.begin() + 4); // no TotalMem
    harness::SimulatedDevice second("127.0.0.3", table);
    CDlgNAS nas(context);
    ASSERT_TRUE(nas.Create(&host));
    nas.AddDevice(device(QStringLiteral("First"), QStringLiteral("127.0.0.2")));
    nas.AddDevice(device(QStringLiteral("Second"), QStringLiteral("127.0.0.3")));
    choose(nas, 0, QStringLiteral("127.0.0.2"));
    // 2048 KB total less 512 KB free.
    ASSERT_TRUE(shows(nas, 0, IDC_USED_MEM, QStringLiteral("1536 KB")));
    choose(nas, 0, QStringLiteral("127.0.0.3"));
    // With no total of its own, the second box's used memory is 0 less its 512 KB free, not the
    // first box's 2048 KB carried over.
    EXPECT_TRUE(shows(nas, 0, IDC_USED_MEM, QStringLiteral("-512 KB"))) << qPrintable(label(nas, 0, IDC_USED_MEM));
}
