/*
 * Reads the wait scale from VELMORA_WAIT_SCALE once; unset, non-numeric, zero or negative values
 * all give 1.
 */
#include "tests/harness/TimeScale.h"

#include <cstdlib>
#include <string>

namespace harness {

int timeScale()
{
    static const int scale = [] {
        const char *given = std::getenv("VELMORA_WAIT_SCALE");
        const int value = given ? std::atoi(given) : 1;
        return value >= 1 ? value : 1;
    }();
    return scale;
}

} // namespace harness
