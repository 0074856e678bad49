/*
 * Builds requests inside out: each varbind, then the varbind list, then the PDU with request id
 * and zero error fields, then the message SEQUENCE with version and community. A failing
 * AppendBerElement at any level makes the whole result none.
 */
#include "monitor/net/SnmpRequest.h"

#include "engine/Ber.h"

namespace {

constexpr uint8_t kGetRequest = 0xA0;
constexpr uint8_t kSetRequest = 0xA3;

std::optional<QByteArray> element(uint8_t tag, const QByteArray &content)
{
    QByteArray out;
    if (!AppendBerElement(out, tag, content))
        return std::nullopt;
    return out;
}

// The shortest two's-complement form, as BER wants it.
QByteArray integerContent(int value)
{
    QByteArray bytes;
    int64_t v = value;
    do {
        bytes.prepend(char(v & 0xFF));
        v >>= 8;
    } while (!((v == 0 && !(uint8_t(bytes[0]) & 0x80)) || (v == -1 && (uint8_t(bytes[0]) & 0x80))));
    return bytes;
}

std::optional<QByteArray> varbind(const QByteArray &oid, const QByteArray &value)
{
    // The OID's content is the body plus the leading 0x2B byte, and it must fit a one-byte length.
    if (oid.isEmpty() || oid.size() + 1 > BER_SHORT_FORM_LIMIT)
        return std::nullopt;
    QByteArray content;
    // The size check above is what keeps this append within a short-form length.
    AppendBerElement(content, 0x06, QByteArray(1, char(0x2B)) + oid);
    content.append(value);
    return element(0x30, content);
}

std::optional<QByteArray> message(int mode, const QByteArray &community, uint8_t pduTag, uint8_t requestId,
                                  const QByteArray &varbindList)
{
    if (mode != 1 && mode != 2)
        return std::nullopt;
    QByteArray pdu;
    // The request id is a two-byte INTEGER with a 0x00 first byte, so ids 128 to 255 stay
    // positive; error status and error index follow as INTEGER 0.
    pdu.append("\x02\x02\x00", 3);
    pdu.append(char(requestId));
    pdu.append("\x02\x01\x00\x02\x01\x00", 6);
    if (!AppendBerElement(pdu, 0x30, varbindList))
        return std::nullopt;
    QByteArray content;
    content.append("\x02\x01", 2);
    // Mode 1 writes version 0 and mode 2 version 1.
    content.append(char(mode == 1 ? 0 : 1));
    if (!AppendBerElement(content, 0x04, community) || !AppendBerElement(content, pduTag, pdu))
        return std::nullopt;
    return element(0x30, content);
}

} // namespace

std::optional<QByteArray> BuildSnmpGet(int mode, const QByteArray &community, const QByteArray &oid, uint8_t requestId)
{
    // A GET varbind carries NULL (05 00) as its value.
    const std::optional<QByteArray> one = varbind(oid, QByteArray("\x05\x00", 2));
    if (!one)
        return std::nullopt;
    return message(mode, community, kGetRequest, requestId, *one);
}

std::optional<QByteArray> BuildSnmpSet(int mode, const QByteArray &community,
                                       const std::array<SnmpSetVarbind, 4> &varbinds, uint8_t requestId)
{
    QByteArray list;
    for (const SnmpSetVarbind &v : varbinds) {
        const QByteArray value = integerContent(v.value);
        // Each value is an INTEGER: tag 02, one length byte and the shortest content; all four
        // varbinds must build or nothing is sent.
        const std::optional<QByteArray> one = varbind(v.oid, QByteArray(1, char(0x02)) + char(value.size()) + value);
        if (!one)
            return std::nullopt;
        list.append(*one);
    }
    return message(mode, community, kSetRequest, requestId, list);
}
