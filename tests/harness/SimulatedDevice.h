#pragma once
// A simulated SNMP device: net-snmp's snmpd on one address of the test's
// namespace, serving an OID table from a file through a pass_persist script,
// with v1/v2c communities and SNMPv3 USM users. SETs change the table and are
// recorded for the test. The device can be stopped and started again (a
// device that goes away and comes back, with a higher engine boot count).
#include "tests/harness/Process.h"
#include "tests/harness/TempDir.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace harness {

// One object: numeric OID (".1.3.6.1.2.1.1.5.0"), pass_persist type
// ("integer", "string", "octet" with hex bytes "00 ff", "ipaddress",
// "objectid", "timeticks", "gauge", "counter") and value text.
struct OidValue
{
    std::string oid;
    std::string type;
    std::string value;
    bool operator==(const OidValue &) const = default;
};
using OidTable = std::vector<OidValue>;

struct UsmUser
{
    std::string name;
    std::string authProtocol = "SHA";  // "MD5", "SHA"; "" = noAuthNoPriv
    std::string authPassword;          // at least 8 characters
    std::string privProtocol = "AES";  // "DES", "AES"; "" = no privacy
    std::string privPassword;          // at least 8 characters
    bool writable = true;
};

class SimulatedDevice
{
public:
    struct Options
    {
        std::string address = "127.0.0.2";  // IPv4 or IPv6 text
        uint16_t port = 161;
        std::string readCommunity = "public";    // "" = none
        std::string writeCommunity = "private";  // "" = none; also reads
        std::vector<UsmUser> users;
        OidTable table;
        std::string engineId;  // text; default "velmora-" + address
        pid_t netnsPid = 0;    // see PeerNamespace
    };

    // Starts the device and waits until it listens.
    explicit SimulatedDevice(Options options);
    // The defaults, with this address and table.
    SimulatedDevice(const std::string &address, const OidTable &table);
    ~SimulatedDevice();

    const std::string &address() const { return options_.address; }
    void stop();
    void start();
    // Stops the device and starts it with its persistent state emptied, as
    // after a factory reset or with a new agent board: the same engine ID
    // and users, but engine boots back at 1 and engine time from 0.
    void startAfresh();
    bool running() const;
    // A device too busy to answer: requests wait for it in its socket until
    // resume, which answers them all at once.
    void pause();
    void resume();
    // snmpd's own log (stdout and stderr).
    std::string log() const;

    // The table as the device holds it now, and changes to it that the
    // device sees with its next request.
    OidTable table() const;
    void setTable(const OidTable &table);
    void set(const std::string &oid, const std::string &type, const std::string &value);
    void remove(const std::string &oid);

    // Every SET varbind the device accepted, in arrival order.
    OidTable recordedSets() const;
    void clearRecordedSets();

private:
    std::string tableFile() const;
    void writeConfig() const;
    void waitForAnswer();

    Options options_;
    TempDir dir_;
    std::unique_ptr<Process> snmpd_;
};

} // namespace harness
