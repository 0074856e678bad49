#pragma once
// A device's trap receiver table as the simulated device serves it: rows of
// receivers other than this computer, so the poller finds itself missing, or
// with row 1 changed, so it finds itself listed.
#include "tests/harness/SimulatedDevice.h"

#include <string>

namespace receivertable {

inline const std::string kColumns = ".1.3.6.1.4.1.37662.1.2.1.1.10.25.1.";

inline harness::OidTable otherReceivers()
{
    harness::OidTable table;
    for (int row = 1; row <= 8; ++row) {
        table.push_back({kColumns + "2." + std::to_string(row), "string", "10.0.0." + std::to_string(row)});
        table.push_back({kColumns + "4." + std::to_string(row), "integer", "2"});
        table.push_back({kColumns + "5." + std::to_string(row), "integer", "1"});
    }
    return table;
}

// The rows above, but row 1 holds `first` with type 2 (empty: free).
inline harness::OidTable withRowOne(const std::string &first)
{
    harness::OidTable table = otherReceivers();
    table[0].value = first;
    return table;
}

} // namespace receivertable
