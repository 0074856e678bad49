/*
 * Checks the grid's cell rules, which are chosen by a column type number. StoreCellText parses a
 * reply's text into the CItemData slot picked by the column type and reports how the text was
 * taken. LookOfCell turns an item, the device's settings and a column's alarm levels into a cell's
 * text, colour, alignment and picture for a device kind. TwoSidedColor, CompareCells and
 * DeviceWebPage cover the level colours, row ordering and a device's link. Each test builds its
 * own items, devices and columns, so nothing carries between tests.
 */
#include "monitor/grid/CellLook.h"
#include "monitor/grid/CellStore.h"
#include "monitor/grid/RowCompare.h"

#include <gtest/gtest.h>

namespace {

// Only the type is set, so every alarm check of the column keeps its default.
CColumnData columnOf(int type)
{
    CColumnData c;
    c.m_iColType = type;
    return c;
}

// Arguments run high warning, high critical, low warning, low critical; the two flags switch each
// side on, and both default to on.
CColumnData twoSided(int type, double highWarn, double highCrit, double lowWarn, double lowCrit, bool high = true,
                     bool low = true)
{
    CColumnData c = columnOf(type);
    c.m_bAboveAlarm = high;
    c.m_dAboveWarning = highWarn;
    c.m_dAboveCritical = highCrit;
    c.m_bBelowAlarm = low;
    c.m_dBelowWarning = lowWarn;
    c.m_dBelowCritical = lowCrit;
    return c;
}

// Each column type writes one slot: 33 and 67 share m_dValue[2], so 12 overwrites 230.1. Words
// become numbers: "Normal"/"Alarm" give 0/1, "Close" 3, "OFF" 2, "fail"/"ok" 1/2.
TEST(CellStoreTest, TextsBecomeTheRowsLiveState)
{
    CItemData item;
    EXPECT_EQ(StoreCellText(33, "230.1", item), CellStore::Stored);
    EXPECT_DOUBLE_EQ(item.m_dValue[2], 230.1);
    EXPECT_EQ(StoreCellText(67, "12", item), CellStore::Stored); // shares the slot of 33
    EXPECT_DOUBLE_EQ(item.m_dValue[2], 12.0);
    EXPECT_EQ(StoreCellText(73, "55", item), CellStore::Stored);
    EXPECT_DOUBLE_EQ(item.m_dValue[9], 55.0);
    EXPECT_EQ(StoreCellText(62, "40.5", item), CellStore::Stored);
    EXPECT_DOUBLE_EQ(item.m_dSensor[3], 40.5);
    EXPECT_EQ(StoreCellText(268, "33.0", item), CellStore::Stored);
    EXPECT_DOUBLE_EQ(item.m_dSensor[2], 33.0);
    StoreCellText(109, "Normal", item);
    StoreCellText(110, "Alarm", item);
    EXPECT_EQ(item.m_nFennAlarm[0], 0);
    EXPECT_EQ(item.m_nFennAlarm[1], 1);
    StoreCellText(252, "Close", item);
    StoreCellText(253, "-1", item);
    EXPECT_EQ(item.m_nDI[1], 3);
    EXPECT_EQ(item.m_nDI[2], -1);
    StoreCellText(260, "OFF", item);
    EXPECT_EQ(item.m_nDO[1], 2);
    StoreCellText(312, "fail", item);
    StoreCellText(313, "ok", item);
    EXPECT_EQ(item.m_nAtsState[0], 1);
    EXPECT_EQ(item.m_nAtsState[1], 2);
    StoreCellText(201, "3", item);
    EXPECT_EQ(item.m_nAlarmState[1], 3);
    StoreCellText(107, "12.5V", item);
    EXPECT_FLOAT_EQ(item.m_fFenn[2], 12.5f);
    // Text with no number still counts as stored and leaves 0.0 in m_dValue[9], the slot column 73
    // also fills.
    EXPECT_EQ(StoreCellText(40, "no number", item), CellStore::Stored);
    EXPECT_DOUBLE_EQ(item.m_dValue[9], 0.0);
    // Type 1 is a row's own text, not a reading, and 999 matches no column; each gets its own
    // result.
    EXPECT_EQ(StoreCellText(1, "group", item), CellStore::RowText);
    EXPECT_EQ(StoreCellText(999, "x", item), CellStore::UnknownType);
}

// Status 2 clears the readings: m_dValue[0] stops being a reading and m_fFenn[0] becomes -999.9,
// while spares and alarm states stay. A status above the named range is still stored but reported
// as StatusTooHigh.
TEST(CellStoreTest, StatusTextsAndDisconnect)
{
    CItemData item;
    item.m_dValue[0] = 230;
    item.m_dSpare[0] = 5;
    item.m_nAlarmState[0] = 3;
    item.m_fFenn[0] = 20;
    EXPECT_EQ(StoreCellText(3, "4", item), CellStore::Stored);
    EXPECT_EQ(item.m_byStatus, 4);
    EXPECT_EQ(StoreCellText(3, "2", item), CellStore::StatusReset);
    EXPECT_FALSE(IsReading(item.m_dValue[0]));
    EXPECT_FLOAT_EQ(item.m_fFenn[0], -999.9f);
    EXPECT_EQ(item.m_dSpare[0], 5); // kept
    EXPECT_EQ(item.m_nAlarmState[0], 3);
    EXPECT_EQ(StoreCellText(3, "7", item), CellStore::StatusTooHigh);
    EXPECT_EQ(item.m_byStatus, 7);
    // Empty, two-digit or non-numeric status text is refused, and the old status 5 stays.
    for (const char *bad : {"", "12", "x"}) {
        CItemData fresh;
        fresh.m_byStatus = 5;
        EXPECT_EQ(StoreCellText(3, bad, fresh), CellStore::BadStatusText) << bad;
        EXPECT_EQ(fresh.m_byStatus, 5);
    }
}

TEST(CellLookTest, OrbaValuesTheirFormatsAndNoValue)
{
    CItemData item;
    CDeviceData device;
    // Both sides are off, so the levels play no part; with nothing stored the cell is a grey,
    // right-aligned "N/A".
    const CColumnData in = twoSided(31, 198, 204, 204, 198, false, false);
    EXPECT_EQ(LookOfCell(0, in, item, device), (CellLook {"N/A", kCellGrey, CellAlign::Right, CellPicture::None}));
    item.m_dValue[0] = 230.7;
    // 230.7 is shown with no decimals, padded to four characters.
    EXPECT_EQ(LookOfCell(0, in, item, device).text, " 230");
    item.m_dValue[1] = 229.25;
    EXPECT_EQ(LookOfCell(0, columnOf(32), item, device).text, "229.2");
    item.m_dValue[11] = 50;
    EXPECT_EQ(LookOfCell(0, columnOf(42), item, device).text, "50.0");
    // -1 is a reading like any other; only the text of no reading is none.
    item.m_dValue[11] = -1;
    // -1 is under the low warning 0 but above the low critical -5, so it is orange.
    EXPECT_EQ(LookOfCell(0, twoSided(42, 60, 70, 0, -5), item, device), (CellLook {"-1.0", kCellOrange}));
    StoreCellText(42, "-1.0", item);
    EXPECT_EQ(LookOfCell(0, columnOf(42), item, device).text, "-1.0");
    // Storing the text "N/A" leaves no reading, so the cell is grey despite the levels.
    StoreCellText(42, "N/A", item);
    EXPECT_EQ(LookOfCell(0, twoSided(42, 60, 70, 0, -5), item, device).color, kCellGrey);
    item.m_dAts[8] = -1;
    EXPECT_EQ(LookOfCell(10, columnOf(311), item, device).text, "  -1");
    item.m_dSensor[0] = -1;
    // On kind 3, -1 in a sensor slot is likewise a value, shown with its unit.
    EXPECT_EQ(LookOfCell(3, columnOf(267), item, device).text, "-1.0C");
}

// What a cell without a reading is written as: stored over a reading, the
// painter of its kind shows no value, whatever the column.
TEST(CellStoreTest, TheTextOfNoReadingClearsEveryReadingColumn)
{
    // Each row pairs a device kind for LookOfCell with its reading column types and a sample reply
    // text.
    const struct
    {
        int kind;
        QList<int> types;
        QString reading; // a text a reply writes
        bool grey;       // the Tervalon states and outputs keep the colour rule of their kind
    } kinds[] = {
        {0, {31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42}, "230.1", true},
        {1, {51, 52, 61, 62}, "20.6", true},
        {1, {200, 201, 202, 203}, "3", false},
        {3, {251, 252, 253, 254, 255, 256, 257, 258}, "Open", true},
        {3, {259, 260, 261, 262}, "ON", false},
        {3, {263, 264, 265, 266, 267, 268}, "12.3", true},
        {5, {105, 106, 107, 108}, "12.5", true},
        {5, {109, 110}, "Alarm", true},
        {10, {303, 304, 305, 306, 307, 308, 309, 310, 311}, "230.0", true},
        {10, {312, 313}, "ok", true},
    };
    // Kinds 5 and 10 write a missing value as "NA", the others as "N/A".
    const auto none = [](int kind) { return kind == 5 || kind == 10 ? QStringLiteral("NA") : QStringLiteral("N/A"); };
    CDeviceData device;
    // Setting 2 makes an output show its state in black instead of the grey of setting 1.
    std::fill(std::begin(device.m_iDOSetting), std::end(device.m_iDOSetting), 2); // outputs in use
    for (const auto &k : kinds) {
        for (int type : k.types) {
            SCOPED_TRACE(type);
            EXPECT_TRUE(IsReadingColumn(type));
            CItemData item;
            StoreCellText(type, k.reading, item);
            // The sample must first show as a value, so the clearing that follows is a real
            // change.
            ASSERT_NE(LookOfCell(k.kind, columnOf(type), item, device).text.trimmed(), none(k.kind));
            // The no-reading text of each type must go through the ordinary store path.
            EXPECT_EQ(StoreCellText(type, NoReadingCellText(type), item), CellStore::Stored);
            const CellLook cleared = LookOfCell(k.kind, columnOf(type), item, device);
            EXPECT_EQ(cleared.text.trimmed(), none(k.kind));
            if (k.grey) {
                EXPECT_EQ(cleared.color, kCellGrey);
            }
        }
    }
    // Types such as status 3, button 4 and 73 hold no reading the no-reading text would clear.
    for (int type : {1, 2, 3, 4, 5, 9, 30, 65, 73, 100})
        EXPECT_FALSE(IsReadingColumn(type)) << type;
}

// Statuses 0 to 7 map to the eight names in order, always centred.
TEST(CellLookTest, StatusAndButtonCells)
{
    CItemData item;
    CDeviceData device;
    const char *texts[] = {"Normal", "CFail", "Disconnect", "Information", "Warning", "Critical", "Ignore", "Illegal"};
    for (int status = 0; status <= 7; ++status) {
        item.m_byStatus = uint8_t(status);
        const CellLook look = LookOfCell(0, columnOf(3), item, device);
        EXPECT_EQ(look.text, texts[status]);
        EXPECT_EQ(look.align, CellAlign::Center);
    }
    item.m_byStatus = 5;
    // On kind 1, status 5 ("Critical") is red.
    EXPECT_EQ(LookOfCell(1, columnOf(3), item, device).color, kCellRed);
    // Column 4 is a browse button whose picture follows m_bButtonDown; column 9 then shows SetDown
    // on kind 3.
    EXPECT_EQ(LookOfCell(0, columnOf(4), item, device).picture, CellPicture::BrowseUp);
    item.m_bButtonDown = 1;
    EXPECT_EQ(LookOfCell(10, columnOf(4), item, device).picture, CellPicture::BrowseDown);
    EXPECT_EQ(LookOfCell(3, columnOf(9), item, device).picture, CellPicture::SetDown);
}

TEST(CellLookTest, TwoSidedLevels)
{
    // High warning 60 and critical 80, low warning 20 and critical 10. A value equal to a level
    // counts as crossing it: 80 and 10 are red, 20 orange, 50 black.
    const CColumnData both = twoSided(39, 60, 80, 20, 10);
    const struct
    {
        double value;
        COLORREF color;
    } cases[] = {{90, kCellRed}, {80, kCellRed}, {70, kCellOrange}, {50, kCellBlack},
                 {20, kCellOrange}, {15, kCellOrange}, {10, kCellRed}, {5, kCellRed}};
    for (const auto &c : cases)
        EXPECT_EQ(TwoSidedColor(both, c.value), c.color) << c.value;
    // Levels that overlap: a high red stays red even under the low warning.
    EXPECT_EQ(TwoSidedColor(twoSided(39, 10, 20, 200, 5), 100), kCellRed);
    // With both sides off, even 100 is black.
    EXPECT_EQ(TwoSidedColor(twoSided(39, 60, 80, 20, 10, false, false), 100), kCellBlack);
}

TEST(CellLookTest, FennCellsAndTheOneSidedRule)
{
    CItemData item;
    CDeviceData device;
    CColumnData temperature = columnOf(105);
    temperature.m_bAboveAlarm = 1;
    temperature.m_dAboveWarning = 38;
    temperature.m_dAboveCritical = 45;
    EXPECT_EQ(LookOfCell(5, temperature, item, device).text, "NA");
    item.m_fFenn[0] = 40;
    // 40 lies between warning 38 and critical 45, so it is orange with a "C" unit.
    EXPECT_EQ(LookOfCell(5, temperature, item, device), (CellLook {"40.0C", kCellOrange}));
    // The Fahrenheit flag changes only the unit shown. 77 is above critical 45, so it is red.
    temperature.m_bFahrenheit = 1;
    item.m_fFenn[0] = 77;
    EXPECT_EQ(LookOfCell(5, temperature, item, device), (CellLook {"77.0F", kCellRed}));
    // Lower limits when the check is clear.
    temperature.m_bAboveAlarm = 0;
    temperature.m_dAboveWarning = 20;
    temperature.m_dAboveCritical = 10;
    item.m_fFenn[0] = -1; // a real reading, not "no reply"
    // -1 is at or below the lower critical 10, so it is red.
    EXPECT_EQ(LookOfCell(5, temperature, item, device), (CellLook {"-1.0F", kCellRed}));
    item.m_fFenn[3] = 3.456f;
    // Column 108 shows two decimals in mA, so 3.456 becomes "3.46"; 106 shows one decimal with
    // "%".
    EXPECT_EQ(LookOfCell(5, columnOf(108), item, device).text, "3.46mA");
    item.m_fFenn[1] = 55;
    EXPECT_EQ(LookOfCell(5, columnOf(106), item, device).text, "55.0%");
    // An alarm column with no state is "NA"; state 1 reads "Alarm" in red.
    EXPECT_EQ(LookOfCell(5, columnOf(109), item, device).text, "NA");
    item.m_nFennAlarm[1] = 1;
    EXPECT_EQ(LookOfCell(5, columnOf(110), item, device), (CellLook {"Alarm", kCellRed}));
}

TEST(CellLookTest, AtsCells)
{
    CItemData item;
    CDeviceData device;
    // Kind 10 shows a grey "NA" with no value and an empty status cell.
    EXPECT_EQ(LookOfCell(10, columnOf(303), item, device), (CellLook {"NA", kCellGrey}));
    EXPECT_EQ(LookOfCell(10, columnOf(3), item, device).text, ""); // no status cell on this kind
    item.m_dAts[0] = 229.6;
    item.m_dAts[1] = 50.04;
    item.m_dAts[6] = 3.25;
    item.m_dAts[7] = 45.9;
    // Formats differ by type: 303 has no decimals and a width of four, 304 and 309 one decimal,
    // 310 none.
    EXPECT_EQ(LookOfCell(10, columnOf(303), item, device).text, " 230");
    EXPECT_EQ(LookOfCell(10, columnOf(304), item, device).text, "50.0");
    EXPECT_EQ(LookOfCell(10, columnOf(309), item, device).text, "3.2");
    EXPECT_EQ(LookOfCell(10, columnOf(310), item, device).text, "45");
    item.m_nAtsState[0] = 2;
    EXPECT_EQ(LookOfCell(10, columnOf(312), item, device).text, "ok");
    // A source without a state is grey, whatever the levels; one whose number
    // names no state keeps the level rule.
    const CColumnData levels = twoSided(313, 38, 45, 0, -5);
    EXPECT_EQ(LookOfCell(10, levels, item, device), (CellLook {"NA", kCellGrey}));
    // "-1" on 313 names no state, so the level rule holds: -1 lies between low warning 0 and low
    // critical -5, giving orange.
    StoreCellText(313, "-1", item);
    EXPECT_EQ(LookOfCell(10, levels, item, device), (CellLook {"NA", kCellOrange}));
    // Reset drops the stored state, and the cell is grey again.
    item.Reset();
    EXPECT_EQ(LookOfCell(10, levels, item, device), (CellLook {"NA", kCellGrey}));
}

TEST(CellLookTest, TervalonIo2400Points)
{
    CItemData item;
    CDeviceData device;
    // An input whose device setting is still the default is a grey "N/A".
    EXPECT_EQ(LookOfCell(3, columnOf(251), item, device), (CellLook {"N/A", kCellGrey}));
    device.m_iDI1Setting = 2;
    item.m_nDI[0] = 2;
    // With setting 2, state 2 reads "Open" in black and state 3 "Close" in red.
    EXPECT_EQ(LookOfCell(3, columnOf(251), item, device), (CellLook {"Open", kCellBlack}));
    item.m_nDI[0] = 3;
    EXPECT_EQ(LookOfCell(3, columnOf(251), item, device), (CellLook {"Close", kCellRed}));
    // An output whose setting is 1 is grey whatever its state.
    item.m_nDO[0] = 1;
    EXPECT_EQ(LookOfCell(3, columnOf(259), item, device), (CellLook {"ON", kCellGrey}));
    device.m_iDOSetting[0] = 2;
    EXPECT_EQ(LookOfCell(3, columnOf(259), item, device), (CellLook {"ON", kCellBlack}));
    // Output setting 3 turns an ON output red.
    device.m_iDOSetting[0] = 3;
    EXPECT_EQ(LookOfCell(3, columnOf(259), item, device), (CellLook {"ON", kCellRed}));
    // The analog range is 4 to 20. Switch 0 shows mA, and 12.5 inside the range is black. Switch 1
    // shows V, and 20 at the upper bound is red.
    device.m_fAILower[0] = 4;
    device.m_fAIUpper[0] = 20;
    item.m_fAI[0] = 12.5f;
    device.m_iAISwitch[0] = 0;
    EXPECT_EQ(LookOfCell(3, columnOf(263), item, device), (CellLook {"12.50mA", kCellBlack}));
    item.m_fAI[0] = 20;
    device.m_iAISwitch[0] = 1;
    EXPECT_EQ(LookOfCell(3, columnOf(263), item, device), (CellLook {"20.00V", kCellRed}));
    item.m_dSensor[0] = 21.5;
    EXPECT_EQ(LookOfCell(3, columnOf(267), item, device).text, "21.5C");
}

// Type 30 compares addresses: IPv4 octets as numbers, any IPv6 after IPv4, and IPv6 addresses
// equal among themselves. Type 31 compares numbers, with "N/A" equal to 0, and 107 drops the "V"
// unit before comparing.
TEST(RowCompareTest, TextNumberAndAddressOrders)
{
    EXPECT_LT(CompareCells(1, 2, "Alpha", "alpha"), 0); // ordinal, case counts
    EXPECT_EQ(CompareCells(1, 2, "b", "b"), 0);
    EXPECT_LT(CompareCells(2, 30, "10.0.0.9", "10.0.0.10"), 0);
    EXPECT_GT(CompareCells(2, 30, "fd00::2", "255.255.255.254"), 0);
    EXPECT_EQ(CompareCells(2, 30, "fd00::2", "fd00::1"), 0);
    EXPECT_EQ(CompareCells(2, 3, "1", "5"), 0); // a number column below 31 keeps the order
    EXPECT_LT(CompareCells(2, 31, "9.5", "10"), 0);
    EXPECT_EQ(CompareCells(2, 31, "N/A", "0"), 0);
    EXPECT_GT(CompareCells(2, 107, "12.5V", "9.0V"), 0);
}

// Only a bare IPv4 or IPv6 literal gives a link, with IPv6 put in brackets. Anything else gives an
// empty string, including text that is already bracketed.
TEST(RowCompareTest, WebPagesOnlyForAddressLiterals)
{
    EXPECT_EQ(DeviceWebPage("192.0.2.7"), "http://192.0.2.7");
    EXPECT_EQ(DeviceWebPage("fd00::7"), "http://[fd00::7]");
    for (const char *bad : {"", "host.example", "192.0.2.7/evil", "file:///etc/passwd", "192.0.2.7 x", "[fd00::7]",
                            "javascript:alert(1)"})
        EXPECT_EQ(DeviceWebPage(bad), QString()) << bad;
}

} // namespace
