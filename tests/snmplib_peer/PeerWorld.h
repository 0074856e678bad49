#pragma once
// What the SNMP support library's peer tests add to the shared harness: the
// device users, an snmpd that keeps its own request counters, a sink on the
// library's forwarding channel in the console's place, and the kernel's drop
// counters.
#include "tests/harness/Process.h"
#include "tests/harness/SimulatedDevice.h"
#include "tests/harness/TempDir.h"

#include <sys/types.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace peer {

// The users every device of these tests knows.
extern const harness::UsmUser kMd5Des;  // authPriv, HMAC-MD5 + DES
extern const harness::UsmUser kShaAes;  // authPriv, HMAC-SHA + AES-128
extern const harness::UsmUser kShaAuth; // authNoPriv, HMAC-SHA
std::vector<harness::UsmUser> deviceUsers();

// Starts a program without waiting for it (output dropped); its pid.
pid_t spawn(const std::vector<std::string> &argv);
// Its exit code, -1 when it did not end normally.
int waitFor(pid_t pid);
// spawn and waitFor.
int run(const std::vector<std::string> &argv);

// snmpd with its own MIB modules (no table), so that its request and USM
// counters show what reached it.
class CountingAgent
{
public:
    explicit CountingAgent(const std::string &address);
    // A counter read over SNMPv2c; -1 when it cannot be read.
    long counter(const std::string &oid) const;

private:
    std::string m_address;
    harness::TempDir m_dir;
    std::unique_ptr<harness::Process> m_snmpd;
};

// Receives on the forwarding channel until destroyed; what an earlier test
// left in it is dropped first.
class TrapSink
{
public:
    TrapSink();
    ~TrapSink();
    bool ok() const { return m_socket >= 0; }
    // Waits until `count` datagrams came or `limit` passed; how many came.
    size_t waitFor(size_t count, std::chrono::milliseconds limit);
    std::vector<std::vector<uint8_t>> datagrams();
    size_t count();

private:
    int m_socket = -1;
    std::atomic<bool> m_stop{false};
    std::mutex m_lock;
    std::vector<std::vector<uint8_t>> m_datagrams;
    std::thread m_reader;
};

// A UDP socket bound to `address`:`port`, for a test to stand in as a
// device; -1 when the address cannot be had.
int boundUdpSocket(const std::string &address, uint16_t port);

// The kernel's drop counter of the UDP socket bound to this local port.
uint64_t udpDrops(uint16_t port);

// The trap text of a forwarded datagram (from byte 20 up to its NUL) and
// its sender (bytes 12 to 15) as dotted text.
std::string forwardedText(const std::vector<uint8_t> &datagram);
std::string forwardedSender(const std::vector<uint8_t> &datagram);

} // namespace peer
