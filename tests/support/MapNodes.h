#pragma once
// Map entries for tests and benchmarks that fill a document's node list by
// hand. Header-only: the engine's Node is all it needs, so the harness
// library stays free of the engine.
#include "engine/Node.h"

namespace mapnodes {

// A group or device in the group tree; name and address keep the map's
// defaults unless given.
inline Node treeNode(uint8_t kind, uint32_t id, uint32_t parent, uint8_t level, const QString &name = Node().m_strName,
                     const QString &address = Node().m_strIP)
{
    Node n;
    n.m_cKind = kind;
    n.m_nId = id;
    n.m_nParentId = parent;
    n.m_cLevel = level;
    n.m_strName = name;
    n.m_strIP = address;
    return n;
}

// A device at the map's root as the poller watches it: an SNMP UPS adapter
// whose status file the tests' TFTP peers serve.
inline Node polledDevice(const QString &address, const QString &name, const QString &model = QStringLiteral("21010217"),
                         uint32_t version = 2)
{
    Node node;
    node.m_cKind = NodeKind::Device;
    node.m_strIP = address;
    node.m_strName = name;
    node.m_product.edit().m_strModel = model;
    node.m_product.edit().m_strFirmware = QStringLiteral("v2.13");
    node.m_access.edit().m_strReadCommunity = QStringLiteral("public");
    node.m_access.edit().m_nSnmpVersion = version;
    return node;
}

} // namespace mapnodes
