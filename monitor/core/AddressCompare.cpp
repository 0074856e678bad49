/*
 * Compares address texts first as exact text. Only when either text has a colon after its first
 * character does it fall back to comparing the parsed 16 IPv6 bytes.
 */
#include "monitor/core/AddressCompare.h"

#include "platform/core/AddressText.h"

BOOL IsSameIP(QString a, QString b)
{
    if (a == b)
        return TRUE;
    if (a.indexOf(u':') > 0 || b.indexOf(u':') > 0)
        return IsSameIPv6Address(a, b);
    return FALSE;
}

BOOL IsSameIPv6Address(QString a, QString b)
{
    platform::Ipv6Bytes first {};
    platform::Ipv6Bytes second {};
    if (!platform::parseIPv6Address(a, &first) || !platform::parseIPv6Address(b, &second))
        return FALSE;
    return first == second ? TRUE : FALSE;
}
