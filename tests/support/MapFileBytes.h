#pragma once
// Map files written by hand from the layout of the ".mapv4"/".mapv6" file,
// independent of the program's own writer: little-endian numbers and the
// framework archive's texts (FF FE FF, a length, UTF-16LE characters).
#include "engine/Node.h"

#include <QByteArray>
#include <QString>
#include <cstdint>

namespace mapbytes {

struct Bytes
{
    QByteArray b;
    Bytes &u8(uint8_t v)
    {
        b.append(char(v));
        return *this;
    }
    Bytes &u16(uint16_t v) { return u8(v & 0xFF).u8(v >> 8); }
    Bytes &u32(uint32_t v) { return u16(v & 0xFFFF).u16(v >> 16); }
    Bytes &raw(const QByteArray &bytes)
    {
        b.append(bytes);
        return *this;
    }
    Bytes &text(const QString &s)
    {
        raw(QByteArray("\xFF\xFE\xFF", 3));
        if (s.size() < 0xFF)
            u8(uint8_t(s.size()));
        else if (s.size() < 0xFFFE)
            u8(0xFF).u16(uint16_t(s.size()));
        else
            u8(0xFF).u16(0xFFFF).u32(uint32_t(s.size()));
        for (QChar c : s)
            u16(c.unicode());
        return *this;
    }
};

// The map's fields before its node records.
struct Header
{
    uint32_t color = 0xFFFFFF;
    QString image;
    uint32_t sortColumn = 0;
    uint32_t sortOrder = 0;
    uint32_t listStyle = 520;
    uint32_t count = 0;
    uint32_t ipMode = 1;
};

inline QByteArray header(const Header &h)
{
    Bytes out;
    out.u32(0x12345695).u32(h.color).text(h.image).u32(h.sortColumn).u32(h.sortOrder).u32(h.listStyle);
    out.u32(h.count).u32(h.ipMode).raw(QByteArray(64, '\0'));
    return out.b;
}

// One node record, its fields in the record's order.
inline QByteArray record(const Node &n)
{
    const SnmpAccess &a = *n.m_access;
    Bytes r;
    r.u8(n.m_cStatus).u32(uint32_t(n.m_nPosX)).u32(uint32_t(n.m_nPosY)).text(n.m_extras->m_strImage).u32(n.m_dwColor);
    r.text(a.m_strReadCommunity).text(a.m_strWriteCommunity).u8(n.m_cKind).u8(n.m_cLevel).text(n.m_strName);
    r.text(n.m_product->m_strModel).text(n.m_product->m_strFirmware).text(n.m_strMac).text(n.m_strIP);
    r.u32(n.m_nId).u32(n.m_nParentId);
    r.u32(a.m_nV3SecurityLevel).u32(a.m_nV3AuthProtocol).text(a.m_strV3AuthPassword).text(a.m_strV3PrivPassword);
    r.text(a.m_strV3User).u32(a.m_nSnmpVersion).u32(n.m_extras->m_dwStorageAddress).u32(n.m_extras->m_nStorageState);
    r.u32(n.m_extras->m_nInterfaceIndex).u32(n.m_extras->m_nFailCount);
    return r.b;
}

// A whole map of `nodes` with the default header (IPv4, icon view).
inline QByteArray map(const QList<Node> &nodes, Header h = Header())
{
    h.count = uint32_t(nodes.size());
    QByteArray bytes = header(h);
    for (const Node &n : nodes)
        bytes += record(n);
    return bytes;
}

} // namespace mapbytes
