#include "platform/snmplib/TrapText.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>

namespace snmplib {

namespace {

const oid kSysUpTime[] = {1, 3, 6, 1, 2, 1, 1, 3, 0};
const oid kSnmpTrapOid[] = {1, 3, 6, 1, 6, 3, 1, 1, 4, 1, 0};
const oid kSnmpTraps[] = {1, 3, 6, 1, 6, 3, 1, 1, 5};
constexpr long kEnterpriseSpecific = 6;

void appendNumber(std::string &text, const char *format, auto value)
{
    char digits[24];
    std::snprintf(digits, sizeof digits, format, value);
    text += digits;
}

void appendOid(std::string &text, const oid *name, size_t length)
{
    for (size_t i = 0; i < length; ++i) {
        if (i)
            text += '.';
        appendNumber(text, "%lu", static_cast<unsigned long>(name[i]));
    }
}

bool sameOid(const netsnmp_variable_list *v, const oid *name, size_t length)
{
    return snmp_oid_compare(v->name, v->name_length, name, length) == 0;
}

void appendValue(std::string &text, const netsnmp_variable_list &v)
{
    switch (v.type) {
    case ASN_INTEGER:
        appendNumber(text, "%ld", *v.val.integer);
        break;
    case ASN_COUNTER:
    case ASN_GAUGE:
    case ASN_TIMETICKS:
        appendNumber(text, "%lu", static_cast<unsigned long>(*v.val.integer) & 0xFFFFFFFFul);
        break;
    case ASN_COUNTER64:
        appendNumber(text, "%" PRIu64,
                     (static_cast<uint64_t>(v.val.counter64->high) << 32) | v.val.counter64->low);
        break;
    case ASN_OCTET_STR: {
        // The console reads 8-bit text ended by NUL.
        const char *bytes = reinterpret_cast<const char *>(v.val.string);
        text.append(bytes, strnlen(bytes, v.val_len));
        break;
    }
    case ASN_OBJECT_ID:
        appendOid(text, v.val.objid, v.val_len / sizeof(oid));
        break;
    case ASN_IPADDRESS:
        if (v.val_len == 4) {
            const u_char *a = v.val.string;
            char dotted[16];
            std::snprintf(dotted, sizeof dotted, "%u.%u.%u.%u", a[0], a[1], a[2], a[3]);
            text += dotted;
        }
        break;
    default: // NULL, exceptions, Opaque: no text
        break;
    }
}

void appendValues(std::string &text, const netsnmp_variable_list *v)
{
    for (; v; v = v->next_variable) {
        text += '^';
        appendValue(text, *v);
    }
}

} // namespace

std::string trapText(const netsnmp_pdu &pdu)
{
    std::string text;
    if (pdu.command == SNMP_MSG_TRAP) {
        if (pdu.trap_type == kEnterpriseSpecific) {
            if (!pdu.enterprise || pdu.enterprise_length == 0)
                return {};
            appendOid(text, pdu.enterprise, pdu.enterprise_length);
            text += ".0.";
            appendNumber(text, "%ld", pdu.specific_type);
        } else if (pdu.trap_type >= 0 && pdu.trap_type < kEnterpriseSpecific) {
            appendOid(text, kSnmpTraps, std::size(kSnmpTraps));
            appendNumber(text, ".%ld", pdu.trap_type + 1);
        } else {
            return {};
        }
        appendValues(text, pdu.variables);
        return text;
    }
    if (pdu.command != SNMP_MSG_TRAP2)
        return {};
    const netsnmp_variable_list *upTime = pdu.variables;
    const netsnmp_variable_list *trapOid = upTime ? upTime->next_variable : nullptr;
    if (!trapOid || !sameOid(upTime, kSysUpTime, std::size(kSysUpTime))
        || !sameOid(trapOid, kSnmpTrapOid, std::size(kSnmpTrapOid))
        || trapOid->type != ASN_OBJECT_ID || trapOid->val_len < sizeof(oid))
        return {};
    appendOid(text, trapOid->val.objid, trapOid->val_len / sizeof(oid));
    appendValues(text, trapOid->next_variable);
    return text;
}

} // namespace snmplib
