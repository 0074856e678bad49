/*
 * Writes short-form BER elements and collects an OID's arcs into a list through ForEachBerOidArc,
 * so both readers decode arcs alike.
 */
#include "engine/Ber.h"

bool AppendBerElement(QByteArray &out, uint8_t tag, const QByteArray &content)
{
    // Content of 128 bytes or more is refused before anything is appended, so `out` is left
    // unchanged.
    if (content.size() > BER_SHORT_FORM_LIMIT)
        return false;
    out.append(char(tag));
    out.append(char(content.size()));
    out.append(content);
    return true;
}

std::optional<std::vector<uint64_t>> ReadBerOid(const QByteArray &content)
{
    std::vector<uint64_t> arcs;
    if (!ForEachBerOidArc(reinterpret_cast<const uint8_t *>(content.constData()), size_t(content.size()),
                          [&](uint64_t arc) { arcs.push_back(arc); }))
        return std::nullopt;
    return arcs;
}
