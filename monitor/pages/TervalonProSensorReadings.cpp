/*
 * Builds the requests for one poll of an EMD unit and turns each INTEGER reply into the text and
 * colour of one value cell. Static tables map each entry to its stored OID prefix and each port,
 * input or output to a cell. The instance keeps the shown unit, the temperature scale, each
 * input's mode and state, and which ports show a temperature. An alarm cell is built from three
 * separate replies, so it depends on the order they arrive.
 */
#include "monitor/pages/TervalonProSensorReadings.h"

#include "monitor/core/QuorlaneIds.h"

using namespace tervalon_pro_emd;
using Entry = TervalonProSensorReadings::Entry;

namespace {

// 1.3.6.1.4.1.2468.1.3.2.1 without the leading 0x2B.
QByteArray oidOf(std::initializer_list<uint8_t> tail)
{
    QByteArray oid = QByteArray::fromHex("06010401932401030201");
    // Each tail arc goes in as one byte, which BER encodes correctly only for arcs below 128.
    for (uint8_t arc : tail)
        oid.append(char(arc));
    return oid;
}

// In the order replies are matched.
constexpr Entry kMatchOrder[] = {Entry::Unit,      Entry::Temperature, Entry::Humidity,
                                 Entry::AlarmMode, Entry::AlarmState,  Entry::Output};

// Positions 0-7 temperature, 8-15 humidity, 16-23 input 1 of ports 1-8, 24-31 input 2 of ports
// 1-8, then the two outputs.
constexpr std::array<UINT, 34> kCells = {
    IDC_TEMP1,    IDC_TEMP2,    IDC_TEMP3,    IDC_TEMP4,    IDC_TEMP5,    IDC_TEMP6,    IDC_TEMP7,
    IDC_TEMP8,    IDC_HUM1,     IDC_HUM2,     IDC_HUM3,     IDC_HUM4,     IDC_HUM5,     IDC_HUM6,
    IDC_HUM7,     IDC_HUM8,     IDC_ALARM1_1, IDC_ALARM1_2, IDC_ALARM1_3, IDC_ALARM1_4, IDC_ALARM1_5,
    IDC_ALARM1_6, IDC_ALARM1_7, IDC_ALARM1_8, IDC_ALARM2_1, IDC_ALARM2_2, IDC_ALARM2_3, IDC_ALARM2_4,
    IDC_ALARM2_5, IDC_ALARM2_6, IDC_ALARM2_7, IDC_ALARM2_8, IDC_DO1,      IDC_DO2};

UINT temperatureCell(int port) { return kCells[size_t(port - 1)]; }
UINT humidityCell(int port) { return kCells[size_t(8 + port - 1)]; }
// Odd q goes to the Alarm-1 row and even q to Alarm-2, both at port (q + 1) / 2: q = 3 gives
// position 17, q = 4 position 25.
UINT alarmCellId(int q) { return kCells[size_t((q % 2 ? 16 : 24) + (q + 1) / 2 - 1)]; }

// The device's mark for a sensor that is not there. Read as the signed
// INTEGER BER defines, a device that puts 0x8000 into two bytes says -32768,
// which no sensor can read either.
bool notAvailable(int64_t value) { return value == 32768 || value == -32768; }

COLORREF levelColour(double reading, float critical, float warning, int mode)
{
    return LevelColour(JudgeThreshold(reading, critical, warning, mode), kSensorNormalColour);
}

// A state against the operator's expectation: normal when it matches, and
// when no expectation the page knows is set.
COLORREF expectationColour(bool matches, bool expectationSet)
{
    return !expectationSet || matches ? kSensorNormalColour : kCriticalColour;
}

} // namespace

const QByteArray &TervalonProSensorReadings::StoredOid(Entry entry)
{
    // Built once on first use, so the references returned stay valid.
    static const QByteArray unit = oidOf({2, 16, 0});
    static const QByteArray temperature = oidOf({3, 1, 1, 1, 3});
    static const QByteArray humidity = oidOf({3, 1, 2, 1, 3});
    static const QByteArray alarmState = oidOf({3, 1, 3, 1, 3});
    static const QByteArray alarmMode = oidOf({3, 2, 4, 1, 3});
    static const QByteArray output = oidOf({3, 2, 5, 1, 4});
    switch (entry) {
    case Entry::Unit:
        return unit;
    case Entry::Temperature:
        return temperature;
    case Entry::Humidity:
        return humidity;
    case Entry::AlarmState:
        return alarmState;
    case Entry::AlarmMode:
        return alarmMode;
    case Entry::Output:
        break;
    }
    // Output, and any value outside the enum, returns the output OID.
    return output;
}

QList<QList<TervalonProSensorReadings::Request>> TervalonProSensorReadings::PollBursts(int unit)
{
    QList<QList<Request>> bursts;
    // For any unit the bursts are [unit, T1], [H1, T2] … [H7, T8], [H8, S1], [M1, S2] … [M15,
    // S16], [M16, O1, O2]: 25 bursts and 51 requests, with each alarm state sent a pause before
    // its mode.
    QList<Request> burst{{StoredOid(Entry::Unit), 1}};
    // Each pair's first request ends a burst, its second starts the next.
    auto pair = [&](Entry first, Entry second, int index) {
        burst.append({StoredOid(first), uint8_t(index)});
        bursts.append(burst);
        burst = {{StoredOid(second), uint8_t(index)}};
    };
    for (int p = 1; p <= 8; ++p)
        pair(Entry::Temperature, Entry::Humidity, 8 * unit + p);
    for (int q = 1; q <= 16; ++q)
        pair(Entry::AlarmState, Entry::AlarmMode, 16 * unit + q);
    for (int r = 1; r <= 2; ++r)
        burst.append({StoredOid(Entry::Output), uint8_t(2 * unit + r)});
    bursts.append(burst);
    return bursts;
}

const std::array<UINT, 34> &TervalonProSensorReadings::Cells()
{
    return kCells;
}

void TervalonProSensorReadings::SetUnit(int unit)
{
    // A new unit forgets modes, states and port flags; the temperature scale stays.
    if (unit == m_unit)
        return;
    m_unit = unit;
    m_mode.fill(std::nullopt);
    ResetDisplay();
}

void TervalonProSensorReadings::ForgetDevice()
{
    // The temperature scale stays until the next unit reply.
    m_mode.fill(std::nullopt);
    ResetDisplay();
}

void TervalonProSensorReadings::ResetDisplay()
{
    m_state.fill(std::nullopt);
    m_temperatureShown.fill(false);
}

QList<TervalonProSensorReadings::Cell> TervalonProSensorReadings::Apply(const CInfoSnmp &reply,
                                                                        const CTervalonProEMDSettingData &settings,
                                                                        ReplyRefusal *refusal)
{
    ReplyRefusal why = ReplyRefusal::None;
    // The first failed check names the refusal; a value must be an INTEGER of at most four bytes.
    if (reply.oid.size() >= 60)
        why = ReplyRefusal::OidTooLong;
    else if (reply.value.size() >= 100)
        why = ReplyRefusal::ValueTooLong;
    else if (reply.tag == SNMP_TAG_NULL)
        why = ReplyRefusal::NullValue;
    else if (reply.tag != SNMP_TAG_INTEGER || reply.value.size() > 4)
        why = ReplyRefusal::WrongType;
    // Written even when there is no refusal, so a caller's old value does not survive.
    if (refusal)
        *refusal = why;
    const std::optional<int64_t> number = why == ReplyRefusal::None ? reply.Number() : std::nullopt;
    if (!number || m_unit < 0)
        return {};
    for (Entry entry : kMatchOrder) {
        const QByteArray &stored = StoredOid(entry);
        // The first stored OID that prefixes the reply decides; a reply under none of them yields
        // no cells.
        if (!reply.oid.startsWith(stored))
            continue;
        // The unit reply counts whatever arcs follow the stored OID.
        if (entry == Entry::Unit)
            return applyNumber(entry, 0, *number, settings);
        // Ours carry exactly one index arc after the stored OID.
        if (reply.oid.size() != stored.size() + 1)
            return {};
        // The index arc is read as a signed byte, so an arc above 127 turns negative and falls
        // outside every range below.
        return applyNumber(entry, int8_t(reply.oid.back()), *number, settings);
    }
    return {};
}

QList<TervalonProSensorReadings::Cell> TervalonProSensorReadings::applyNumber(
    Entry entry, int index, int64_t value, const CTervalonProEMDSettingData &settings)
{
    // Only indexes of the unit shown count: a late reply for the unit shown
    // before must not fill this one's cells.
    switch (entry) {
    case Entry::Unit:
        // No cell changes: temperatures already shown keep the old scale until their next reply.
        m_unitFlag = value;
        return {};
    case Entry::Temperature:
    case Entry::Humidity: {
        // Example: unit 1 and index 11 give port 3, cell position 2.
        const int port = index - 8 * m_unit;
        if (port < 1 || port > 8)
            return {};
        const bool temperature = entry == Entry::Temperature;
        const UINT id = temperature ? temperatureCell(port) : humidityCell(port);
        // A missing temperature sensor also makes the port's two alarm inputs show Unknown from
        // then on.
        if (notAvailable(value)) {
            if (temperature)
                m_temperatureShown[size_t(port - 1)] = false;
            return {Cell{id, QStringLiteral("N/A"), kBlackColour}};
        }
        // Hundredths: 2345 reads 23.45, shown as "23.45 C" with unit flag 1, otherwise as "23.45
        // F" with the same number.
        const double reading = double(float(value)) / 100.0;
        if (temperature) {
            m_temperatureShown[size_t(port - 1)] = true;
            const char *format = m_unitFlag == 1 ? "%.2f C" : "%.2f F";
            return {Cell{id, QString::asprintf(format, reading),
                         levelColour(reading, settings.m_fTempCritical, settings.m_fTempWarning, settings.m_nTempMode)}};
        }
        return {Cell{id, QString::asprintf("%.2f%%", reading),
                     levelColour(reading, settings.m_fHumCritical, settings.m_fHumWarning, settings.m_nHumMode)}};
    }
    case Entry::AlarmMode:
    case Entry::AlarmState: {
        const int q = index - 16 * m_unit;
        if (q < 1 || q > 16)
            return {};
        (entry == Entry::AlarmMode ? m_mode : m_state)[size_t(q - 1)] = value;
        if (const std::optional<Cell> cell = alarmCell(q, settings))
            return {*cell};
        return {};
    }
    case Entry::Output: {
        const int r = index - 2 * m_unit;
        if (r < 1 || r > 2)
            return {};
        // Any value but 1 is OFF. Expectation 1 wants ON, 2 wants OFF: with 2, OFF is normal and
        // ON red.
        const bool on = value == 1;
        const int expected = r == 1 ? settings.m_nDO1State : settings.m_nDO2State;
        const bool set = expected == 1 || expected == 2;
        return {Cell{r == 1 ? IDC_DO1 : IDC_DO2, on ? QStringLiteral("ON") : QStringLiteral("OFF"),
                     expectationColour(on == (expected == 1), set)}};
    }
    }
    return {};
}

std::optional<TervalonProSensorReadings::Cell> TervalonProSensorReadings::alarmCell(
    int q, const CTervalonProEMDSettingData &settings) const
{
    const std::optional<int64_t> state = m_state[size_t(q - 1)];
    // A mode arriving before any state writes no cell.
    if (!state)
        return std::nullopt;
    const UINT id = alarmCellId(q);
    const int port = (q + 1) / 2;
    // A port without a sensor has no inputs to speak of.
    if (!m_temperatureShown[size_t(port - 1)])
        return Cell{id, QStringLiteral("Unknown"), std::nullopt};
    const std::optional<int64_t> mode = m_mode[size_t(q - 1)];
    // Until the input's mode is read its state means nothing.
    if (!mode)
        return Cell{id, QString(), std::nullopt};
    const int expected = q % 2 ? settings.m_nAlarm1State : settings.m_nAlarm2State;
    if (*mode == 1)
        return Cell{id, QStringLiteral("Disable"), expected != 0 ? kCriticalColour : kSensorNormalColour};
    const bool active = *state == 1;
    const bool set = expected == 1 || expected == 2;
    return Cell{id, active ? QStringLiteral("Active") : QStringLiteral("Inactive"),
                expectationColour(active == (expected == 1), set)};
}
