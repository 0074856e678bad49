/*
 * Splits device log lines into values, and a row's date and time into their parts, then turns
 * those parts into range-checked numbers. stampOf cuts the row at commas and takes values 1 and 2
 * in that order. It cuts the first at "/" and the second at ":" with nested cursors, and moment()
 * parses each part with leadingInt.
 */
#include "devlogs/LogRowFields.h"

QByteArray FieldCursor::next()
{
    if (m_pos >= m_line.size()) {
        // Moving past the end keeps every later next() empty and makes rest() empty.
        m_pos = m_line.size() + 1;
        return {};
    }
    const qsizetype end = m_line.indexOf(m_separator, m_pos);
    const qsizetype stop = end < 0 ? m_line.size() : end;
    QByteArray value = m_line.mid(m_pos, stop - m_pos);
    // With no separator left, the position goes past the end, so the next call returns empty
    // instead of the line's tail again.
    m_pos = end < 0 ? m_line.size() + 1 : end + 1;
    return value;
}

int leadingInt(const QByteArray &part)
{
    qsizetype i = 0;
    while (i < part.size() && (part[i] == ' ' || part[i] == '\t'))
        ++i;
    bool negative = false;
    if (i < part.size() && (part[i] == '+' || part[i] == '-'))
        negative = part[i++] == '-';
    long long value = 0;
    for (; i < part.size() && part[i] >= '0' && part[i] <= '9'; ++i)
        if (value < 100000000)
            value = value * 10 + (part[i] - '0');
    return int(negative ? -value : value);
}

std::optional<std::tuple<int, int, int, int, int, int>> LogStamp::moment() const
{
    const int y = leadingInt(year), mo = leadingInt(month), d = leadingInt(day);
    const int h = leadingInt(hour), mi = leadingInt(minute), s = leadingInt(second);
    // Each part is checked on its own, so any parse failure becomes 0 and is rejected for year,
    // month and day; an empty hour, minute or second, however, reads as 0 and passes.
    if (y < 1970 || y > 3000 || mo < 1 || mo > 12 || d < 1 || d > 31 || h < 0 || h > 23 || mi < 0 || mi > 59
        || s < 0 || s > 59)
        return std::nullopt;
    return std::make_tuple(y, mo, d, h, mi, s);
}

LogStamp stampOf(const QByteArray &line)
{
    FieldCursor values(line);
    FieldCursor date(values.next(), '/');
    FieldCursor time(values.next(), ':');
    LogStamp stamp;
    stamp.day = date.next();
    stamp.month = date.next();
    stamp.year = date.next();
    stamp.hour = time.next();
    stamp.minute = time.next();
    stamp.second = time.next();
    return stamp;
}
