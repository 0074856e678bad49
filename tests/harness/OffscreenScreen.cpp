/*
 * Reruns one test of this same program in a child whose Qt offscreen platform reads a single
 * screen of the given size from a JSON file, and marks that child through kOnScreenOfSize.
 */
#include "tests/harness/OffscreenScreen.h"

#include "tests/harness/TempDir.h"

namespace harness {

CommandResult runTestOnScreen(const std::string &test, int width, int height)
{
    // The folder, and so the config file, stays until runCommand has waited for the child to end.
    TempDir dir;
    const std::string config = dir.write(
        "screen.json", R"({"screens": [{"name": "screen", "x": 0, "y": 0, "width": )" + std::to_string(width)
                           + R"(, "height": )" + std::to_string(height)
                           + R"(, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
    RunOptions options;
    options.timeout = std::chrono::minutes(2);
    options.env = {"QT_QPA_PLATFORM=offscreen:configfile=" + config, std::string(kOnScreenOfSize) + "=1"};
    return runCommand({"/proc/self/exe", "--gtest_filter=" + test}, options);
}

} // namespace harness
