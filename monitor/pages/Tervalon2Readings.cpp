/*
 * Matches a Tervalon II box's SNMP replies against one fixed OID table and turns each INTEGER
 * answer into a page cell. buildTable fills the table once, and Entries, Match, Table and PollPlan
 * all read it, so its order is both the poll order and the match order. Apply screens a reply by
 * size and type, Match finds its entry, and applyNumber maps the number to a label, text and
 * threshold colour. Two answers change state kept between replies: the temperature unit sets the
 * suffix of later temperatures, and the 9 V output and water answers decide which of the two the
 * next PollPlan asks.
 */
#include "monitor/pages/Tervalon2Readings.h"

#include "monitor/core/LangString2.h"
#include "monitor/core/QuorlaneIds.h"

#include <algorithm>
#include <vector>

using namespace tervalon2_device;

QString RefusalText(ReplyRefusal refusal)
{
    switch (refusal) {
    case ReplyRefusal::None:
        // None has no text; a value outside the enum also gives an empty text.
        return {};
    case ReplyRefusal::OidTooLong:
        return QStringLiteral("reply OID of 60 bytes or more dropped");
    case ReplyRefusal::ValueTooLong:
        return QStringLiteral("reply value of 100 bytes or more dropped");
    case ReplyRefusal::NullValue:
        return QStringLiteral("NULL reply: the value stays as it is");
    case ReplyRefusal::WrongType:
        return QStringLiteral("reply of a type or length the page does not show dropped");
    }
    return {};
}

namespace {

constexpr int kPauseMs = 2;

// 1.3.6.1.4.1.2468.1.3.5.1 without the leading 0x2B.
QByteArray oidOf(std::initializer_list<uint8_t> tail)
{
    // Each arc of `tail` is appended as a single byte, which BER allows only for arcs below 128;
    // every tail used here stays at 16 or below.
    QByteArray oid = QByteArray::fromHex("060104019324010305 01");
    for (uint8_t arc : tail)
        oid.append(char(arc));
    return oid;
}

// Builds 27 entries. First come the four sensor types and the temperature unit. Then, per port,
// come temperature, humidity, alarm 1 and alarm 2. Last come the two DC voltages, the two relays,
// the 9 V output and the water sensor.
QList<Tervalon2Readings::Entry> buildTable()
{
    using Q = Tervalon2Readings::Quantity;
    QList<Tervalon2Readings::Entry> table;
    for (uint8_t p = 1; p <= 4; ++p)
        table.append({Q::SensorType, p, oidOf({3, 2, 1, 2, p})});
    table.append({Q::TempUnit, 0, oidOf({2, 16, 0})});
    for (uint8_t p = 1; p <= 4; ++p)
        table.append({Q::Temperature, p, oidOf({3, 2, 1, 3, p})});
    for (uint8_t p = 1; p <= 4; ++p)
        table.append({Q::Humidity, p, oidOf({3, 2, 1, 5, p})});
    for (uint8_t p = 1; p <= 4; ++p)
        table.append({Q::Alarm1, p, oidOf({3, 2, 1, 7, p})});
    for (uint8_t p = 1; p <= 4; ++p)
        table.append({Q::Alarm2, p, oidOf({3, 2, 1, 8, p})});
    table.append({Q::Vdc, 1, oidOf({3, 3, 0})});
    table.append({Q::Vdc, 2, oidOf({3, 4, 0})});
    table.append({Q::Relay, 1, oidOf({3, 5, 0})});
    table.append({Q::Relay, 2, oidOf({3, 6, 0})});
    table.append({Q::Output9V, 0, oidOf({3, 7, 0})});
    table.append({Q::Water, 0, oidOf({3, 8, 0})});
    return table;
}

constexpr UINT kTypeCells[4] = {IDC_TYPE1, IDC_TYPE2, IDC_TYPE3, IDC_TYPE4};
constexpr UINT kTempCells[4] = {IDC_TEMP1, IDC_TEMP2, IDC_TEMP3, IDC_TEMP4};
constexpr UINT kHumCells[4] = {IDC_HUM1, IDC_HUM2, IDC_HUM3, IDC_HUM4};
constexpr UINT kAlarm1Cells[4] = {IDC_ALARM1_1, IDC_ALARM1_2, IDC_ALARM1_3, IDC_ALARM1_4};
constexpr UINT kAlarm2Cells[4] = {IDC_ALARM2_1, IDC_ALARM2_2, IDC_ALARM2_3, IDC_ALARM2_4};

QString sensorTypeText(int64_t v)
{
    switch (v) {
    case -1:
        return LoadLangString2(IDS_T2_NONE);
    case 1:
    case 2:
        return LoadLangString2(IDS_T2_UNKNOWN);
    case 3:
        return QStringLiteral("EMD-HT");
    case 4:
        return QStringLiteral("EMD-T");
    default:
        return QStringLiteral("None");
    }
}

QString alarmText(int64_t v)
{
    switch (v) {
    case -1:
        return LoadLangString2(IDS_T2_NONE);
    case 1:
        return QStringLiteral("Unknown");
    case 2:
        return LoadLangString2(IDS_T2_DISABLED);
    case 3:
        return LoadLangString2(IDS_T2_ACTIVE);
    case 4:
        return LoadLangString2(IDS_T2_INACTIVE);
    default:
        return QStringLiteral("None");
    }
}

QString switchText(int64_t v)
{
    switch (v) {
    case -1:
        return LoadLangString2(IDS_T2_NONE);
    case 1:
        return LoadLangString2(IDS_T2_DISABLED);
    case 2:
        return LoadLangString2(IDS_T2_ON_CLOSE);
    case 3:
        return LoadLangString2(IDS_T2_OFF_OPEN);
    default:
        return QStringLiteral("None");
    }
}

// A reading in tenths, coloured against its levels. Every number is a
// reading, -1 (-0.1) too: a missing value comes as no reply at all.
PageCell tenthsCell(UINT id, int64_t v, const QString &suffix, float critical, float warning, int mode)
{
    // Example: 235 with suffix " C" gives "23.5 C", coloured by the level JudgeThreshold finds for
    // 23.5 against the port's critical and warning values.
    const double reading = double(v) / 10.0;
    const COLORREF colour = LevelColour(JudgeThreshold(reading, critical, warning, mode), kBlackColour);
    return {id, QString::asprintf("%.1f", reading) + suffix, colour};
}

} // namespace

Tervalon2Readings::Tervalon2Readings(const CTervalon2SettingData *settings) : m_settings(settings) {}

const QList<Tervalon2Readings::Entry> &Tervalon2Readings::Entries()
{
    static const QList<Entry> entries = buildTable();
    return entries;
}

std::optional<Tervalon2Readings::Entry> Tervalon2Readings::Match(QByteArrayView oid)
{
    // The first entry whose bytes begin the reply OID wins, so arcs after a known OID still match
    // it; an OID that no entry begins gives none.
    for (const Entry &entry : Entries()) {
        if (oid.startsWith(entry.oid))
            return entry;
    }
    return std::nullopt;
}

OidTable Tervalon2Readings::Table() const
{
    // Built once from Entries, as fixed-size OidEntry records holding the bytes and their count.
    static const std::vector<OidEntry> table = [] {
        std::vector<OidEntry> entries;
        for (const Entry &entry : Entries()) {
            OidEntry e;
            std::copy(entry.oid.begin(), entry.oid.end(), e.bytes.begin());
            e.length = int(entry.oid.size());
            entries.push_back(e);
        }
        return entries;
    }();
    return table;
}

QList<PollStep> Tervalon2Readings::PollPlan(const CIPC_DEVICE &) const
{
    QList<PollStep> plan;
    for (int i = 0; i < int(Entries().size()); ++i) {
        const Quantity quantity = Entries()[i].quantity;
        // Only one of the output and water entries is asked, as m_askWater picks, so a plan has 26
        // steps.
        if ((quantity == Quantity::Output9V && m_askWater) || (quantity == Quantity::Water && !m_askWater))
            continue;
        // Only the last entry can be skipped, so positions equal entry indexes. Position 9 is the
        // first humidity and 17 the first Alarm2, which are the 10th and 18th requests.
        const int position = int(plan.size());
        plan.append(PollStep{i, position == 9 || position == 17 ? kPauseMs : 0});
    }
    return plan;
}

QList<LabelValue> Tervalon2Readings::ApplyInteger(QByteArrayView oid, int64_t value)
{
    // Goes through applyNumber, so the temperature unit and the output/water choice change here
    // too; only the cell's colour is dropped.
    const std::optional<Entry> entry = Match(oid);
    if (!entry)
        return {};
    if (const std::optional<PageCell> cell = applyNumber(*entry, value))
        return {LabelValue{int(cell->id), cell->text}};
    return {};
}

std::optional<PageCell> Tervalon2Readings::Apply(const CInfoSnmp &reply, ReplyRefusal *refusal)
{
    ReplyRefusal why = ReplyRefusal::None;
    std::optional<int64_t> number;
    // The checks run in this order, so an oversized OID is reported even for a NULL. An INTEGER of
    // 5 to 99 bytes falls to the last branch and counts as WrongType. An OCTET STRING of up to 31
    // bytes sets neither a refusal nor a number.
    if (reply.oid.size() >= 60)
        why = ReplyRefusal::OidTooLong;
    else if (reply.value.size() >= 100)
        why = ReplyRefusal::ValueTooLong;
    else if (reply.tag == SNMP_TAG_NULL)
        why = ReplyRefusal::NullValue;
    else if (reply.tag == SNMP_TAG_INTEGER && reply.value.size() <= 4)
        number = reply.Number();
    else if (reply.tag != SNMP_TAG_OCTET_STRING || reply.value.size() > 31)
        why = ReplyRefusal::WrongType;
    // Written before any return, so an INTEGER whose OID matches no entry reports None.
    if (refusal)
        *refusal = why;
    // Strings are answers the page does not show.
    if (!number)
        return std::nullopt;
    const std::optional<Entry> entry = Match(reply.oid);
    if (!entry)
        return std::nullopt;
    return applyNumber(*entry, *number);
}

std::optional<PageCell> Tervalon2Readings::applyNumber(const Entry &entry, int64_t v)
{
    // Without a settings record, the thresholds come from a default-built one.
    static const CTervalon2SettingData defaults;
    const CTervalon2SettingData &settings = m_settings ? *m_settings : defaults;
    // Entries numbered 0 give -1 here; those are the unit, output and water cases, which never
    // index with it.
    const int i = entry.number - 1;
    switch (entry.quantity) {
    case Quantity::SensorType:
        return PageCell{kTypeCells[i], sensorTypeText(v), kBlackColour};
    case Quantity::TempUnit:
        // Any other unit value keeps the previous suffix; no cell is written.
        if (v == 1)
            m_unitText = QStringLiteral(" C");
        else if (v == 2)
            m_unitText = QStringLiteral(" F");
        return std::nullopt;
    // The suffix stays empty until a unit answer has come; the unit entry is polled before the
    // four temperatures.
    case Quantity::Temperature:
        return tenthsCell(kTempCells[i], v, m_unitText, settings.m_fTempCritical[i], settings.m_fTempWarning[i],
                          settings.m_nTempMode[i]);
    case Quantity::Humidity:
        return tenthsCell(kHumCells[i], v, QStringLiteral(" %"), settings.m_fHumCritical[i],
                          settings.m_fHumWarning[i], settings.m_nHumMode[i]);
    case Quantity::Alarm1:
        return PageCell{kAlarm1Cells[i], alarmText(v), kBlackColour};
    case Quantity::Alarm2:
        return PageCell{kAlarm2Cells[i], alarmText(v), kBlackColour};
    case Quantity::Vdc:
        return tenthsCell(i == 0 ? IDC_VDC1 : IDC_VDC2, v, QString(), settings.m_fVdcCritical[i],
                          settings.m_fVdcWarning[i], settings.m_nVdcMode[i]);
    case Quantity::Relay:
        return PageCell{i == 0 ? IDC_DO1 : IDC_DO2, switchText(v), kBlackColour};
    // Example: the output answers 1, so the next plan's last request asks the water sensor; when
    // that answers 2, the plan after asks the output again. Both answers fill IDC_OUTPUT.
    case Quantity::Output9V:
        // A disabled output frees its cell for the water sensor.
        if (v == 1)
            m_askWater = true;
        return PageCell{IDC_OUTPUT, switchText(v), kBlackColour};
    case Quantity::Water:
        if (v == 2)
            m_askWater = false;
        return PageCell{IDC_OUTPUT, alarmText(v), kBlackColour};
    }
    return std::nullopt;
}
