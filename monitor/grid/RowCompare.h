#pragma once
// How the grid orders two rows by one column: as texts, as IPv4 addresses
// or as numbers. Negative, 0 or positive.
#include <QString>

// `compareKind` 1 text, 2 number; `colType` the column's type.
int CompareCells(int compareKind, int colType, const QString &a, const QString &b);

// The page a row's "Browse" button opens: "http://" and the address, an
// IPv6 one in brackets; none for a text that is not an IP address literal,
// so the shell never gets anything else.
QString DeviceWebPage(const QString &address);
