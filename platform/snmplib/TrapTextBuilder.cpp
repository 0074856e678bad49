/*
 * Appends a device's 8-bit text as one field, cut at its first NUL, with each "^", CR and LF
 * turned into a space.
 */
#include "platform/snmplib/TrapTextBuilder.h"

namespace snmplib {

void TrapTextBuilder::addText(std::string_view bytes)
{
    std::string &out = field();
    const size_t start = out.size();
    out += bytes.substr(0, bytes.find('\0'));
    for (size_t k = start; k < out.size(); ++k)
        if (out[k] == '^' || out[k] == '\r' || out[k] == '\n')
            out[k] = ' ';
}

} // namespace snmplib
