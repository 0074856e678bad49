#pragma once
// Temperatures that a device logs in Fahrenheit are kept in Celsius.
#include <QByteArray>
#include <QString>

// The leading decimal number of `text` (blanks, sign, digits, a fraction, an
// exponent); 0 when there is none. Independent of any locale.
double leadingNumber(const QByteArray &text);

// (F - 32) / 1.8 in single precision, with exactly one decimal: "77" gives
// "25.0", "20" gives "-6.7", "" gives "-17.8". Independent of any locale.
QString FahrenheitTextToCelsius(const QString &fahrenheit);
QByteArray fahrenheitToCelsiusText(const QByteArray &fahrenheit);
