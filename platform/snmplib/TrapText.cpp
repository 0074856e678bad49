/*
 * Turns a decoded SNMPv1 or SNMPv2 trap PDU into the console's trap text. trapText picks the
 * trap's OID according to the kind of PDU and seeds a TrapTextBuilder with it. withValues then
 * appends one field per remaining variable binding through addValue, which maps each ASN type to a
 * number, a text, a dotted OID or an empty field.
 */
#include "platform/snmplib/TrapText.h"

#include "platform/snmplib/TrapTextBuilder.h"

#include <cstdio>

namespace snmplib {

namespace {

const oid kSysUpTime[] = {1, 3, 6, 1, 2, 1, 1, 3, 0};
const oid kSnmpTrapOid[] = {1, 3, 6, 1, 6, 3, 1, 1, 4, 1, 0};
const oid kSnmpTraps[] = {1, 3, 6, 1, 6, 3, 1, 1, 5};
constexpr long kEnterpriseSpecific = 6;

std::span<const oid> arcs(const oid *name, size_t length)
{
    return {name, length};
}

bool sameOid(const netsnmp_variable_list *v, const oid *name, size_t length)
{
    return snmp_oid_compare(v->name, v->name_length, name, length) == 0;
}

void addValue(TrapTextBuilder &text, const netsnmp_variable_list &v)
{
    switch (v.type) {
    case ASN_INTEGER:
        text.addNumber(*v.val.integer);
        break;
    case ASN_COUNTER:
    case ASN_GAUGE:
    case ASN_TIMETICKS:
        // These 32-bit types are kept in a long, and masking keeps only the low 32 bits, so a
        // stored -1 prints as 4294967295 instead of a negative or 64-bit number.
        text.addUnsigned(static_cast<unsigned long>(*v.val.integer) & 0xFFFFFFFFul);
        break;
    case ASN_COUNTER64:
        // Joins the two 32-bit halves: high 1 and low 5 give 4294967301.
        text.addUnsigned((static_cast<uint64_t>(v.val.counter64->high) << 32) | v.val.counter64->low);
        break;
    case ASN_OCTET_STR:
        text.addText({reinterpret_cast<const char *>(v.val.string), v.val_len});
        break;
    case ASN_OBJECT_ID:
        // val_len counts bytes, so dividing by sizeof(oid) gives the number of arcs.
        text.addOid(arcs(v.val.objid, v.val_len / sizeof(oid)));
        break;
    case ASN_IPADDRESS:
        // Only a 4-byte address prints in dotted form; any other length still takes an empty
        // field, so later values keep their positions.
        if (v.val_len == 4) {
            const u_char *a = v.val.string;
            char dotted[16];
            std::snprintf(dotted, sizeof dotted, "%u.%u.%u.%u", a[0], a[1], a[2], a[3]);
            text.addText(dotted);
        } else {
            text.addEmpty();
        }
        break;
    default: // NULL, exceptions, Opaque: no text
        text.addEmpty();
        break;
    }
}

std::string withValues(TrapTextBuilder text, const netsnmp_variable_list *v)
{
    for (; v; v = v->next_variable)
        addValue(text, *v);
    return text.text();
}

} // namespace

std::string trapText(const netsnmp_pdu &pdu)
{
    if (pdu.command == SNMP_MSG_TRAP) {
        if (pdu.trap_type == kEnterpriseSpecific) {
            if (!pdu.enterprise || pdu.enterprise_length == 0)
                return {};
            // Example: enterprise 1.3.6.1.4.1.9 with specific type 3 gives 1.3.6.1.4.1.9.0.3,
            // followed by the values.
            return withValues(TrapTextBuilder(dottedOid(arcs(pdu.enterprise, pdu.enterprise_length)) + ".0."
                                              + std::to_string(pdu.specific_type)),
                              pdu.variables);
        }
        // Generic types 0 to 5 map to snmpTraps arcs 1 to 6, so trap_type 2 gives
        // 1.3.6.1.6.3.1.1.5.3; any other type yields empty text.
        if (pdu.trap_type >= 0 && pdu.trap_type < kEnterpriseSpecific)
            return withValues(TrapTextBuilder(dottedOid(arcs(kSnmpTraps, std::size(kSnmpTraps))) + '.'
                                              + std::to_string(pdu.trap_type + 1)),
                              pdu.variables);
        return {};
    }
    if (pdu.command != SNMP_MSG_TRAP2)
        return {};
    const netsnmp_variable_list *upTime = pdu.variables;
    const netsnmp_variable_list *trapOid = upTime ? upTime->next_variable : nullptr;
    // An SNMPv2 trap must begin with sysUpTime.0 and then snmpTrapOID.0, and that binding must
    // hold an OID of at least one arc; otherwise the text is empty.
    if (!trapOid || !sameOid(upTime, kSysUpTime, std::size(kSysUpTime))
        || !sameOid(trapOid, kSnmpTrapOid, std::size(kSnmpTrapOid))
        || trapOid->type != ASN_OBJECT_ID || trapOid->val_len < sizeof(oid))
        return {};
    // Values start after snmpTrapOID.0, so neither of the two leading bindings becomes a field.
    return withValues(TrapTextBuilder(dottedOid(arcs(trapOid->val.objid, trapOid->val_len / sizeof(oid)))),
                      trapOid->next_variable);
}

} // namespace snmplib
