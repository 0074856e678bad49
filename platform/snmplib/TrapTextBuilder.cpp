#include "platform/snmplib/TrapTextBuilder.h"

namespace snmplib {

void TrapTextBuilder::addText(std::string_view bytes)
{
    std::string &out = field();
    for (const char c : bytes.substr(0, bytes.find('\0')))
        out += c == '^' || c == '\r' || c == '\n' ? ' ' : c;
}

} // namespace snmplib
