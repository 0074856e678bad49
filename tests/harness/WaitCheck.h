#pragma once
// Checks that a call waited out a time-out. A loaded machine can only add to
// a wait, so the lower bound is exact and the upper one only catches a hang.
#include <gtest/gtest.h>

#include <cstdint>

namespace harness {

inline void expectWaited(int64_t elapsedMs, int64_t timeoutMs)
{
    EXPECT_GE(elapsedMs, timeoutMs - 20);
    EXPECT_LT(elapsedMs, timeoutMs + 3000);
}

} // namespace harness
