#include "engine/Ber.h"

bool AppendBerElement(QByteArray &out, uint8_t tag, const QByteArray &content)
{
    if (content.size() > BER_SHORT_FORM_LIMIT)
        return false;
    out.append(char(tag));
    out.append(char(content.size()));
    out.append(content);
    return true;
}

bool ReadBerSigned(const BerElement &element, int64_t &value)
{
    if (element.length == 0 || element.length > 8)
        return false;
    uint64_t bits = (element.content[0] & 0x80) ? ~uint64_t(0) : 0;
    for (size_t k = 0; k < element.length; ++k)
        bits = (bits << 8) | element.content[k];
    value = int64_t(bits);
    return true;
}

std::optional<std::vector<uint64_t>> ReadBerOid(const QByteArray &content)
{
    std::vector<uint64_t> arcs;
    uint64_t arc = 0;
    int septets = 0;
    for (const char c : content) {
        const uint8_t byte = uint8_t(c);
        if (++septets > 9)
            return std::nullopt;
        arc = (arc << 7) | (byte & 0x7F);
        if (byte & 0x80)
            continue;
        if (arcs.empty()) {
            const uint64_t first = arc < 80 ? arc / 40 : 2;
            arcs.push_back(first);
            arcs.push_back(arc - first * 40);
        } else {
            arcs.push_back(arc);
        }
        arc = 0;
        septets = 0;
    }
    if (septets != 0)
        return std::nullopt;
    return arcs;
}
