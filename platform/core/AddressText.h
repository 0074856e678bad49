#pragma once
// Reading an IPv6 address text as the Windows string-to-address conversion
// does, for comparing the addresses of devices.
#include <QString>
#include <array>
#include <cstdint>

namespace platform {

using Ipv6Bytes = std::array<uint8_t, 16>;

// Accepts "addr", "addr%scope", "[addr]", "[addr]:port" and
// "[addr%scope]:port" in any letter case; the scope (an interface number or
// name) and the port are checked but not kept. False for anything else,
// IPv4 texts included.
bool parseIPv6Address(const QString &text, Ipv6Bytes *bytes);

} // namespace platform
