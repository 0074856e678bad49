#include "engine/SnmpMessage.h"

#include "engine/Ber.h"
#include "platform/core/AnsiCodePage.h"

namespace {

bool readInteger(BerReader &reader, int64_t &value)
{
    BerElement element;
    return reader.next(BER_INTEGER, element) && ReadBerSigned(element, value);
}

bool readVarbinds(const BerElement &list, std::vector<SnmpVarbind> &out)
{
    BerReader items(list);
    while (!items.atEnd()) {
        BerElement item, name, value;
        if (!items.next(BER_SEQUENCE, item))
            return false;
        BerReader fields(item);
        if (!fields.next(BER_OID, name) || !fields.next(value) || !fields.atEnd())
            return false;
        out.push_back({name.bytes(), value.tag, value.bytes()});
    }
    return true;
}

QString textUpToNul(const QByteArray &bytes)
{
    const QByteArray text = bytes.left(bytes.indexOf('\0') < 0 ? bytes.size() : bytes.indexOf('\0'));
    // Every ANSI code page is ASCII below 0x80: plain text skips the converter.
    for (const char c : text)
        if (uint8_t(c) >= 0x80)
            return platform::fromAnsi(text);
    return QString::fromLatin1(text);
}

} // namespace

std::optional<SnmpMessage> ParseSnmpMessage(const uint8_t *data, size_t size)
{
    BerReader datagram(data, size);
    BerElement whole, community, pdu;
    if (!datagram.next(BER_SEQUENCE, whole))
        return std::nullopt;
    SnmpMessage message;
    BerReader top(whole);
    if (!readInteger(top, message.version) || !top.next(BER_OCTET_STRING, community) || !top.next(pdu)
        || !top.atEnd() || (pdu.tag & 0xE0) != 0xA0)
        return std::nullopt;
    message.community = community.bytes();
    message.pduTag = pdu.tag;
    BerReader fields(pdu);
    if (pdu.tag == SNMP_PDU_TRAP_V1) {
        BerElement enterprise, agent, stamp;
        if (!fields.next(BER_OID, enterprise) || !fields.next(BER_IPADDRESS, agent) || agent.length != 4
            || !readInteger(fields, message.genericTrap) || !readInteger(fields, message.specificTrap)
            || !fields.next(BER_TIMETICKS, stamp))
            return std::nullopt;
        message.enterprise = enterprise.bytes();
        message.agentAddress = agent.bytes();
    } else if (!readInteger(fields, message.requestId) || !readInteger(fields, message.errorStatus)
               || !readInteger(fields, message.errorIndex)) {
        return std::nullopt;
    }
    BerElement list;
    if (!fields.next(BER_SEQUENCE, list) || !readVarbinds(list, message.varbinds) || !fields.atEnd())
        return std::nullopt;
    message.varbindListLength = list.length;
    return message;
}

bool IsSnmpNoValue(uint8_t tag)
{
    return tag == BER_NULL || tag == SNMP_NO_SUCH_OBJECT || tag == SNMP_NO_SUCH_INSTANCE
           || tag == SNMP_END_OF_MIB_VIEW;
}

QString SnmpValueText(const SnmpVarbind &value)
{
    return IsSnmpNoValue(value.valueTag) ? QString() : textUpToNul(value.value);
}

QString SnmpReplyText(const SnmpMessage &reply)
{
    if (reply.errorStatus != 0 || reply.varbinds.empty())
        return {};
    return SnmpValueText(reply.varbinds[0]);
}

bool IsSnmpSuccessReply(const SnmpMessage &reply)
{
    if (reply.pduTag != SNMP_PDU_RESPONSE || reply.errorStatus != 0)
        return false;
    for (const SnmpVarbind &v : reply.varbinds)
        if (v.valueTag == SNMP_NO_SUCH_OBJECT || v.valueTag == SNMP_NO_SUCH_INSTANCE
            || v.valueTag == SNMP_END_OF_MIB_VIEW)
            return false;
    return true;
}
