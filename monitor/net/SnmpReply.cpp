/*
 * Decodes a reply varbind's value: Number picks signed or unsigned decoding by BER tag, and Text
 * gives a bounded prefix of an octet string.
 */
#include "monitor/net/SnmpReply.h"

#include "monitor/net/SnmpResponse.h"

#include <limits>

namespace {

// Counter32, Gauge32 and TimeTicks are unsigned whatever their first bit.
std::optional<int64_t> readUnsigned(const QByteArray &content)
{
    qsizetype from = 0;
    // Leading zero bytes are skipped but the last byte is kept: 00 FF FF FF FF starts at index 1
    // and reads 4294967295.
    while (from < content.size() - 1 && content[from] == 0)
        ++from;
    if (content.isEmpty() || content.size() - from > 8)
        return std::nullopt;
    uint64_t v = 0;
    for (qsizetype k = from; k < content.size(); ++k)
        v = (v << 8) | uint8_t(content[k]);
    // Eight significant bytes with the top bit set pass int64_t's maximum and give none.
    if (v > uint64_t(std::numeric_limits<int64_t>::max()))
        return std::nullopt;
    return int64_t(v);
}

} // namespace

std::optional<int64_t> CInfoSnmp::Number() const
{
    switch (tag) {
    case SNMP_TAG_INTEGER:
        return ReadSnmpSigned(value);
    case SNMP_TAG_COUNTER32:
    case SNMP_TAG_GAUGE32:
    case SNMP_TAG_TIMETICKS:
        return readUnsigned(value);
    default:
        return std::nullopt;
    }
}

QByteArray CInfoSnmp::Text(int limit) const
{
    // Any tag other than OCTET STRING, or a limit of 0 or less, gives an empty text.
    if (tag != SNMP_TAG_OCTET_STRING || limit <= 0)
        return {};
    return value.left(limit);
}
