#pragma once
// What the SNMP support library's peer tests stand on: a private network
// namespace, a simulated device (net-snmp's snmpd with SNMPv3 users and a
// trap receiver table served by pass_persist) and a sink on 127.0.0.1:23130
// in the console's place.
#include <sys/types.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace peer {

// Enters a new network namespace with lo up; on failure says why.
bool enterNetNamespace(std::string &why);

// Runs a program and waits for it; its exit code, -1 when it did not run.
int run(const std::vector<std::string> &argv);
// Starts a program without waiting, its output into a file; its pid.
pid_t spawn(const std::vector<std::string> &argv, const std::string &output = "/dev/null");
int waitFor(pid_t pid);

// A new private folder under /tmp; throws when none can be made.
std::string makeTempDir();

// The users every simulated device knows.
struct DeviceUser
{
    const char *name, *auth, *authPassword, *priv, *privPassword;
};
extern const DeviceUser kMd5Des;  // authPriv, HMAC-MD5 + DES
extern const DeviceUser kShaAes;  // authPriv, HMAC-SHA + AES-128
extern const DeviceUser kShaAuth; // authNoPriv, HMAC-SHA

// snmpd on address:161 with the default-class trap receiver table; rows are
// "row addrtype address type severity" lines of trap_table.py.
class SimulatedDevice
{
public:
    SimulatedDevice(std::string address, const std::vector<std::string> &rows);
    ~SimulatedDevice();
    bool ready() const { return m_ready; }
    // One value read with snmpget over SNMPv2c ("public"), -Oqv form.
    std::string get(const std::string &oid) const;

private:
    std::string m_address;
    std::string m_dir;
    pid_t m_pid = -1;
    bool m_ready = false;
};

// Receives on 127.0.0.1:23130 with a large buffer until destroyed.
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

// The kernel's drop counter of the UDP socket bound to this local port.
uint64_t udpDrops(uint16_t port);

// The trap text of a forwarded datagram (from byte 20 up to its NUL) and
// its sender (bytes 12 to 15) as dotted text.
std::string forwardedText(const std::vector<uint8_t> &datagram);
std::string forwardedSender(const std::vector<uint8_t> &datagram);

} // namespace peer
