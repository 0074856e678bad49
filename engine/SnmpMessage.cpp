/*
 * Reads SNMPv1/v2c datagrams in two passes. ReadSnmpMessage walks the BER elements in place into a
 * SnmpMessageView whose spans point into the datagram; it checks every varbind but keeps only the
 * first few. ParseSnmpMessage runs that read, then copies the view into an owning SnmpMessage by
 * walking the already checked varbind list again. The text helpers cut a value at its first NUL
 * and decode it from the ANSI code page, giving empty text for error replies and no-value tags.
 */
#include "engine/SnmpMessage.h"

#include "engine/Ber.h"
#include "platform/core/AnsiCodePage.h"

#include <cstring>

namespace {

SnmpBytes bytesOf(const BerElement &element)
{
    return {element.content, element.length};
}

QByteArray owned(SnmpBytes bytes)
{
    return QByteArray(reinterpret_cast<const char *>(bytes.data()), qsizetype(bytes.size()));
}

inline bool readInteger(BerReader &reader, int64_t &value)
{
    BerElement element;
    // Fails when the next element is not an INTEGER or when ReadBerSigned cannot read its content.
    return reader.next(BER_INTEGER, element) && ReadBerSigned(element, value);
}

// Checks every varbind of the list and keeps the first few.
bool readVarbinds(const BerElement &list, SnmpMessageView &out)
{
    // Each item must be a SEQUENCE holding exactly an OID name and one value of any tag; any other
    // shape fails the whole message. The count covers all items, so with 8 varbinds leading[0..5]
    // are filled and varbindCount becomes 8.
    BerReader items(list);
    size_t count = 0;
    while (!items.atEnd()) {
        BerElement item, name, value;
        if (!items.next(BER_SEQUENCE, item))
            return false;
        BerReader fields(item);
        if (!fields.next(BER_OID, name) || !fields.next(value) || !fields.atEnd())
            return false;
        if (count < SnmpMessageView::kLeadingVarbinds)
            out.leading[count] = {bytesOf(name), value.tag, bytesOf(value)};
        ++count;
    }
    out.varbindCount = count;
    return true;
}

QString textUpToNul(SnmpBytes bytes)
{
    const char *text = reinterpret_cast<const char *>(bytes.data());
    // memchr is skipped on empty content, so the length is 0. For content "ab", NUL, "c", the
    // length is 2 and the text is "ab".
    const void *nul = bytes.empty() ? nullptr : std::memchr(text, 0, bytes.size());
    const size_t length = nul ? size_t(static_cast<const char *>(nul) - text) : bytes.size();
    return platform::fromAnsi(text, length);
}

QString replyText(int64_t errorStatus, uint8_t tag, SnmpBytes value)
{
    // A nonzero error status gives empty text whatever the value holds.
    if (errorStatus != 0 || IsSnmpNoValue(tag))
        return {};
    return textUpToNul(value);
}

} // namespace

bool ReadSnmpMessage(const uint8_t *data, size_t size, SnmpMessageView &message)
{
    // Only the fields a message may lack are reset: a view read again
    // keeps stale leading varbinds beyond its count, which nothing reads.
    message.requestId = message.errorStatus = message.errorIndex = 0;
    message.genericTrap = message.specificTrap = 0;
    // Apart: a chained assignment reads the span back just after storing it.
    message.enterprise = {};
    message.agentAddress = {};
    BerReader datagram(data, size);
    BerElement whole, community, pdu;
    if (!datagram.next(BER_SEQUENCE, whole))
        return false;
    BerReader top(whole);
    // The top SEQUENCE must hold exactly version, community and PDU. The mask accepts any tag from
    // 0xA0 to 0xBF, so the PDU kind itself is only told apart below.
    if (!readInteger(top, message.version) || !top.next(BER_OCTET_STRING, community) || !top.next(pdu)
        || !top.atEnd() || (pdu.tag & 0xE0) != 0xA0)
        return false;
    message.community = bytesOf(community);
    message.pduTag = pdu.tag;
    BerReader fields(pdu);
    if (pdu.tag == SNMP_PDU_TRAP_V1) {
        BerElement enterprise, agent, stamp;
        // The agent address must be exactly 4 bytes. The time stamp must be present but is not
        // stored.
        if (!fields.next(BER_OID, enterprise) || !fields.next(BER_IPADDRESS, agent) || agent.length != 4
            || !readInteger(fields, message.genericTrap) || !readInteger(fields, message.specificTrap)
            || !fields.next(BER_TIMETICKS, stamp))
            return false;
        message.enterprise = bytesOf(enterprise);
        message.agentAddress = bytesOf(agent);
    } else if (!readInteger(fields, message.requestId) || !readInteger(fields, message.errorStatus)
               || !readInteger(fields, message.errorIndex)) {
        return false;
    }
    BerElement list;
    // The varbind list must be the PDU's last field, and nothing may follow it.
    if (!fields.next(BER_SEQUENCE, list) || !readVarbinds(list, message) || !fields.atEnd())
        return false;
    message.varbindList = bytesOf(list);
    return true;
}

std::optional<SnmpMessage> ParseSnmpMessage(const uint8_t *data, size_t size)
{
    SnmpMessageView view;
    if (!ReadSnmpMessage(data, size, view))
        return std::nullopt;
    SnmpMessage message;
    message.version = view.version;
    message.community = owned(view.community);
    message.pduTag = view.pduTag;
    message.requestId = view.requestId;
    message.errorStatus = view.errorStatus;
    message.errorIndex = view.errorIndex;
    // Other PDUs leave these fields at the message's defaults. The view's copies were reset to
    // zero or empty by the read.
    if (view.pduTag == SNMP_PDU_TRAP_V1) {
        message.enterprise = owned(view.enterprise);
        message.agentAddress = owned(view.agentAddress);
        message.genericTrap = view.genericTrap;
        message.specificTrap = view.specificTrap;
    }
    // The list was checked whole by the read: every item is a name and a value.
    message.varbinds.reserve(view.varbindCount);
    BerReader items(view.varbindList.data(), view.varbindList.size());
    BerElement item, name, value;
    // The return values of the inner next calls are not checked, since ReadSnmpMessage already
    // proved each item is a name and a value.
    while (items.next(item)) {
        BerReader fields(item);
        fields.next(name);
        fields.next(value);
        message.varbinds.push_back({owned(bytesOf(name)), value.tag, owned(bytesOf(value))});
    }
    message.varbindListLength = view.varbindList.size();
    return message;
}

bool IsSnmpNoValue(uint8_t tag)
{
    return tag == BER_NULL || tag == SNMP_NO_SUCH_OBJECT || tag == SNMP_NO_SUCH_INSTANCE
           || tag == SNMP_END_OF_MIB_VIEW;
}

QString SnmpValueText(const SnmpVarbind &value)
{
    if (IsSnmpNoValue(value.valueTag))
        return {};
    return textUpToNul({reinterpret_cast<const uint8_t *>(value.value.constData()), size_t(value.value.size())});
}

QString SnmpReplyText(const SnmpMessage &reply)
{
    if (reply.varbinds.empty())
        return {};
    const SnmpVarbind &first = reply.varbinds[0];
    return replyText(reply.errorStatus, first.valueTag,
                     {reinterpret_cast<const uint8_t *>(first.value.constData()), size_t(first.value.size())});
}

QString SnmpReplyText(const SnmpMessageView &reply)
{
    if (reply.varbindCount == 0)
        return {};
    // leading[0] holds a varbind whenever the count is above 0, because the read fills entries
    // before counting them.
    return replyText(reply.errorStatus, reply.leading[0].valueTag, reply.leading[0].value);
}

bool IsSnmpSuccessReply(const SnmpMessage &reply)
{
    if (reply.pduTag != SNMP_PDU_RESPONSE || reply.errorStatus != 0)
        return false;
    // Only the three SNMPv2 exceptions fail a reply. A NULL value still counts as success, unlike
    // in IsSnmpNoValue.
    for (const SnmpVarbind &v : reply.varbinds)
        if (v.valueTag == SNMP_NO_SUCH_OBJECT || v.valueTag == SNMP_NO_SUCH_INSTANCE
            || v.valueTag == SNMP_END_OF_MIB_VIEW)
            return false;
    return true;
}
