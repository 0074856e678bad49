#pragma once
// snmptrap's command for the UPS-MIB trap of an alarm added: "on battery",
// which the console rates Warning.
#include <string>
#include <vector>

namespace upsalarm {

inline std::vector<std::string> onBatteryTrap(const std::string &from)
{
    return {"snmptrap", "-m", "", "-M", "", "-v", "2c", "-c", "public", "--clientaddr=" + from, "127.0.0.1", "",
            "1.3.6.1.2.1.33.2.0.3", "1.3.6.1.2.1.33.1.6.2.1.1.7", "i", "7", "1.3.6.1.2.1.33.1.6.2.1.2.7", "o",
            "1.3.6.1.2.1.33.1.6.3.2"};
}

} // namespace upsalarm
