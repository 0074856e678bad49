#pragma once
// The datagram that carries one IPv4 trap to the console's receiver on the
// forwarding channel (ForwardChannel.h). The receiver reads it into 320 zeroed bytes and takes at
// most 319, so the whole datagram must fit in 319 bytes:
//   0-11   zero
//   12-15  the sender's IPv4 address, network byte order
//   16-19  zero
//   20-    the trap text, 8-bit, ended by NUL
#include <netinet/in.h>

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace snmplib {

constexpr size_t kForwardWindow = 319;
constexpr size_t kForwardAddressOffset = 12;
constexpr size_t kForwardTextOffset = 20;

struct ForwardDatagram
{
    uint8_t bytes[kForwardWindow];
    size_t size;
};

// False when the text does not fit the window (or is empty): such a trap
// is dropped rather than cut.
bool buildForwardDatagram(in_addr sender, std::string_view text, ForwardDatagram &out);

} // namespace snmplib
