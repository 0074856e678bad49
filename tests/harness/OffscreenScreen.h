#pragma once
// A test run again on an offscreen screen of another size than the
// offscreen platform's own (800x600), as a person's laptop has.
#include "tests/harness/Process.h"

#include <string>

namespace harness {

// Set in the process runTestOnScreen starts: a test there that finds
// another screen size knows the size was not taken.
inline constexpr const char *kOnScreenOfSize = "VELMORA_ON_SCREEN_OF_SIZE";

// Runs the test `test` (its full gtest name) of this program again, alone,
// in a process of its own whose offscreen screen is `width` by `height`
// pixels at 96 dpi; waits up to two minutes for it.
CommandResult runTestOnScreen(const std::string &test, int width, int height);

} // namespace harness
