#pragma once
// The IPv4 trap listener: owns UDP 0.0.0.0:162, decodes each trap and
// forwards its text to the console's receiver on the forwarding channel
// (ForwardChannel.h).
#include "platform/snmplib/PortLosses.h"

#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>

namespace snmplib {

constexpr uint16_t kTrapPort = 162;

class TrapListener
{
public:
    static TrapListener &instance();
    ~TrapListener();

    // True when listening (also when it already was). Takes the port's
    // socket when the program holds one bound at its start.
    bool start();
    // Ends the thread promptly and frees the port.
    void stop();

    // Called on the listener's thread with the number of traps the system
    // dropped at the port while the listener fell behind: once a storm is
    // over, at most once a minute (PortLosses.h), and for the losses not yet
    // said when it stops.
    void setLossReport(std::function<void(uint64_t lost)> report);

private:
    void run();
    void closeSockets();
    std::function<void(uint64_t)> lossReport();

    std::mutex m_reportLock;
    std::function<void(uint64_t)> m_lossReport;
    std::mutex m_control;
    std::thread m_thread;
    int m_socket = -1;
    int m_wake = -1;
};

} // namespace snmplib
