#pragma once
// Whether two device address texts name the same device.
#include "platform/core/WinTypes.h"

#include <QString>

// Equal texts, or, when in either text a ':' stands after the first
// character, the same IPv6 address. "::1" and "::0:1" therefore differ.
BOOL IsSameIP(QString a, QString b);
// Both texts read as IPv6 addresses (a scope or port is allowed and not
// compared) and their 16 bytes are equal.
BOOL IsSameIPv6Address(QString a, QString b);
