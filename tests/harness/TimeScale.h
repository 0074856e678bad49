#pragma once
// The waits' deadlines are set for a machine running the plain build. Under
// the sanitizers the programs run several times slower, so the sanitized
// suite stretches every deadline by VELMORA_WAIT_SCALE (a whole number;
// 1 when unset). A deadline bounds only a wait whose effect never comes.
#include <chrono>

namespace harness {

int timeScale();

inline std::chrono::milliseconds stretched(std::chrono::milliseconds deadline)
{
    return deadline * timeScale();
}

// For the toolkit's waits, which take whole milliseconds.
inline int stretchedMs(int deadline)
{
    return int(stretched(std::chrono::milliseconds(deadline)).count());
}

} // namespace harness
