#pragma once
// What each simulated device kind serves, written from the grids' request
// tables: the OIDs a grid asks for its default columns, with values whose
// cell texts the tests work out by hand.
#include "tests/harness/SimulatedDevice.h"

#include <string>

namespace kindtables {

inline std::string io2400(const std::string &suffix)
{
    return ".1.3.6.1.4.1.2468.1.3.4.1." + suffix;
}

inline std::string ats(const std::string &suffix)
{
    return ".1.3.6.1.4.1.37662.1.2.2.1.1." + suffix;
}

// Orba: input and output voltage line 1 (indexed arc 1), and the UPS-MIB
// objects asked as they stand. Battery charge is not served.
inline harness::OidTable Orba()
{
    return {{".1.3.6.1.4.1.37662.1.2.1.1.3.3.1.3.1", "integer", "2301"},
            {".1.3.6.1.4.1.37662.1.2.1.1.4.4.1.2.1", "integer", "2205"},
            {".1.3.6.1.2.1.33.1.4.4.1.5", "integer", "45"},
            {".1.3.6.1.2.1.33.1.2.7", "integer", "-5"},
            {".1.3.6.1.2.1.33.1.3.3.1.2", "integer", "500"}};
}

inline harness::OidTable Tervalon()
{
    const std::string s = ".1.3.6.1.4.1.2468.1.3.1.1.3.2.1.";
    return {{s + "3.1", "integer", "206"}, {s + "3.2", "integer", "-15"}, {s + "5.1", "integer", "455"},
            {s + "5.2", "integer", "600"}, {s + "7.1", "integer", "3"},   {s + "8.1", "integer", "4"},
            {s + "7.2", "integer", "2"},   {s + "8.2", "string", "x"}};
}

// Tervalon IO 2400, one row: each request appends the cycle's counter, which
// runs through the columns DI1..DI8, DO1..DO4, AI1..AI4, Temp, Hum in the
// order of their OIDs.
inline harness::OidTable TervalonIo2400()
{
    harness::OidTable table;
    int k = 0;
    const auto add = [&](const std::string &suffix, const std::string &type, const std::string &value) {
        table.push_back({io2400(suffix) + "." + std::to_string(++k), type, value});
    };
    for (int n = 1; n <= 8; ++n) {
        const std::string i = std::to_string(n);
        add("3.1.1." + i + ".0", "integer", n == 1 ? "2" : n == 2 ? "3" : "1"); // DI1 Open, DI2 Close, others Disable
        add("4.1.2." + i + ".0", "integer", n == 1 ? "2" : "1");                // normal states
    }
    for (int n = 1; n <= 4; ++n) {
        const std::string i = std::to_string(n);
        add("4.2.2." + i + ".0", "integer", n == 1 ? "1" : "2"); // DO1 ON, others OFF
        add("4.2.3." + i + ".0", "integer", "2");
    }
    for (int n = 1; n <= 4; ++n) {
        const std::string i = std::to_string(n);
        add("3.3.1." + i + ".0", "integer", std::to_string(1000 + n * 234)); // AI1 12.34
        add("4.3.2." + i + ".0", "integer", n == 1 ? "1" : "0");             // AI1 volts, others mA
        add("4.3.3." + std::to_string(2 * n - 1) + ".0", "integer", "0");
        add("4.3.3." + std::to_string(2 * n) + ".0", "integer", "5000");
    }
    add("3.4.1.0", "integer", "215");
    add("3.4.2.0", "integer", "455");
    return table;
}

inline harness::OidTable Ats()
{
    return {{ats("2.3.0"), "integer", "230"}, {ats("2.4.0"), "integer", "501"}, {ats("2.6.0"), "integer", "228"},
            {ats("2.7.0"), "integer", "499"}, {ats("3.2.0"), "integer", "229"}, {ats("3.3.0"), "integer", "500"},
            {ats("3.4.0"), "integer", "3"},   {ats("3.5.0"), "integer", "45"},  {ats("5.1.0"), "integer", "-3"},
            {ats("2.2.0"), "integer", "2"},   {ats("2.5.0"), "integer", "1"}};
}

constexpr const char *kFennState = "Voltage1=12.5,Current1=0.8-Temp=24.5(degC)Hum=40.0,alarm1=0,alarm2=1-";

} // namespace kindtables
