/*
 * Holds the values AddNode turns into a map node: its kind and name, where it goes in the tree,
 * the device's identity and SNMP settings, the storage fields and the display settings. The
 * colour, status and storage defaults match a new Node's.
 */
#pragma once
// What OrbaMap::AddNode makes a node from.
#include <QString>
#include <cstdint>

struct NodeDescription
{
    uint8_t kind = 0;
    QString name;
    uint32_t parentId = 0;
    uint32_t id = 0;
    QString model;
    QString firmware;
    QString mac;
    QString ip;
    QString readCommunity;
    QString writeCommunity;
    int insertAfter = 0;       // nonzero: insert right after the node `insertAfterId`
    uint32_t insertAfterId = 0;
    int32_t posX = 0;
    int32_t posY = 0;
    uint32_t color = 0xFFFFFF;
    QString image;
    uint8_t status = 0;
    QString v3User;
    uint32_t v3SecurityLevel = 0;
    uint32_t v3AuthProtocol = 0;
    QString v3AuthPassword;
    QString v3PrivPassword;
    // AddNode copies the version, the communities, MAC, IP, model, firmware and storage fields
    // only for the three device kinds, and copies the v3 fields only when the node's version ends
    // up 3.
    uint32_t snmpVersion = 1;
    uint32_t storageAddress = 0;
    uint32_t storageState = 1;
    uint32_t interfaceIndex = 0;
    uint32_t failCount = 0;
};
