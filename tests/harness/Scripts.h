#pragma once
// Where the helper scripts and Debian's own Python live. Debian's python3
// is named by path: a python3 found earlier on PATH may not see the
// packaged modules (aiosmtpd).
#include <string>

namespace harness {

inline constexpr const char *kPython = "/usr/bin/python3";

std::string scriptPath(const std::string &name);

} // namespace harness
