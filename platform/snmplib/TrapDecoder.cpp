/*
 * Decodes one received trap datagram with net-snmp. First the message version is read from the
 * outer SEQUENCE. Then, under engineLock(), the whole message is parsed into a PDU and trapText
 * turns it into text. SNMPv3 messages take a separate path. That path may localise a known user
 * for an engine not seen yet and parse again. It rejects users with no required level, and
 * messages below the level their user requires.
 */
#include "platform/snmplib/TrapDecoder.h"

#include "platform/snmplib/NetSnmpLibrary.h"
#include "platform/snmplib/TrapText.h"
#include "platform/snmplib/UsmUsers.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace snmplib {

namespace {

struct PduFree
{
    void operator()(netsnmp_pdu *pdu) const { snmp_free_pdu(pdu); }
};
using Pdu = std::unique_ptr<netsnmp_pdu, PduFree>;

// Returns -1 when the datagram is not a SEQUENCE that starts with an INTEGER. Since -1 matches no
// SNMP version, decodeTrap drops such a datagram.
long messageVersion(unsigned char *datagram, size_t length)
{
    u_char type = 0;
    size_t left = length;
    u_char *p = asn_parse_sequence(datagram, &left, &type,
                                   static_cast<u_char>(ASN_SEQUENCE | ASN_CONSTRUCTOR), "message");
    long version = -1;
    if (!p || !asn_parse_int(p, &left, &type, &version, sizeof version))
        return -1;
    return version;
}

// Returns the parse status; the session reports net-snmp's reason.
int parse(netsnmp_session &session, Pdu &pdu, unsigned char *datagram, size_t length)
{
    snmp_sess_init(&session);
    session.version = SNMP_DEFAULT_VERSION;
    // snmp_parse fills a PDU the caller allocates. The reset also frees the PDU of any earlier
    // parse, through snmp_free_pdu.
    pdu.reset(static_cast<netsnmp_pdu *>(calloc(1, sizeof(netsnmp_pdu))));
    if (!pdu)
        return -1;
    return snmp_parse(nullptr, &session, pdu.get(), datagram, length);
}

std::string decodeV3(unsigned char *datagram, size_t length)
{
    UsmUsers &users = UsmUsers::instance();
    netsnmp_session session;
    Pdu pdu;
    // Parsing clears the message's signature in place; a second reading
    // needs the bytes as they came.
    const std::vector<unsigned char> received(datagram, datagram + length);
    int status = parse(session, pdu, datagram, length);
    if (status != SNMPERR_SUCCESS && session.s_snmp_errno == SNMPERR_USM_UNKNOWNSECURITYNAME && pdu
        && pdu->securityName) {
        // A known user from an engine not seen yet: localise and read again.
        const std::string name(pdu->securityName, pdu->securityNameLen);
        struct usmUser *copy = users.localize(pdu->securityEngineID, pdu->securityEngineIDLen, name);
        if (!copy)
            return {};
        // Puts back the bytes as received, since the first parse changed the buffer in place.
        std::copy(received.begin(), received.end(), datagram);
        status = parse(session, pdu, datagram, length);
        if (status != SNMPERR_SUCCESS) {
            // The localised copy is given back when the second reading also fails.
            users.discard(copy);
            return {};
        }
    }
    if (status != SNMPERR_SUCCESS || !pdu->securityName)
        return {};
    const int required = users.requiredLevel(std::string(pdu->securityName, pdu->securityNameLen));
    // A required level of 0 rejects the user. A message authenticated below the user's level is
    // dropped too: for a user needing authPriv, an authNoPriv trap gives empty text.
    if (required == 0 || pdu->securityLevel < required)
        return {};
    return trapText(*pdu);
}

} // namespace

std::string decodeTrap(unsigned char *datagram, size_t length)
{
    // The version is read before the lock is taken; only parsing and the user lookups run under
    // engineLock().
    const long version = messageVersion(datagram, length);
    std::lock_guard lock(engineLock());
    if (version == SNMP_VERSION_3)
        return decodeV3(datagram, length);
    if (version != SNMP_VERSION_1 && version != SNMP_VERSION_2c)
        return {};
    netsnmp_session session;
    Pdu pdu;
    if (parse(session, pdu, datagram, length) != SNMPERR_SUCCESS)
        return {};
    return trapText(*pdu);
}

} // namespace snmplib
