/*
 * Re-lays one device page row into the fixed column count its variant and kind use in the kept
 * file. Each layout walks the row's values in the device's order and places them in kept columns.
 * It skips columns the device's column flags mark as not sent, which leaves those columns empty,
 * and converts temperature values when the context is Fahrenheit. keptRow picks the layout. Event
 * and agent rows keep date, time and the rest of the line whole.
 */
#include "devlogs/LogRowLayout.h"

#include "devlogs/FahrenheitText.h"
#include "devlogs/LogRowFields.h"

#include <vector>

namespace {

using C = LogColumnFlags;

// Starts with `count` empty fields. Each take consumes the row's next value, so the calls must
// follow the device's value order, and a column never taken stays empty in the joined line.
class KeptFields
{
public:
    KeptFields(const QByteArray &row, int count, bool fahrenheit)
        : m_values(row), m_fields(size_t(count)), m_fahrenheit(fahrenheit) {}

    // Kept column `column` (1-based) takes the row's next value.
    void take(int column, bool converted = false)
    {
        QByteArray value = m_values.next();
        m_fields[size_t(column - 1)] = converted && m_fahrenheit ? fahrenheitToCelsiusText(value) : value;
    }
    void takeRange(int first, int last, bool converted = false)
    {
        for (int column = first; column <= last; ++column)
            take(column, converted);
    }
    // Everything left, commas included, goes into one field: an event description with commas
    // stays whole, and extra adapter values stay after humidity in column 15.
    void takeRest(int column) { m_fields[size_t(column - 1)] = m_values.rest(); }

    QByteArray joined() const
    {
        QByteArray line;
        for (size_t i = 0; i < m_fields.size(); ++i) {
            if (i)
                line += ',';
            line += m_fields[i];
        }
        return line;
    }

private:
    FieldCursor m_values;
    std::vector<QByteArray> m_fields;
    bool m_fahrenheit;
};

// With InputPhaseS and InputPhaseT off, the device's fourth value lands in column 6 and columns 4
// and 5 stay empty, so the line still has 15 fields: "d,t,R,,,R,...".
QByteArray adapterData(const QByteArray &row, const LogRowContext &c)
{
    KeptFields kept(row, 15, c.fahrenheit);
    kept.takeRange(1, 3);
    if (c.columns[C::InputPhaseS])
        kept.take(4);
    if (c.columns[C::InputPhaseT])
        kept.take(5);
    kept.take(6);
    if (c.columns[C::OutputPhaseS])
        kept.take(7);
    if (c.columns[C::OutputPhaseT])
        kept.take(8);
    kept.take(9);
    if (c.columns[C::BatteryCapacity])
        kept.take(10);
    // The UPS temperature is always present and is converted when the device reports Fahrenheit.
    kept.take(11, true);
    kept.take(12);
    if (c.columns[C::BatteryRuntime])
        kept.take(13);
    if (c.columns[C::EmdTemperature])
        kept.take(14, true);
    if (c.columns[C::EmdHumidity])
        kept.takeRest(15);
    return kept.joined();
}

QByteArray adapterExtended(const QByteArray &row, const LogRowContext &c)
{
    KeptFields kept(row, 31, c.fahrenheit);
    kept.takeRange(1, 16);
    kept.takeRange(17, 19, true);
    kept.takeRange(20, 22);
    if (c.columns[C::BatteryRuntime])
        kept.takeRange(23, 25);
    if (c.columns[C::EmdTemperature])
        kept.takeRange(26, 28, true);
    if (c.columns[C::EmdHumidity])
        kept.takeRange(29, 31);
    return kept.joined();
}

QByteArray atsData(const QByteArray &row, const LogRowContext &c)
{
    KeptFields kept(row, 12, c.fahrenheit);
    kept.takeRange(1, 10);
    kept.take(11, true);
    kept.take(12);
    return kept.joined();
}

QByteArray atsExtended(const QByteArray &row, const LogRowContext &c)
{
    KeptFields kept(row, 34, c.fahrenheit);
    kept.takeRange(1, 28);
    kept.takeRange(29, 31, true);
    kept.takeRange(32, 34);
    return kept.joined();
}

// Events and agent events ignore the column flags and the Fahrenheit setting.
QByteArray eventRow(const QByteArray &row)
{
    KeptFields kept(row, 3, false);
    kept.takeRange(1, 2);
    kept.takeRest(3);
    return kept.joined();
}

} // namespace

QByteArray keptRow(const QByteArray &row, const LogRowContext &context)
{
    switch (context.kind) {
    case LogPageKind::Data:
        return context.variant == LogVariant::Adapter ? adapterData(row, context) : atsData(row, context);
    case LogPageKind::ExtData:
        return context.variant == LogVariant::Adapter ? adapterExtended(row, context) : atsExtended(row, context);
    case LogPageKind::Event:
    case LogPageKind::Agent:
        return eventRow(row);
    }
    // Reached only for a kind outside the four enumerators.
    return {};
}
