#pragma once
// Cutting a log line into its values, and its date and time into their
// parts, the way the devices write them: "dd/mm/yyyy" and "hh:mm:ss".
#include <QByteArray>
#include <optional>
#include <tuple>

// Walks a line value by value; a value beyond the end of the line is empty.
class FieldCursor
{
public:
    FieldCursor(const QByteArray &line, char separator = ',') : m_line(line), m_separator(separator) {}

    QByteArray next();
    // Everything after the values taken so far, later separators included.
    QByteArray rest() const { return m_pos < m_line.size() ? m_line.mid(m_pos) : QByteArray(); }

private:
    QByteArray m_line;
    char m_separator;
    qsizetype m_pos = 0;
};

// The whole number of a part from its leading digits after optional blanks
// and a sign; 0 without digits.
int leadingInt(const QByteArray &part);

struct LogStamp
{
    QByteArray day, month, year, hour, minute, second;

    bool isEpochDay() const { return year == "1970" && month == "01" && day == "01"; }
    // The moment as (year, month, day, hour, minute, second); none when a
    // part is out of range or before 1970, which no device clock gives.
    std::optional<std::tuple<int, int, int, int, int, int>> moment() const;
};

// The date and time of a row: its values 1 and 2.
LogStamp stampOf(const QByteArray &line);
