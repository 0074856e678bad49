#pragma once
// The device monitor's SNMPv3 GETs. The monitor asks on its user-interface
// thread, many times per device and poll, and never sees a reply; so a GET
// is queued (once while the same one is still waiting) and sent by one
// worker thread, and the reply is read and dropped.
#include "platform/snmplib/V3Credentials.h"

#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <thread>

namespace snmplib {

class MonitorGets
{
public:
    static MonitorGets &instance();
    ~MonitorGets();

    // False when the queue is full or the worker is being stopped.
    bool queue(const SnmpV3Block &block, std::string device);
    // Drops the waiting GETs and ends the worker once its current one is
    // done; the next queue() starts a new worker.
    void stop();

private:
    struct Request
    {
        SnmpV3Block block;
        std::string device;
    };
    void run();
    // The users' keys, made once per block (worker thread only).
    const V3Credentials *credentials(const SnmpV3Block &block);

    std::mutex m_lock;
    std::condition_variable m_wake;
    std::deque<Request> m_waiting;
    bool m_stopping = false;
    std::thread m_worker;
    std::map<std::string, V3Credentials> m_keys;
};

} // namespace snmplib
