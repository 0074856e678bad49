#pragma once
// The IPv4 trap listener: owns UDP 0.0.0.0:162, decodes each trap and
// forwards its text to the console's receiver on 127.0.0.1:23130.
#include <netinet/in.h>

#include <cstdint>
#include <mutex>
#include <optional>
#include <thread>

namespace snmplib {

constexpr uint16_t kTrapPort = 162;

// The local address and port the listener forwards from while it runs: the
// console's receiver takes forwarded traps from this source only, as any
// local user can send to 127.0.0.1:23130.
std::optional<sockaddr_in> trapForwardSource();

class TrapListener
{
public:
    static TrapListener &instance();
    ~TrapListener();

    // True when listening (also when it already was).
    bool start();
    // Ends the thread promptly and frees the port.
    void stop();

private:
    void run();
    void closeSockets();

    std::mutex m_control;
    std::thread m_thread;
    int m_socket = -1;
    int m_forward = -1;
    int m_wake = -1;
};

} // namespace snmplib
