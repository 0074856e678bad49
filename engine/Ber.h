#pragma once
// BER as the console's SNMP messages use it: a writer of short-form elements
// and a reader of elements with short or long lengths that never looks past
// the range it is given.
#include <QByteArray>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

// BER tags the console meets.
constexpr uint8_t BER_INTEGER = 0x02;
constexpr uint8_t BER_OCTET_STRING = 0x04;
constexpr uint8_t BER_NULL = 0x05;
constexpr uint8_t BER_OID = 0x06;
constexpr uint8_t BER_SEQUENCE = 0x30;
constexpr uint8_t BER_IPADDRESS = 0x40;
constexpr uint8_t BER_TIMETICKS = 0x43;

// The longest content a short-form length can give.
constexpr int BER_SHORT_FORM_LIMIT = 127;

// Appends tag, short-form length and content; false when the content needs a
// long-form length, which the console never sends.
bool AppendBerElement(QByteArray &out, uint8_t tag, const QByteArray &content);

struct BerElement
{
    uint8_t tag = 0;
    const uint8_t *content = nullptr;
    size_t length = 0;

    QByteArray bytes() const { return QByteArray(reinterpret_cast<const char *>(content), qsizetype(length)); }
};

// Reads consecutive elements of one range; never looks past its end.
class BerReader
{
public:
    BerReader(const uint8_t *data, size_t size) : m_p(data), m_end(data + size) {}
    explicit BerReader(const BerElement &outer) : BerReader(outer.content, outer.length) {}

    bool atEnd() const { return m_p == m_end; }

    bool next(BerElement &out)
    {
        if (m_end - m_p < 2 || (m_p[0] & 0x1F) == 0x1F)
            return false;
        out.tag = m_p[0];
        size_t length = m_p[1];
        const uint8_t *content = m_p + 2;
        if (length & 0x80) {
            const size_t count = length & 0x7F;
            if (count == 0 || count > 4 || size_t(m_end - content) < count)
                return false;
            length = 0;
            for (size_t k = 0; k < count; ++k)
                length = (length << 8) | content[k];
            content += count;
        }
        if (size_t(m_end - content) < length)
            return false;
        out.content = content;
        out.length = length;
        m_p = content + length;
        return true;
    }

    bool next(uint8_t tag, BerElement &out) { return next(out) && out.tag == tag; }

private:
    const uint8_t *m_p;
    const uint8_t *m_end;
};

// The two's-complement value of an element's 1 to 8 content bytes. Inline:
// every message read calls it several times.
inline bool ReadBerSigned(const BerElement &element, int64_t &value)
{
    if (element.length == 0 || element.length > 8)
        return false;
    uint64_t bits = (element.content[0] & 0x80) ? ~uint64_t(0) : 0;
    for (size_t k = 0; k < element.length; ++k)
        bits = (bits << 8) | element.content[k];
    value = int64_t(bits);
    return true;
}

// The arcs of an OBJECT IDENTIFIER's content bytes; empty when the encoding
// is broken (an arc of more than nine bytes, or a cut last arc).
std::optional<std::vector<uint64_t>> ReadBerOid(const QByteArray &content);

// The arcs of the same content handed one by one to `visit`, for readers
// that look at every trap and keep no list. False where ReadBerOid gives
// nothing; arcs before the broken one have been visited then.
template<typename Visit>
bool ForEachBerOidArc(const uint8_t *content, size_t size, Visit &&visit)
{
    uint64_t arc = 0;
    int septets = 0;
    bool first = true;
    for (size_t k = 0; k < size; ++k) {
        const uint8_t byte = content[k];
        if (++septets > 9)
            return false;
        arc = (arc << 7) | (byte & 0x7F);
        if (byte & 0x80)
            continue;
        if (first) {
            // Compared, not divided: a division costs more than a trap's other arcs.
            const uint64_t top = arc < 40 ? 0 : arc < 80 ? 1 : 2;
            visit(top);
            visit(arc - top * 40);
            first = false;
        } else {
            visit(arc);
        }
        arc = 0;
        septets = 0;
    }
    return septets == 0;
}

// Whether nine continuation bytes stand in a row: an arc of ten bytes or
// more. Up to 64 bytes the continuation bits are gathered eight at a time
// into one mask: a byte-by-byte count is one long chain of dependent steps,
// and every trap's OID passes here.
inline bool HasNineBerContinuationBytes(const uint8_t *content, size_t size)
{
    if (size < 9)
        return false;
    if (size > 64) {
        int run = 0;
        for (size_t k = 0; k < size; ++k) {
            run = (run + 1) & -int(content[k] >> 7);
            if (run > 8)
                return true;
        }
        return false;
    }
    // Bit i of the result is the top bit of byte i of the eight at `p`.
    const auto topBits = [](const uint8_t *p) {
        uint64_t word;
        std::memcpy(&word, p, sizeof word);
        word = (word >> 7) & 0x0101010101010101u;
        if constexpr (std::endian::native == std::endian::big)
            word = __builtin_bswap64(word);
        return (word * 0x0102040810204080u) >> 56;
    };
    uint64_t mask = 0;
    size_t k = 0;
    for (; k + 8 <= size; k += 8)
        mask |= topBits(content + k) << k;
    // The last bytes as the eight that end the content.
    mask |= topBits(content + size - 8) << (size - 8);
    const uint64_t two = mask & (mask >> 1);
    const uint64_t four = two & (two >> 2);
    const uint64_t eight = four & (four >> 4);
    return (eight & (mask >> 8)) != 0;
}

// What the last visit of ForEachBerOidArc gives, without visiting the arcs
// before it: false where that returns false or visits nothing. For the
// trap readers, which look at a trap OID's last arc only. The arc comes
// back through `last`: an optional returned through memory stalls its
// reader on every trap.
inline bool LastBerOidArc(const uint8_t *content, size_t size, uint64_t &last)
{
    if (size == 0 || (content[size - 1] & 0x80))
        return false;
    if (HasNineBerContinuationBytes(content, size))
        return false;
    size_t first = size - 1;
    while (first > 0 && (content[first - 1] & 0x80))
        --first;
    uint64_t arc = 0;
    for (size_t k = first; k < size; ++k)
        arc = (arc << 7) | (content[k] & 0x7F);
    if (first > 0) {
        last = arc;
        return true;
    }
    // The first bytes carry two arcs.
    const uint64_t top = arc < 40 ? 0 : arc < 80 ? 1 : 2;
    last = arc - top * 40;
    return true;
}
