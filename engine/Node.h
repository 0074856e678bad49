#pragma once
// One item of the map: a device or a group of the group tree. Held by value
// in the document's list; callers copy it out, change the copy and write it
// back under the document lock.
#include "engine/NodeProduct.h"
#include "engine/SnmpAccess.h"

#include <QList>
#include <QString>
#include <cstdint>

namespace platform { class CArchive; }

// Node kinds. The root of the tree is no node; lookups of its id answer 1.
namespace NodeKind {
constexpr uint8_t Root = 1;
constexpr uint8_t Device = 2;
constexpr uint8_t Group = 3;
constexpr uint8_t StorageBox = 4;
constexpr uint8_t StorageServer = 5;
}

// The two statuses the map itself cares about; the others come from events.
constexpr uint8_t kStatusNormal = 0;
constexpr uint8_t kStatusIgnore = 6;

// Marks of entries in the lists outside the map.
inline const QString kMarkAddUp = QStringLiteral("ADDUP");
inline const QString kMarkNotPaste = QStringLiteral("Not Paste");

// The members that most nodes leave at their initial values, held once for
// all nodes that have the same: the working mark of the lists outside the
// map, a group's background image and a storage device's address, state,
// interface and unanswered queries.
class NodeExtras : public QSharedData
{
public:
    QString m_strMark = QStringLiteral("?");
    QString m_strImage;
    uint32_t m_dwStorageAddress = 0;
    uint32_t m_nStorageState = 1;
    uint32_t m_nInterfaceIndex = 0;
    uint32_t m_nFailCount = 0;

    friend bool operator==(const NodeExtras &a, const NodeExtras &b)
    {
        return a.m_dwStorageAddress == b.m_dwStorageAddress && a.m_nStorageState == b.m_nStorageState
               && a.m_nInterfaceIndex == b.m_nInterfaceIndex && a.m_nFailCount == b.m_nFailCount
               && a.m_strMark == b.m_strMark && a.m_strImage == b.m_strImage;
    }
    friend size_t qHash(const NodeExtras &a, size_t seed = 0)
    {
        return qHashMulti(seed, a.m_dwStorageAddress, a.m_nStorageState, a.m_nInterfaceIndex, a.m_nFailCount,
                          a.m_strMark, a.m_strImage);
    }
};

class Node
{
public:
    uint8_t m_cKind = 0;
    uint8_t m_cLevel = 1;
    uint8_t m_cStatus = kStatusNormal;
    uint32_t m_dwColor = 0xFFFFFF;
    int32_t m_nPosX = 0;
    int32_t m_nPosY = 0;
    QString m_strName = QStringLiteral("?");
    // Model code and firmware, shared with the nodes that have the same.
    SharedBlock<NodeProduct> m_product;
    QString m_strMac = QStringLiteral("?");
    QString m_strIP = QStringLiteral("?");
    // Communities, SNMP version and SNMPv3 settings, shared with the nodes
    // that have the same.
    SharedSnmpAccess m_access;
    // The mark, the image and the storage members.
    SharedBlock<NodeExtras> m_extras;
    // Ids are tree item handles and do not outlive the run; a loaded node
    // finds its parent through the ids it had when the map was saved.
    uint32_t m_nId = 0;
    uint32_t m_nParentId = 0;
    uint32_t m_nStoredId = 0;
    uint32_t m_nStoredParentId = 0;

    bool isDevice() const
    {
        return m_cKind == NodeKind::Device || m_cKind == NodeKind::StorageBox
               || m_cKind == NodeKind::StorageServer;
    }

    // Writes or reads the node's record of the map file. Loading fills the
    // stored ids and leaves the mark and the live ids as they were. A read
    // past the end of the archive throws platform::CArchiveException.
    void Serialize(platform::CArchive &ar);
};

// Candidates of the Add Device dialog, marked "ADDUP" when they are to be added.
extern QList<Node> g_addDeviceList;
// Nodes held by Copy and Cut until Paste.
extern QList<Node> g_nodeClipboard;
