#pragma once
// Address texts as an operator types them into the device entry and as the
// devices' status texts claim them.
#include <QString>

// Strips the leading zeros of every octet of a dotted IPv4 text
// ("001.002.010.000" gives "1.2.10.0"). Any other text (IPv6 among them) is
// left as it is: a zero there is significant.
void StripAddressLeadingZeros(QString &address);

// True for an IPv6 link-local prefix "fe" in either case: such an address
// needs an interface and cannot be polled as a device address.
bool IsLinkLocalPrefix(const QString &address);

// True when `text` is a numeric address of the map's family: dotted IPv4 on
// an IPv4 map, IPv6 (without a scope) on an IPv6 map.
bool IsAddressLiteralOf(const QString &text, bool ipv4Map);
