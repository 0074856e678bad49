#include "platform/snmplib/TrapTextBuilder.h"

namespace snmplib {

void TrapTextBuilder::addText(std::string_view bytes)
{
    field() += bytes.substr(0, bytes.find('\0'));
}

} // namespace snmplib
