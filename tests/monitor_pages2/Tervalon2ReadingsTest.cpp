// What a Tervalon II box is asked and how its answers show, with the OID
// bytes written out from the box's MIB layout.
#include "monitor/core/QuorlaneIds.h"
#include "monitor/pages/Tervalon2Readings.h"

#include <gtest/gtest.h>

using namespace tervalon2_device;

namespace {

// 1.3.6.1.4.1.2468.1.3.5.1 after the leading 0x2B.
const QByteArray kBase = QByteArray::fromHex("06010401932401030501");

// Each tail's bytes are arcs below kBase; every byte used here is under 0x80, so each one is a
// whole arc.
QByteArray oid(const char *tailHex) { return kBase + QByteArray::fromHex(tailHex); }

CInfoSnmp reply(const QByteArray &oidBytes, uint8_t tag, const char *valueHex)
{
    CInfoSnmp info;
    info.address = QStringLiteral("127.0.0.2");
    info.oid = oidBytes;
    info.tag = tag;
    info.value = QByteArray::fromHex(valueHex);
    return info;
}

CInfoSnmp integer(const char *tailHex, const char *valueHex) { return reply(oid(tailHex), SNMP_TAG_INTEGER, valueHex); }

// The OIDs of one poll, in order, and where the pauses fall.
QList<QByteArray> pollOids(const Tervalon2Readings &readings, QList<int> *pauses = nullptr)
{
    // The plan holds indexes into Table(), not OIDs, so each step's bytes are copied from its
    // table entry, entry.length of them, to compare with the written-out OIDs.
    QList<QByteArray> oids;
    const OidTable table = readings.Table();
    const QList<PollStep> plan = readings.PollPlan(CIPC_DEVICE());
    for (const PollStep &step : plan) {
        const OidEntry &entry = table[size_t(step.entry)];
        // A pause is recorded as the number of OIDs already gathered, so a pause before the tenth
        // request reads as 9.
        if (step.pauseBeforeMs && pauses)
            pauses->append(int(oids.size()));
        oids.append(QByteArray(reinterpret_cast<const char *>(entry.bytes.data()), entry.length));
    }
    return oids;
}

} // namespace

TEST(Tervalon2Readings, OnePollAsksTheTwentySixObjectsWithTwoShortPauses)
{
    Tervalon2Readings readings;
    QList<int> pauses;
    const QList<QByteArray> all = pollOids(readings, &pauses);
    // Counting from zero, request 9 is the first humidity and 17 the first of the second alarm
    // group: the pauses follow four types, the unit flag and four temperatures, and then four
    // humidities and four first-group alarms.
    EXPECT_EQ((QList<int>{9, 17}), pauses);
    for (const PollStep &step : readings.PollPlan(CIPC_DEVICE()))
        EXPECT_TRUE(step.pauseBeforeMs == 0 || step.pauseBeforeMs == 2);
    const QList<QByteArray> expected = {
        oid("0302010201"), oid("0302010202"), oid("0302010203"), oid("0302010204"), oid("021000"),
        oid("0302010301"), oid("0302010302"), oid("0302010303"), oid("0302010304"),
        oid("0302010501"), oid("0302010502"), oid("0302010503"), oid("0302010504"),
        oid("0302010701"), oid("0302010702"), oid("0302010703"), oid("0302010704"),
        oid("0302010801"), oid("0302010802"), oid("0302010803"), oid("0302010804"),
        oid("030300"), oid("030400"), oid("030500"), oid("030600"), oid("030700")};
    EXPECT_EQ(expected, all);
    // The table entries are the full OID bodies: kBase's 10 bytes plus a five-byte tail for the
    // sensor rows and a three-byte tail for the single objects.
    EXPECT_EQ(15, all.first().size());
    EXPECT_EQ(13, all.last().size());
}

TEST(Tervalon2Readings, EachAnswerFillsItsCellWithItsTextAndColour)
{
    // Only VDC 1 and temperature 3 get Below mode (1) with their own levels; every other case uses
    // the defaults.
    CTervalon2SettingData below;
    below.m_nVdcMode[0] = 1;
    below.m_fVdcCritical[0] = 10;
    below.m_fVdcWarning[0] = 20;
    below.m_nTempMode[2] = 1;
    below.m_fTempCritical[2] = 0;
    below.m_fTempWarning[2] = 5;
    const CTervalon2SettingData defaults;
    // Red marks Critical, pink Warning and black Normal or a cell with no level, such as types and
    // alarms.
    const COLORREF red = RGB(255, 0, 0), pink = RGB(255, 153, 153), black = RGB(0, 0, 0);

    struct Case
    {
        const char *tail;
        const char *value;
        const CTervalon2SettingData &settings;
        UINT cell;
        const char *text;
        COLORREF colour;
    } cases[] = {
        {"0302010201", "01", defaults, IDC_TYPE1, "Unknown", black},
        {"0302010202", "02", defaults, IDC_TYPE2, "Unknown", black},
        {"0302010203", "03", defaults, IDC_TYPE3, "EMD-HT", black},
        {"0302010204", "04", defaults, IDC_TYPE4, "EMD-T", black},
        {"0302010201", "00", defaults, IDC_TYPE1, "None", black},
        {"0302010201", "ff", defaults, IDC_TYPE1, "None", black},
        // Temperatures before any unit reply carry no unit; default levels 45 / 38, Above.
        {"0302010302", "00eb", defaults, IDC_TEMP2, "23.5", black},
        {"0302010301", "017c", defaults, IDC_TEMP1, "38.0", pink},
        {"0302010301", "01c2", defaults, IDC_TEMP1, "45.0", red},
        {"0302010301", "017b", defaults, IDC_TEMP1, "37.9", black},
        // -1 is a reading (-0.1), not "no value".
        {"0302010304", "ff", defaults, IDC_TEMP4, "-0.1", black},
        // Signed INTEGER: one byte 0xCE is -50, so -5.0 at or below its Critical 0.0.
        {"0302010303", "ce", below, IDC_TEMP3, "-5.0", red},
        {"0302010303", "ce", defaults, IDC_TEMP3, "-5.0", black},
        {"0302010501", "01c7", defaults, IDC_HUM1, "45.5 %", black},
        {"0302010504", "0352", defaults, IDC_HUM4, "85.0 %", red},
        {"0302010701", "03", defaults, IDC_ALARM1_1, "Active", black},
        {"0302010702", "04", defaults, IDC_ALARM1_2, "Inactive", black},
        {"0302010703", "02", defaults, IDC_ALARM1_3, "Disabled", black},
        {"0302010704", "01", defaults, IDC_ALARM1_4, "Unknown", black},
        {"0302010801", "07", defaults, IDC_ALARM2_1, "None", black},
        {"0302010804", "03", defaults, IDC_ALARM2_4, "Active", black},
        // VDC, Below with Critical 10.0 and Warning 20.0.
        {"030300", "64", below, IDC_VDC1, "10.0", red},
        {"030300", "0096", below, IDC_VDC1, "15.0", pink},
        {"030300", "00c8", below, IDC_VDC1, "20.0", pink},
        {"030300", "00c9", below, IDC_VDC1, "20.1", black},
        {"030400", "ff", defaults, IDC_VDC2, "-0.1", black},
        {"030400", "ffff", defaults, IDC_VDC2, "-0.1", black},
        {"030400", "7fff", defaults, IDC_VDC2, "3276.7", red},
        {"030500", "02", defaults, IDC_DO1, "On-Close", black},
        {"030600", "03", defaults, IDC_DO2, "Off-Open", black},
        {"030600", "04", defaults, IDC_DO2, "None", black},
        {"030700", "02", defaults, IDC_OUTPUT, "On-Close", black},
    };
    // Each case gets fresh readings over its own settings, so no unit or output state from an
    // earlier case carries over; values are tenths, e.g. 0x017C is 380, shown as "38.0" and pink
    // at exactly the 38 Warning level.
    for (const Case &c : cases) {
        Tervalon2Readings readings(&c.settings);
        const std::optional<PageCell> cell = readings.Apply(integer(c.tail, c.value));
        ASSERT_TRUE(cell) << c.tail << " = " << c.value;
        EXPECT_EQ((PageCell{c.cell, QString::fromLatin1(c.text), c.colour}), *cell) << c.tail << " = " << c.value
                                                                                       << ": " << qPrintable(cell->text);
    }
}

TEST(Tervalon2Readings, TemperaturesCarryTheLastUnitTheBoxReported)
{
    Tervalon2Readings readings;
    // The unit flag fills no cell of its own; 1 gives " C", 2 gives " F", and an unknown code such
    // as 5 leaves the last unit in place.
    EXPECT_FALSE(readings.Apply(integer("021000", "01")));
    EXPECT_EQ(QStringLiteral("23.5 C"), readings.Apply(integer("0302010302", "00eb"))->text);
    readings.Apply(integer("021000", "02"));
    EXPECT_EQ(QStringLiteral("23.5 F"), readings.Apply(integer("0302010302", "00eb"))->text);
    readings.Apply(integer("021000", "05"));
    EXPECT_EQ(QStringLiteral(" F"), readings.UnitText());
}

TEST(Tervalon2Readings, ADisabledOutputHandsItsCellToTheWaterSensorAndBack)
{
    Tervalon2Readings readings;
    // The plan is read afresh on each call, so it shows the swap Apply makes in the last request.
    auto lastRequest = [&] { return pollOids(readings).last(); };
    EXPECT_EQ(oid("030700"), lastRequest());
    // Output value 1 reads "Disabled" and moves the poll's last request to 030800; the count stays
    // 26, since the one request is swapped, not added.
    EXPECT_EQ(QStringLiteral("Disabled"), readings.Apply(integer("030700", "01"))->text);
    EXPECT_EQ(oid("030800"), lastRequest());
    EXPECT_EQ(26, pollOids(readings).size());
    // The water sensor's answer takes over IDC_OUTPUT; value 2 from it reads "Disabled" and swaps
    // the last request back to 030700.
    const std::optional<PageCell> water = readings.Apply(integer("030800", "03"));
    EXPECT_EQ((PageCell{IDC_OUTPUT, QStringLiteral("Active"), RGB(0, 0, 0)}), *water);
    EXPECT_EQ(oid("030800"), lastRequest());
    EXPECT_EQ(QStringLiteral("Disabled"), readings.Apply(integer("030800", "02"))->text);
    EXPECT_EQ(oid("030700"), lastRequest());
}

TEST(Tervalon2Readings, RepliesItCannotShowChangeNothingAndSayWhy)
{
    struct Case
    {
        CInfoSnmp info;
        // The first case's OID is oid("030300") plus 50 bytes, 63 in all, refused as OidTooLong;
        // oid("0302") names no entry and is refused without a reason.
        ReplyRefusal why;
    } cases[] = {
        {reply(oid("030300") + QByteArray(50, '\x01'), SNMP_TAG_INTEGER, "01"), ReplyRefusal::OidTooLong},
        {reply(oid("030300"), SNMP_TAG_OCTET_STRING, ""), ReplyRefusal::None},
        {reply(oid("030300"), SNMP_TAG_NULL, ""), ReplyRefusal::NullValue},
        {reply(oid("030300"), SNMP_TAG_TIMETICKS, "01"), ReplyRefusal::WrongType},
        {reply(oid("030300"), SNMP_TAG_GAUGE32, "01"), ReplyRefusal::WrongType},
        {reply(oid("030300"), SNMP_TAG_COUNTER32, "01"), ReplyRefusal::WrongType},
        {reply(oid("030300"), 0x80, ""), ReplyRefusal::WrongType},
        {reply(oid("030300"), SNMP_TAG_INTEGER, "0000000001"), ReplyRefusal::WrongType},
        {reply(oid("030300"), SNMP_TAG_OCTET_STRING, ""), ReplyRefusal::WrongType}, // 32 bytes below,
        {reply(oid("0302"), SNMP_TAG_INTEGER, "01"), ReplyRefusal::None}, // no entry of ours
    };
    // reply() takes its value in hex, so these two get their texts afterwards: a 31-byte OCTET
    // STRING is refused with no reason set, a 32-byte one as WrongType.
    cases[1].info.value = QByteArray(31, 'A');
    cases[8].info.value = QByteArray(32, 'A');
    // A 100-byte value is checked apart, on its own fresh readings, and is refused as
    // ValueTooLong.
    QByteArray huge(100, '\x01');
    CInfoSnmp tooLong = reply(oid("030300"), SNMP_TAG_OCTET_STRING, "");
    tooLong.value = huge;
    for (const Case &c : cases) {
        Tervalon2Readings readings;
        // Starting from None lets a refusal that sets no reason read as None.
        ReplyRefusal why = ReplyRefusal::None;
        EXPECT_FALSE(readings.Apply(c.info, &why)) << c.info.oid.toHex().constData();
        EXPECT_EQ(c.why, why) << c.info.oid.toHex().constData() << " tag " << int(c.info.tag);
    }
    Tervalon2Readings readings;
    ReplyRefusal why = ReplyRefusal::None;
    EXPECT_FALSE(readings.Apply(tooLong, &why));
    EXPECT_EQ(ReplyRefusal::ValueTooLong, why);
}

TEST(Tervalon2Readings, JudgementTestsCriticalFirstAndCountsEquality)
{
    struct Case
    {
        double reading;
        float critical, warning;
        int mode;
        ThresholdLevel level;
    } cases[] = {
        {45.0, 45, 38, 0, ThresholdLevel::Critical}, {38.0, 45, 38, 0, ThresholdLevel::Warning},
        {37.9, 45, 38, 0, ThresholdLevel::Normal},   {30.0, 20, 40, 0, ThresholdLevel::Critical},
        {10.0, 10, 20, 1, ThresholdLevel::Critical}, {15.0, 10, 20, 7, ThresholdLevel::Warning},
        {20.1, 10, 20, 1, ThresholdLevel::Normal},   {-5.0, 0, 5, 1, ThresholdLevel::Critical},
        // A float level keeps the float's value: 20.1f is a little above 20.1.
        {20.1, 30, 20.1f, 0, ThresholdLevel::Normal},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.level, JudgeThreshold(c.reading, c.critical, c.warning, c.mode)) << c.reading;
}
