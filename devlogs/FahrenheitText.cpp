/*
 * Converts a Fahrenheit reading to Celsius text. leadingNumber handles blanks and sign by hand
 * before std::from_chars reads the digits. fahrenheitToCelsiusText converts the value and prints
 * it with std::to_chars, and the QString form passes Latin-1 bytes through that byte version.
 */
#include "devlogs/FahrenheitText.h"

#include <charconv>
#include <cmath>

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

} // namespace

double leadingNumber(const QByteArray &text)
{
    const char *p = text.constData();
    const char *end = p + text.size();
    while (p < end && (*p == ' ' || *p == '\t'))
        ++p;
    bool negative = false;
    if (p < end && (*p == '+' || *p == '-'))
        negative = *p++ == '-';
    // from_chars reads "C" numbers whatever the process locale says, but
    // takes no sign of its own and would read "inf" and "nan".
    if (p == end || !(isDigit(*p) || (*p == '.' && p + 1 < end && isDigit(p[1]))))
        return 0;
    double value = 0;
    const auto parsed = std::from_chars(p, end, value, std::chars_format::general);
    if (parsed.ec != std::errc() || !std::isfinite(value))
        return 0;
    return negative ? -value : value;
}

QByteArray fahrenheitToCelsiusText(const QByteArray &fahrenheit)
{
    // For example "-40" gives (-40 - 32) / 1.8 = -40.0, printed "-40.0".
    const float celsius = (float(leadingNumber(fahrenheit)) - 32.0f) / 1.8f;
    char buffer[64];
    const auto printed = std::to_chars(buffer, buffer + sizeof buffer, celsius, std::chars_format::fixed, 1);
    if (printed.ec != std::errc())
        return QByteArrayLiteral("0.0");
    return QByteArray(buffer, int(printed.ptr - buffer));
}

QString FahrenheitTextToCelsius(const QString &fahrenheit)
{
    return QString::fromLatin1(fahrenheitToCelsiusText(fahrenheit.toLatin1()));
}
