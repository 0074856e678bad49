/*
 * Builds the forward datagram: zeroed prefix, sender at byte 12, and the text with its NUL from
 * byte 20.
 */
#include "platform/snmplib/ForwardDatagram.h"

#include <cstring>

namespace snmplib {

bool buildForwardDatagram(in_addr sender, std::string_view text, ForwardDatagram &out)
{
    // Example: 298 bytes of text make 20+298+1 = 319 and fit; 299 do not. A NUL inside would end
    // the text early.
    if (text.empty() || text.find('\0') != std::string_view::npos
        || kForwardTextOffset + text.size() + 1 > kForwardWindow)
        return false;
    std::memset(out.bytes, 0, kForwardTextOffset);
    std::memcpy(out.bytes + kForwardAddressOffset, &sender.s_addr, 4);
    std::memcpy(out.bytes + kForwardTextOffset, text.data(), text.size());
    out.bytes[kForwardTextOffset + text.size()] = 0;
    out.size = kForwardTextOffset + text.size() + 1;
    return true;
}

} // namespace snmplib
