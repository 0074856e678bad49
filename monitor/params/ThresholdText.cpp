/*
 * Judges threshold edit text by two input rules and reads its leading number in the C locale.
 * ClampedText uses LeadingNumber to decide whether a value over the maximum must be replaced.
 */
#include "monitor/params/ThresholdText.h"

#include <charconv>

namespace {

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

} // namespace

bool IsThresholdNumber(const QString &text)
{
    if (text.isEmpty())
        return true;
    for (const QChar c : text) {
        if (!isDigit(c) && c != u'.')
            return false;
    }
    const qsizetype point = text.indexOf(u'.');
    // The point may only be second to last: "198.5" has size 5 and its point at 3 = 5 - 2, so it
    // passes; "12." has its point at 2 but needs 1, so it fails.
    if (point >= 0 && point != text.size() - 2)
        return false;
    // This catches "1..", whose first point sits at 1 = 3 - 2 but which holds two points.
    return text.count(u'.') < 2;
}

bool IsDigitsAndPoint(const QString &text)
{
    int points = 0;
    for (const QChar c : text) {
        if (c == u'.') {
            if (++points > 1)
                return false;
        } else if (!isDigit(c)) {
            return false;
        }
    }
    return true;
}

double LeadingNumber(const QString &text)
{
    // The C locale's reading whatever the program's locale: a ',' never
    // counts as a decimal point.
    const QByteArray bytes = text.trimmed().toLatin1();
    const char *begin = bytes.constData();
    const char *end = begin + bytes.size();
    bool negative = false;
    // The sign is stripped here and put back at the end, so "+7" reads 7 and "-7" reads -7.
    if (begin != end && (*begin == '+' || *begin == '-')) {
        negative = *begin == '-';
        ++begin;
    }
    double value = 0.0;
    // Reading stops at the first character that does not fit, so "12.5x" gives 12.5.
    const auto result = std::from_chars(begin, end, value, std::chars_format::general);
    if (result.ec != std::errc() && result.ec != std::errc::result_out_of_range)
        return 0.0;
    return negative ? -value : value;
}

std::optional<QString> ClampedText(const QString &text, double maximum, int decimals)
{
    // With maximum 999.0 and 1 decimal, "1200" gives "999.0"; "abc" reads 0.0 and stays.
    if (LeadingNumber(text) > maximum)
        return QString::number(maximum, 'f', decimals);
    return std::nullopt;
}
