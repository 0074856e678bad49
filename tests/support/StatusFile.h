#pragma once
// The status file "sysinfo" that a UPS adapter serves by TFTP, as the
// tests' simulated devices serve it.
#include <string>

namespace statusfile {

inline std::string sysinfo(const std::string &address, const std::string &firmware = "v2.13")
{
    return "+ID : 21010217\r\n+FW : " + firmware + "\r\n+MAC Address: 00:11:22:33:44:55\r\n+IP Address: " + address
           + "\r\n";
}

} // namespace statusfile
