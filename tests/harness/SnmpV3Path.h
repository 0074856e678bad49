#pragma once
// A man in the middle for SNMPv3 tests: a path on `address`:161 to a real
// agent's port 161 that relays every datagram, and on the way either
// rewrites the agent's unauthenticated reports (the answers to engine
// discovery) to engine boots 0 and time 0, or answers each request that
// names a user (all but engine discovery) at once with a forged
// unauthenticated report of a given kind before it passes the request on.
#include "tests/harness/Process.h"

#include <memory>
#include <string>
#include <vector>

namespace harness {

class SnmpV3Path
{
public:
    struct Options
    {
        std::string address = "127.0.0.2";
        std::string agentAddress = "127.0.0.4";
        // Empty: rewrite the discovery answers. Else the usmStats counter
        // the forged reports name: "notInTimeWindows", "wrongDigests",
        // "unknownUserNames", "unsupportedSecLevels", "unknownEngineIDs" or
        // "decryptionErrors".
        std::string forgedReport;
        // The forged reports' message flags: 0 unauthenticated, 1 and 3
        // claim authentication (and privacy) without the key.
        int forgedFlags = 0;
        // Their authentication parameters, one report for each (none: one
        // report with an empty field).
        std::vector<std::string> forgedDigests = {};
    };

    explicit SnmpV3Path(Options options);

    // How many reports it rewrote or forged so far; fails the test when the
    // path has ended.
    int changed() const;

private:
    std::unique_ptr<Process> relay_;
};

} // namespace harness
