/*
 * Builds SNMP trap datagrams byte by byte for the decoder tests. tlv wraps content in a tag and a
 * length, and integer, octets and oid make the values. varbind pairs a name with a value, and
 * v2cTrap and v1Trap nest these into a whole message with version, community and PDU. Each helper
 * returns a new byte vector, so cat can join the pieces and a test can change single bytes before
 * decoding.
 */
#pragma once
// A small BER encoder of our own for trap datagrams, so the tests feed the
// library bytes that net-snmp did not make.
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

namespace trapbytes {

using Bytes = std::vector<uint8_t>;

inline Bytes tlv(uint8_t tag, const Bytes &content)
{
    Bytes out{tag};
    const size_t n = content.size();
    // Lengths under 128 take one byte. Longer ones take 0x81 or 0x82 followed by one or two length
    // bytes, so 300 becomes 82 01 2C.
    if (n < 0x80) {
        out.push_back(static_cast<uint8_t>(n));
    } else if (n < 0x100) {
        out.insert(out.end(), {0x81, static_cast<uint8_t>(n)});
    } else {
        out.insert(out.end(), {0x82, static_cast<uint8_t>(n >> 8), static_cast<uint8_t>(n)});
    }
    out.insert(out.end(), content.begin(), content.end());
    return out;
}

inline Bytes cat(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const Bytes &p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

inline Bytes integer(int64_t value, uint8_t tag = 0x02)
{
    Bytes content;
    // A leading byte is skipped while it only repeats the sign of the byte after it, which gives
    // the shortest two's-complement form. So 4242 gives 10 92, -5 gives FB, and 0xFFFFFFFF gives
    // 00 FF FF FF FF, which keeps the value positive.
    for (int shift = 56; shift > 0; shift -= 8) {
        const int64_t rest = value >> shift;
        const bool signBit = (value >> (shift - 1)) & 1;
        if (!content.empty() || !((rest == 0 && !signBit) || (rest == -1 && signBit)))
            content.push_back(static_cast<uint8_t>(value >> shift));
    }
    content.push_back(static_cast<uint8_t>(value));
    return tlv(tag, content);
}

inline Bytes octets(const std::string &text, uint8_t tag = 0x04)
{
    return tlv(tag, Bytes(text.begin(), text.end()));
}

inline Bytes oid(const std::string &dotted)
{
    std::vector<uint32_t> arcs;
    std::istringstream in(dotted);
    std::string arc;
    while (std::getline(in, arc, '.'))
        arcs.push_back(static_cast<uint32_t>(std::stoul(arc)));
    // Needs at least two arcs. The first two share one byte, 40 times the first plus the second,
    // so 1.3 gives 43. Each later arc is written in base 128, most significant group first, with
    // the high bit set on every byte but the last; 37662 gives 82 A6 1E.
    Bytes content{static_cast<uint8_t>(arcs[0] * 40 + arcs[1])};
    for (size_t i = 2; i < arcs.size(); ++i) {
        Bytes base128;
        uint32_t v = arcs[i];
        do {
            base128.insert(base128.begin(), static_cast<uint8_t>((v & 0x7F) | (base128.empty() ? 0 : 0x80)));
            v >>= 7;
        } while (v);
        content.insert(content.end(), base128.begin(), base128.end());
    }
    return tlv(0x06, content);
}

inline Bytes varbind(const std::string &name, const Bytes &value)
{
    return tlv(0x30, cat({oid(name), value}));
}

inline Bytes v2cTrap(const std::string &community, const std::string &trapOid,
                     const std::vector<Bytes> &varbinds, uint8_t pduTag = 0xA7)
{
    // Every v2c trap begins with sysUpTime as TimeTicks 4242 and then snmpTrapOID. After them come
    // request id 7 and zeros for error status and error index. pduTag lets a test build a non-trap
    // PDU of the same shape.
    Bytes list = cat({varbind("1.3.6.1.2.1.1.3.0", integer(4242, 0x43)),
                      varbind("1.3.6.1.6.3.1.1.4.1.0", oid(trapOid))});
    for (const Bytes &v : varbinds)
        list.insert(list.end(), v.begin(), v.end());
    const Bytes pdu = tlv(pduTag, cat({integer(7), integer(0), integer(0), tlv(0x30, list)}));
    // Version value 1 marks SNMPv2c; v1Trap uses 0.
    return tlv(0x30, cat({integer(1), octets(community), pdu}));
}

inline Bytes v1Trap(const std::string &community, const std::string &enterprise, int generic,
                    int specific, const std::vector<Bytes> &varbinds)
{
    Bytes list;
    for (const Bytes &v : varbinds)
        list.insert(list.end(), v.begin(), v.end());
    const Bytes pdu = tlv(0xA4, cat({oid(enterprise), tlv(0x40, {10, 0, 0, 9}), integer(generic),
                                     integer(specific), integer(100, 0x43), tlv(0x30, list)}));
    return tlv(0x30, cat({integer(0), octets(community), pdu}));
}

} // namespace trapbytes
