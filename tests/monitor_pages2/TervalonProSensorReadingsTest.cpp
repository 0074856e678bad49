// What the Tervalon Pro sensor page asks of one EMD unit and how the
// answers show, with the OID bytes written out from the MIB layout.
#include "monitor/core/QuorlaneIds.h"
#include "monitor/pages/TervalonProSensorReadings.h"

#include <gtest/gtest.h>

using namespace tervalon_pro_emd;
using Readings = TervalonProSensorReadings;
using Cell = Readings::Cell;

namespace {

// 1.3.6.1.4.1.2468.1.3.2.1 after the leading 0x2B.
const QByteArray kBase = QByteArray::fromHex("06010401932401030201");
// Each entry is kept without its last byte; integer() appends the index, so every asked OID is one
// byte longer than these, 14 for kUnit and 16 for the others.
const QByteArray kUnit = kBase + QByteArray::fromHex("021000");
// Index ranges for unit k: temperatures and humidities 8k+1 to 8k+8, states and modes 16k+1 to
// 16k+16, outputs 2k+1 and 2k+2; so unit 1 owns temperatures 9 to 16.
const QByteArray kTemp = kBase + QByteArray::fromHex("0301010103");
const QByteArray kHum = kBase + QByteArray::fromHex("0301020103");
const QByteArray kState = kBase + QByteArray::fromHex("0301030103");
const QByteArray kMode = kBase + QByteArray::fromHex("0302040103");
const QByteArray kOut = kBase + QByteArray::fromHex("0302050104");

// Red marks Critical, pink Warning, blue Normal, and black a reading with no value.
const COLORREF kRed = RGB(255, 0, 0), kPink = RGB(255, 153, 153), kBlue = RGB(0, 0, 160), kBlack = RGB(0, 0, 0);

// The index is also put in requestId, as a byte.
CInfoSnmp integer(const QByteArray &stored, int index, const char *valueHex)
{
    CInfoSnmp info;
    info.address = QStringLiteral("127.0.0.2");
    info.oid = stored + char(index);
    info.tag = SNMP_TAG_INTEGER;
    info.value = QByteArray::fromHex(valueHex);
    info.requestId = uint8_t(index);
    return info;
}

} // namespace

TEST(TervalonProSensorReadings, OnePollAsksFiftyOneObjectsOfTheUnitInPairs)
{
    for (int k = 0; k < 3; ++k) {
        const QList<QList<Readings::Request>> bursts = Readings::PollBursts(k);
        // 24 pauses between the two requests of each port and each input.
        ASSERT_EQ(25, bursts.size());
        QList<Readings::Request> all;
        for (const auto &burst : bursts)
            all += burst;
        // The unit flag is asked at index 1 whatever the unit.
        QList<Readings::Request> expected{{kUnit, 1}};
        for (int p = 1; p <= 8; ++p)
            expected += {{kTemp, uint8_t(8 * k + p)}, {kHum, uint8_t(8 * k + p)}};
        for (int q = 1; q <= 16; ++q)
            expected += {{kState, uint8_t(16 * k + q)}, {kMode, uint8_t(16 * k + q)}};
        expected += {{kOut, uint8_t(2 * k + 1)}, {kOut, uint8_t(2 * k + 2)}};
        EXPECT_EQ(expected, all) << "unit " << k;
        // 1 unit flag + 16 port readings + 32 input readings + 2 outputs = 51.
        EXPECT_EQ(51, all.size());
        // The pair's first ends a burst, its second starts the next.
        EXPECT_EQ((QList<Readings::Request>{{kUnit, 1}, {kTemp, uint8_t(8 * k + 1)}}), bursts.first());
        EXPECT_EQ((QList<Readings::Request>{{kHum, uint8_t(8 * k + 1)}, {kTemp, uint8_t(8 * k + 2)}}), bursts[1]);
        // The last burst holds the last input's mode and both outputs, with no pause between the
        // two outputs.
        EXPECT_EQ(3, bursts.last().size());
    }
    // 13 = kBase's 10 + 3 and 15 = 10 + 5, before the index byte.
    EXPECT_EQ(13, kUnit.size());
    EXPECT_EQ(15, kTemp.size());
}

TEST(TervalonProSensorReadings, ReadingsShowInHundredthsWithTheirLevelColours)
{
    CTervalonProEMDSettingData above; // temperature 30 / 20, humidity 40 / 30, Above
    CTervalonProEMDSettingData below;
    below.m_nTempMode = 1;
    below.m_fTempCritical = 0;
    below.m_fTempWarning = 5;
    // Only the Warning level changes, to 20.1f, so 0x07DA = 2010, shown as 20.10, falls just below
    // it and stays Normal.
    CTervalonProEMDSettingData odd;
    odd.m_fTempWarning = 20.1f;
    struct Case
    {
        const QByteArray &entry;
        int index;
        const char *value;
        const CTervalonProEMDSettingData &settings;
        Cell cell;
    } cases[] = {
        {kTemp, 9, "09e6", above, {IDC_TEMP1, "25.34 C", kPink}},
        {kTemp, 10, "0bb8", above, {IDC_TEMP2, "30.00 C", kRed}},
        {kTemp, 11, "0bb7", above, {IDC_TEMP3, "29.99 C", kPink}},
        {kTemp, 12, "07d0", above, {IDC_TEMP4, "20.00 C", kPink}},
        {kTemp, 16, "07cf", above, {IDC_TEMP8, "19.99 C", kBlue}},
        {kTemp, 13, "07da", odd, {IDC_TEMP5, "20.10 C", kBlue}},
        {kTemp, 14, "008000", above, {IDC_TEMP6, "N/A", kBlack}},
        {kTemp, 14, "8000", above, {IDC_TEMP6, "N/A", kBlack}},
        // Signed: 0xFE0C is -500, so -5.00 at or below its Critical 0.0.
        {kTemp, 15, "fe0c", below, {IDC_TEMP7, "-5.00 C", kRed}},
        {kTemp, 15, "ff", above, {IDC_TEMP7, "-0.01 C", kBlue}},
        {kTemp, 15, "ff38", above, {IDC_TEMP7, "-2.00 C", kBlue}},
        {kHum, 9, "11c6", above, {IDC_HUM1, "45.50%", kRed}},
        {kHum, 16, "0bb8", above, {IDC_HUM8, "30.00%", kPink}},
        {kHum, 16, "0bb7", above, {IDC_HUM8, "29.99%", kBlue}},
        {kHum, 16, "008000", above, {IDC_HUM8, "N/A", kBlack}},
    };
    // Fresh readings per case on unit 1, so index 9 is IDC_TEMP1 and 16 is IDC_TEMP8; values are
    // hundredths, e.g. 0x09E6 is 2534, "25.34 C", pink between Warning 20 and Critical 30; both
    // 0x008000 (32768) and 0x8000 (-32768) show "N/A".
    for (const Case &c : cases) {
        Readings readings;
        readings.SetUnit(1);
        EXPECT_EQ(QList<Cell>{c.cell}, readings.Apply(integer(c.entry, c.index, c.value), c.settings))
            << c.index << " = " << c.value;
    }
}

TEST(TervalonProSensorReadings, TheUnitFlagPicksCelsiusOrFahrenheit)
{
    Readings readings;
    readings.SetUnit(0);
    const CTervalonProEMDSettingData settings;
    // Unit value 2 gives Fahrenheit and 1 Celsius; the flag reply itself returns no cells.
    EXPECT_TRUE(readings.Apply(integer(kUnit, 1, "02"), settings).isEmpty());
    EXPECT_EQ(QStringLiteral("25.34 F"), readings.Apply(integer(kTemp, 1, "09e6"), settings).first().text);
    readings.Apply(integer(kUnit, 1, "01"), settings);
    EXPECT_EQ(QStringLiteral("25.34 C"), readings.Apply(integer(kTemp, 1, "09e6"), settings).first().text);
}

TEST(TervalonProSensorReadings, AnAlarmInputShowsOnceItsModeIsKnown)
{
    CTervalonProEMDSettingData settings; // both inputs expected Active
    settings.m_nAlarm2State = 2;
    Readings readings;
    readings.SetUnit(2);
    // The inputs of port p sit at positions 2p-1 and 2p of the unit's 16, the odd one in
    // IDC_ALARM1_p and the even one in IDC_ALARM2_p; unit 2's positions start after 32.
    const int q1 = 32 + 1, q2 = 32 + 2; // inputs 1 and 2 of port 1 of unit 2
    // Before the port's temperature: the port has no sensor to speak of.
    EXPECT_EQ(QList<Cell>{(Cell{IDC_ALARM1_1, "Unknown", std::nullopt})},
              readings.Apply(integer(kState, q1, "01"), settings));
    // Index 17 is port 1 of unit 2 (16 + 1); after its temperature reply, the port's inputs no
    // longer read "Unknown".
    readings.Apply(integer(kTemp, 17, "09e6"), settings);
    // The state comes before the mode: nothing to show yet.
    EXPECT_EQ(QList<Cell>{(Cell{IDC_ALARM1_1, "", std::nullopt})}, readings.Apply(integer(kState, q1, "01"), settings));
    // Mode 0 lets the state through: state 1 reads Active, matching the expected Active and so
    // blue; state 2 then reads Inactive, against the expectation, so red.
    EXPECT_EQ(QList<Cell>{(Cell{IDC_ALARM1_1, "Active", kBlue})}, readings.Apply(integer(kMode, q1, "00"), settings));
    EXPECT_EQ(QList<Cell>{(Cell{IDC_ALARM1_1, "Inactive", kRed})}, readings.Apply(integer(kState, q1, "02"), settings));
    // Input 2 expected InActive.
    readings.Apply(integer(kMode, q2, "02"), settings);
    // Mode 2 also lets the state through; with Inactive expected, state 1 (Active) is red and
    // state 0 (Inactive) blue.
    EXPECT_EQ(QList<Cell>{(Cell{IDC_ALARM2_1, "Active", kRed})}, readings.Apply(integer(kState, q2, "01"), settings));
    EXPECT_EQ(QList<Cell>{(Cell{IDC_ALARM2_1, "Inactive", kBlue})}, readings.Apply(integer(kState, q2, "00"), settings));
    // A disabled input, red unless nothing is expected of it.
    EXPECT_EQ(QList<Cell>{(Cell{IDC_ALARM2_1, "Disable", kRed})}, readings.Apply(integer(kMode, q2, "01"), settings));
    settings.m_nAlarm2State = 0;
    // The Disable mode holds when only the state changes: with nothing expected (0), a later state
    // reply still reads Disable, now blue.
    EXPECT_EQ(QList<Cell>{(Cell{IDC_ALARM2_1, "Disable", kBlue})}, readings.Apply(integer(kState, q2, "01"), settings));
    // Port 8's inputs are positions 15 and 16.
    readings.Apply(integer(kTemp, 24, "09e6"), settings);
    // Port 8's temperature, index 24 = 16 + 8, goes first, as it did for port 1.
    readings.Apply(integer(kMode, 32 + 16, "00"), settings);
    EXPECT_EQ(QList<Cell>{(Cell{IDC_ALARM2_8, "Active", kBlue})},
              readings.Apply(integer(kState, 32 + 16, "01"), settings));
    readings.Apply(integer(kMode, 32 + 15, "00"), settings);
    EXPECT_EQ(QList<Cell>{(Cell{IDC_ALARM1_8, "Inactive", kRed})},
              readings.Apply(integer(kState, 32 + 15, "00"), settings));
}

TEST(TervalonProSensorReadings, OutputsAgainstTheirExpectedState)
{
    CTervalonProEMDSettingData settings; // DO-1 and DO-2 expected ON
    settings.m_nDO2State = 2;
    Readings readings;
    readings.SetUnit(1);
    // Unit 1's outputs are indexes 3 and 4; value 1 reads ON, 0 and -1 ("ff") read OFF, blue when
    // they match the expected state and red otherwise.
    EXPECT_EQ(QList<Cell>{(Cell{IDC_DO1, "ON", kBlue})}, readings.Apply(integer(kOut, 3, "01"), settings));
    EXPECT_EQ(QList<Cell>{(Cell{IDC_DO1, "OFF", kRed})}, readings.Apply(integer(kOut, 3, "00"), settings));
    EXPECT_EQ(QList<Cell>{(Cell{IDC_DO2, "ON", kRed})}, readings.Apply(integer(kOut, 4, "01"), settings));
    EXPECT_EQ(QList<Cell>{(Cell{IDC_DO2, "OFF", kBlue})}, readings.Apply(integer(kOut, 4, "ff"), settings));
}

TEST(TervalonProSensorReadings, RepliesForAnotherUnitOrOfAnotherShapeChangeNothing)
{
    const CTervalonProEMDSettingData settings;
    Readings readings;
    readings.SetUnit(0);
    readings.Apply(integer(kTemp, 1, "09e6"), settings);
    readings.Apply(integer(kState, 1, "01"), settings);
    // After the switch, unit 1 owns temperatures 9 to 16, states 17 to 32 and outputs 3 and 4, so
    // temperature 1, humidity 8, state 16, mode 1 and output 2 belong to unit 0, and temperature
    // 17, state 33 and output 5 to unit 2.
    readings.SetUnit(1);
    // Late answers for unit 0, and indexes past unit 1.
    for (const CInfoSnmp &late : {integer(kTemp, 1, "09e6"), integer(kHum, 8, "09e6"), integer(kState, 16, "01"),
                                  integer(kMode, 1, "00"), integer(kOut, 2, "01"), integer(kTemp, 17, "09e6"),
                                  integer(kState, 33, "01"), integer(kOut, 5, "01")})
        EXPECT_TRUE(readings.Apply(late, settings).isEmpty()) << late.oid.toHex().constData();
    // The modes of unit 0 do not hold for unit 1: its first state waits for its mode.
    readings.Apply(integer(kTemp, 9, "09e6"), settings);
    // Index 17 is unit 1's first input; port 1's temperature (index 9) went first, so it waits for
    // a mode with empty text instead of reading "Unknown".
    EXPECT_EQ(QList<Cell>{(Cell{IDC_ALARM1_1, "", std::nullopt})}, readings.Apply(integer(kState, 17, "01"), settings));

    // One byte past the asked OID matches no entry, so it is refused with no reason.
    CInfoSnmp extraArc = integer(kTemp, 9, "09e6");
    extraArc.oid.append('\x01');
    CInfoSnmp octets = integer(kTemp, 9, "3132");
    octets.tag = SNMP_TAG_OCTET_STRING;
    CInfoSnmp wide = integer(kTemp, 9, "0000000001");
    CInfoSnmp null = integer(kTemp, 9, "");
    null.tag = SNMP_TAG_NULL;
    CInfoSnmp counter = integer(kTemp, 9, "01");
    counter.tag = SNMP_TAG_COUNTER32;
    CInfoSnmp longOid = integer(kTemp, 9, "01");
    // This 60-byte OID matches no entry, yet it is refused as OidTooLong rather than with no
    // reason, so its length is judged before any lookup.
    longOid.oid = QByteArray(60, '\x01');
    CInfoSnmp longValue = integer(kTemp, 9, "01");
    longValue.value = QByteArray(100, '\x01');
    struct Case
    {
        const CInfoSnmp &info;
        ReplyRefusal why;
    } cases[] = {{extraArc, ReplyRefusal::None},          {octets, ReplyRefusal::WrongType},
                 {wide, ReplyRefusal::WrongType},          {null, ReplyRefusal::NullValue},
                 {counter, ReplyRefusal::WrongType},       {longOid, ReplyRefusal::OidTooLong},
                 {longValue, ReplyRefusal::ValueTooLong}};
    for (const Case &c : cases) {
        ReplyRefusal why = ReplyRefusal::None;
        EXPECT_TRUE(readings.Apply(c.info, settings, &why).isEmpty());
        EXPECT_EQ(c.why, why);
    }
}
