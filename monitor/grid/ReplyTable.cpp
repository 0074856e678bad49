/*
 * Turns answers from devices into grid cell texts. GridReplyValue reduces an SNMP reply to an
 * optional 32-bit reading; the Match functions then find the column types by checking the reply
 * OID against the PollPlan bodies as a prefix, the first match winning, and format the value. An
 * IO 2400 reply may instead carry a per-point setting, which ApplyIo2400Setting writes into the
 * CDeviceData row. A Fenn reply arrives as a TFTP state and fills a fixed set of cells.
 */
#include "monitor/grid/ReplyTable.h"

#include "monitor/grid/CFormat.h"
#include "monitor/grid/ItemData.h"
#include "monitor/grid/PollPlan.h"
#include "platform/core/Trace.h"

#include <limits>

namespace {

bool startsWith(const QByteArray &oid, const QByteArray &stored)
{
    // An empty stored body never matches; otherwise every reply OID would match it.
    return !stored.isEmpty() && oid.startsWith(stored);
}

// A device gives -1 where it has no value, so a cell that shows a number
// shows no reading for it; any other negative number is a reading.
bool holdsReading(GridValue value)
{
    return value && *value != -1;
}

QString wholeText(GridValue value)
{
    return holdsReading(value) ? QString::number(*value) : kNoReadingText.toString();
}

// A state: the text of its number, "-1" for any other or none.
QString stateText(GridValue value, std::initializer_list<std::pair<int32_t, const char *>> names)
{
    // The optional is compared as it stands, so no value matches no name.
    for (const auto &[number, name] : names) {
        if (value == number)
            return QString::fromLatin1(name);
    }
    return QStringLiteral("-1");
}

} // namespace

GridValue GridReplyValue(const CInfoSnmp &reply)
{
    // Only INTEGER goes on to Number(); the four empty-answer tags give none quietly, and any
    // other tag is logged first.
    switch (reply.tag) {
    case SNMP_TAG_INTEGER:
        break;
    case SNMP_TAG_NULL:
    case SNMP_TAG_NO_SUCH_OBJECT:
    case SNMP_TAG_NO_SUCH_INSTANCE:
    case SNMP_TAG_END_OF_MIB_VIEW:
        return GridValue(std::nullopt);
    default:
        qCDebug(platform::lcMonitor) << "reply from" << reply.address << "holds no INTEGER, tag" << Qt::hex << reply.tag;
        return GridValue(std::nullopt);
    }
    const std::optional<int64_t> number = reply.Number();
    // A number outside int32 range is dropped rather than truncated: 4294967295 gives none, not a
    // wrapped value.
    if (!number || *number < std::numeric_limits<int32_t>::min() || *number > std::numeric_limits<int32_t>::max()) {
        qCDebug(platform::lcMonitor) << "reply from" << reply.address << "holds a number the grid cannot show";
        return GridValue(std::nullopt);
    }
    return GridValue(int32_t(*number));
}

QString ScaledText(GridValue value, int divisor)
{
    if (!holdsReading(value))
        return kNoReadingText.toString();
    // Example: 2305 with divisor 10 gives "230.5", and 1234 with divisor 100 gives "12.3".
    return CFormat("%0.1f", double(*value) / divisor);
}

std::optional<ReplyCell> MatchUpsReply(const QByteArray &oid, GridValue value)
{
    const UpsOids &ups = TheUpsOids();

    if (oid.isEmpty())
        return std::nullopt;
    // The instance arc the indexed GET appended.
    const int index = uint8_t(oid.back());
    // Arc 1 fills the single-phase type and phase one together, arcs 2 and 3 fill phases two and
    // three, and any other arc fills all four; for inputVoltage, arc 2 gives {33}.
    const auto lines = [index](int single, int first) -> QList<int> {
        switch (index) {
        case 1: return {single, first};
        case 2: return {first + 1};
        case 3: return {first + 2};
        default: return {single, first, first + 1, first + 2};
        }
    };
    // Sensors and alarms have two instances; any other arc makes the whole match fail at once,
    // without trying the later entries.
    const auto pair = [index](int first, int second) -> std::optional<QList<int>> {
        if (index == 1)
            return QList<int> {first};
        if (index == 2)
            return QList<int> {second};
        return std::nullopt;
    };

    // The first body that is a prefix of the reply OID decides the cell.
    if (startsWith(oid, ups.inputVoltage))
        return ReplyCell {lines(31, 32), ScaledText(value, 10)};
    if (startsWith(oid, ups.outputVoltage))
        return ReplyCell {lines(35, 36), ScaledText(value, 10)};
    if (startsWith(oid, ups.outputLoad))
        return ReplyCell {{39}, wholeText(value)};
    if (startsWith(oid, ups.batteryCharge))
        return ReplyCell {{40}, wholeText(value)};
    if (startsWith(oid, ups.batteryTemperature))
        return ReplyCell {{41}, wholeText(value)};
    if (startsWith(oid, ups.inputFrequency))
        return ReplyCell {{42}, ScaledText(value, 10)};
    struct Sensor
    {
        const QByteArray &oid;
        int first, second;
        bool whole;
    };
    // whole marks the alarm states, shown unscaled; temperature and humidity are tenths. Example:
    // alarmB with arc 2 fills type 203.
    const Sensor sensors[] = {{ups.sensorTemperature, 51, 52, false},
                              {ups.sensorHumidity, 61, 62, false},
                              {ups.alarmA, 200, 202, true},
                              {ups.alarmB, 201, 203, true}};
    for (const Sensor &sensor : sensors) {
        if (!startsWith(oid, sensor.oid))
            continue;
        const auto types = pair(sensor.first, sensor.second);
        if (!types)
            return std::nullopt;
        return ReplyCell {*types, sensor.whole ? wholeText(value) : ScaledText(value, 10)};
    }
    return std::nullopt;
}

std::optional<ReplyCell> MatchAtsReply(const QByteArray &oid, GridValue value)
{
    for (int type = 303; type <= 313; ++type) {
        // AtsColumnOid has a value for every type from 303 to 313, so the dereference holds for
        // each type looped.
        if (!startsWith(oid, *AtsColumnOid(type)))
            continue;
        switch (type) {
        case 304: case 306: case 308:
            // These three are tenths and 310 is a whole number; the default below uses divisor 1,
            // so 42 reads "42.0".
            return ReplyCell {{type}, ScaledText(value, 10)};
        case 310:
            return ReplyCell {{type}, wholeText(value)};
        case 312: case 313:
            // Only 1 and 2 name a state; the painter shows any other as not
            // available, and no value at all as the other cells show it.
            if (!holdsReading(value))
                return ReplyCell {{type}, kNoReadingText.toString()};
            return ReplyCell {{type}, stateText(value, {{1, "fail"}, {2, "ok"}})};
        default:
            return ReplyCell {{type}, ScaledText(value, 1)};
        }
    }
    return std::nullopt;
}

std::optional<Io2400Reply> MatchIo2400Reply(const QByteArray &oid, GridValue value)
{
    struct Entry
    {
        QByteArray oid;
        Io2400Reply::Target target;
        int point;
        int type;
    };
    // Built on the first call and kept; Cell entries carry a column type, while setting entries
    // carry type 0 and a 0-based point.
    static const QList<Entry> kEntries = [] {
        QList<Entry> entries;
        for (int n = 1; n <= 8; ++n)
            entries.append({Io2400Oid(QStringLiteral("3.1.1.%1.0").arg(n)), Io2400Reply::Cell, n - 1, 250 + n});
        for (int n = 1; n <= 4; ++n)
            entries.append({Io2400Oid(QStringLiteral("4.2.2.%1.0").arg(n)), Io2400Reply::Cell, n - 1, 258 + n});
        for (int n = 1; n <= 4; ++n)
            entries.append({Io2400Oid(QStringLiteral("3.3.1.%1.0").arg(n)), Io2400Reply::Cell, n - 1, 262 + n});
        entries.append({Io2400Oid(QStringLiteral("3.4.1.0")), Io2400Reply::Cell, 0, 267});
        entries.append({Io2400Oid(QStringLiteral("3.4.2.0")), Io2400Reply::Cell, 0, 268});
        for (int n = 1; n <= 4; ++n) {
            entries.append({Io2400Oid(QStringLiteral("4.3.3.%1.0").arg(2 * n - 1)), Io2400Reply::AiLower, n - 1, 0});
            entries.append({Io2400Oid(QStringLiteral("4.3.3.%1.0").arg(2 * n)), Io2400Reply::AiUpper, n - 1, 0});
        }
        for (int n = 1; n <= 8; ++n)
            entries.append({Io2400Oid(QStringLiteral("4.1.2.%1.0").arg(n)), Io2400Reply::DiSetting, n - 1, 0});
        for (int n = 1; n <= 4; ++n)
            entries.append({Io2400Oid(QStringLiteral("4.3.2.%1.0").arg(n)), Io2400Reply::AiSwitch, n - 1, 0});
        for (int n = 1; n <= 4; ++n)
            entries.append({Io2400Oid(QStringLiteral("4.2.3.%1.0").arg(n)), Io2400Reply::DoSetting, n - 1, 0});
        return entries;
    }();

    // The first prefix match wins; the value travels with every reply so a setting can be applied
    // from it.
    for (const Entry &entry : kEntries) {
        if (!startsWith(oid, entry.oid))
            continue;
        Io2400Reply reply;
        reply.target = entry.target;
        reply.point = entry.point;
        reply.value = value;
        if (entry.target == Io2400Reply::Cell) {
            QString text;
            // Type ranges pick the text: 251 to 258 as Disable, Open or Close, 259 to 262 as ON or
            // OFF, 263 to 266 in hundredths, 267 and 268 in tenths; an unnamed state shows "-1".
            if (entry.type <= 258)
                text = stateText(value, {{1, "Disable"}, {2, "Open"}, {3, "Close"}});
            else if (entry.type <= 262)
                text = stateText(value, {{1, "ON"}, {2, "OFF"}});
            else if (entry.type <= 266)
                text = ScaledText(value, 100);
            else
                text = ScaledText(value, 10);
            reply.cell = ReplyCell {{entry.type}, text};
        }
        return reply;
    }
    return std::nullopt;
}

void ApplyIo2400Setting(const Io2400Reply &reply, CDeviceData &device)
{
    // Maps points 0 to 7 onto the eight DI fields; the DO and AI settings live in arrays indexed
    // by point.
    int32_t *const di[8] = {&device.m_iDI1Setting, &device.m_iDI2Setting, &device.m_iDI3Setting,
                            &device.m_iDI4Setting, &device.m_iDI5Setting, &device.m_iDI6Setting,
                            &device.m_iDI7Setting, &device.m_iDI8Setting};
    if (!reply.value)
        return;
    const int32_t value = *reply.value;
    // 0 and 1 both store 1, and other values are stored as given: 0 gives 1, 1 gives 1, 3 gives 3.
    const int32_t setting = value == 0 || value == 1 ? 1 : value;
    switch (reply.target) {
    case Io2400Reply::Cell:
        break;
    case Io2400Reply::DiSetting:
        *di[reply.point] = setting;
        break;
    case Io2400Reply::DoSetting:
        device.m_iDOSetting[reply.point] = setting;
        break;
    case Io2400Reply::AiSwitch:
        // Only 1 switches on; any other value stores 0.
        device.m_iAISwitch[reply.point] = value == 1 ? 1 : 0;
        break;
    case Io2400Reply::AiLower:
        // The limits are stored as the raw integer, not scaled like the cell texts.
        device.m_fAILower[reply.point] = float(value);
        break;
    case Io2400Reply::AiUpper:
        device.m_fAIUpper[reply.point] = float(value);
        break;
    }
}

QList<FennCell> FennReplyCells(const CInfoTFTP &reply)
{
    // Written in this order: voltage, current, temperature, humidity, then the two alarms, a set
    // alarm flag showing "Alarm".
    return {
        {107, CFormat("%0.1fV", double(reply.voltage))},
        {108, CFormat("%0.2fmA", double(reply.current))},
        {105, CFormat(reply.notCelsius ? "%0.1fF" : "%0.1fC", double(reply.temperature))},
        {106, CFormat("%0.1f%%", double(reply.humidity))},
        {109, reply.alarm1 ? QStringLiteral("Alarm") : QStringLiteral("Normal")},
        {110, reply.alarm2 ? QStringLiteral("Alarm") : QStringLiteral("Normal")},
    };
}
