#pragma once
// One SNMPv3 exchange with a device's port 161 through net-snmp's
// single-session calls. The network wait runs without engineLock(); each
// call into net-snmp holds it.
#include "platform/snmplib/V3Credentials.h"

#include <memory>
#include <string>

namespace snmplib {

struct PduDeleter
{
    void operator()(netsnmp_pdu *pdu) const { snmp_free_pdu(pdu); }
};
using PduPtr = std::unique_ptr<netsnmp_pdu, PduDeleter>;

struct V3Reply
{
    // Null when nothing usable came back; error then says why (a net-snmp
    // SNMPERR_ code: a USM report authenticated as the request is,
    // SNMPERR_TIMEOUT, ...). No unauthenticated report ends an authenticated
    // request, so a wrong password or an unknown user ends as a time-out.
    // SNMPERR_NOT_IN_TIME_WINDOW also when the engine's authenticated answer
    // counts behind the boots and time learnt of it, until RestartBootCounter.
    PduPtr response;
    int error = SNMPERR_SUCCESS;
};

// Sends the request (owned) with the user's credentials to the device's
// address (dotted IPv4 or IPv6 text), port 161, and waits for the answer:
// 1 s, one retry, for the engine discovery and the request each.
V3Reply v3Exchange(const V3Credentials &user, const std::string &address, netsnmp_pdu *request);

} // namespace snmplib
