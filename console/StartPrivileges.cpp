#include "console/StartPrivileges.h"

#include "platform/core/Capabilities.h"
#include "platform/core/HeldPorts.h"

#include <netinet/in.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>

namespace {

constexpr uint16_t kTrapPort = 162;
// How long a console that is closing may take to give its trap port up.
constexpr auto kClosingConsoleWait = std::chrono::seconds(2);
constexpr auto kClosingConsolePoll = std::chrono::milliseconds(20);

} // namespace

bool HoldTrapPortsThenDropCapabilities(const CloseRequestMemory &closeRequest)
{
    // A console that the uninstaller has just asked to close holds the IPv4
    // port until its trap thread stops; later this process could not bind it.
    const auto deadline = std::chrono::steady_clock::now() + kClosingConsoleWait;
    while (!platform::HoldUdpPort(AF_INET, kTrapPort) && errno == EADDRINUSE && CloseRequestPending(closeRequest)
           && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(kClosingConsolePoll);
    platform::HoldUdpPort(AF_INET6, kTrapPort);
    // The superuser's capabilities are its own, not a grant to the program.
    if (getuid() == 0 && geteuid() == 0)
        return true;
    return platform::DropCapabilities();
}
