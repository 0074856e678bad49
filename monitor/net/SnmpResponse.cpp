/*
 * Walks nested BER readers inside the received bytes. The outer SEQUENCE must fill them exactly;
 * inside come version, community and a PDU, then request id, error status, error index and the
 * varbind list, of which only the first varbind is read.
 */
#include "monitor/net/SnmpResponse.h"

#include "engine/Ber.h"

namespace {

bool readInteger(BerReader &reader, int64_t &value)
{
    BerElement e;
    return reader.next(BER_INTEGER, e) && ReadBerSigned(e, value);
}

} // namespace

std::optional<int64_t> ReadSnmpSigned(const QByteArray &content)
{
    // Wraps the bytes as an INTEGER element so ReadBerSigned does the decoding and its length
    // checks.
    const BerElement e{BER_INTEGER, reinterpret_cast<const uint8_t *>(content.constData()), size_t(content.size())};
    int64_t value = 0;
    if (!ReadBerSigned(e, value))
        return std::nullopt;
    return value;
}

std::optional<SnmpResponse> ReadSnmpResponse(const uint8_t *data, size_t size)
{
    BerReader top(data, size);
    BerElement whole;
    if (!top.next(BER_SEQUENCE, whole) || !top.atEnd())
        return std::nullopt;

    SnmpResponse out;
    BerReader message(whole);
    BerElement community, pdu;
    if (!readInteger(message, out.version) || !message.next(BER_OCTET_STRING, community) || !message.next(pdu)
        || (pdu.tag & 0xE0) != 0xA0)
        return std::nullopt;
    out.community = community.bytes();
    out.pduTag = pdu.tag;

    BerReader fields(pdu);
    // The error index is read to reach the varbind list but not kept.
    int64_t errorIndex = 0;
    BerElement list, first, oid, value;
    if (!readInteger(fields, out.requestId) || !readInteger(fields, out.errorStatus)
        || !readInteger(fields, errorIndex) || !fields.next(BER_SEQUENCE, list))
        return std::nullopt;
    BerReader varbinds(list);
    if (!varbinds.next(BER_SEQUENCE, first))
        return std::nullopt;
    BerReader pair(first);
    // The OID must begin with 0x2B, and the pair must hold exactly an OID and one value.
    if (!pair.next(BER_OID, oid) || oid.length < 1 || oid.content[0] != 0x2B || !pair.next(value) || !pair.atEnd())
        return std::nullopt;
    // The 0x2B byte is dropped so the OID compares with the bodies the requests were built from.
    out.oid = oid.bytes().mid(1);
    out.tag = value.tag;
    out.value = value.bytes();
    return out;
}
