/*
 * Builds a helper script's path from VELMORA_HARNESS_SCRIPTS.
 */
#include "tests/harness/Scripts.h"

namespace harness {

std::string scriptPath(const std::string &name)
{
    return std::string(VELMORA_HARNESS_SCRIPTS) + "/" + name;
}

} // namespace harness
