/*
 * Flattens a node, including the fields kept in its product, access and extras parts, into one
 * NodeDescription. The source's id, parent id, position and status are carried over unchanged.
 */
#pragma once
// A node as OrbaDocument::AddNode takes it, for adding a copy elsewhere.
#include "engine/Node.h"
#include "engine/NodeDescription.h"

inline NodeDescription DescribeNode(const Node &node)
{
    NodeDescription d;
    d.kind = node.m_cKind;
    d.name = node.m_strName;
    d.parentId = node.m_nParentId;
    d.id = node.m_nId;
    // m_product, m_access and m_extras are dereferenced without a check, so every node passed here
    // must have all three set.
    d.model = node.m_product->m_strModel;
    d.firmware = node.m_product->m_strFirmware;
    d.mac = node.m_strMac;
    d.ip = node.m_strIP;
    d.readCommunity = node.m_access->m_strReadCommunity;
    d.writeCommunity = node.m_access->m_strWriteCommunity;
    d.posX = node.m_nPosX;
    d.posY = node.m_nPosY;
    d.color = node.m_dwColor;
    d.image = node.m_extras->m_strImage;
    d.status = node.m_cStatus;
    d.v3User = node.m_access->m_strV3User;
    d.v3SecurityLevel = node.m_access->m_nV3SecurityLevel;
    d.v3AuthProtocol = node.m_access->m_nV3AuthProtocol;
    d.v3AuthPassword = node.m_access->m_strV3AuthPassword;
    d.v3PrivPassword = node.m_access->m_strV3PrivPassword;
    d.snmpVersion = node.m_access->m_nSnmpVersion;
    d.storageAddress = node.m_extras->m_dwStorageAddress;
    d.storageState = node.m_extras->m_nStorageState;
    d.interfaceIndex = node.m_extras->m_nInterfaceIndex;
    d.failCount = node.m_extras->m_nFailCount;
    return d;
}
