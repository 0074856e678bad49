// The node-list operations of the map document. Each walks the list under
// the document lock and works on copies written back to their position.
#include "engine/OrbaMap.h"

#include "engine/AppGlobals.h"
#include "platform/core/AnsiCodePage.h"
#include "platform/core/CriticalSection.h"

#include <QSet>

#include <algorithm>
#include <numeric>
#include <vector>

namespace {

// Name given for the root id and for 0, which have no node.
const QString kRootName = QStringLiteral("Root Node");
// Deepest level DeleteSubtree gathers and re-rolls.
constexpr uint8_t kDeepestLevel = 9;

} // namespace

// Linear scan in list order; with duplicate ids the earliest wins, so the setters below change
// only that node.
qsizetype OrbaMap::indexOf(uint32_t id) const
{
    for (qsizetype i = 0; i < m_nodeList.size(); ++i)
        if (m_nodeList.at(i).m_nId == id)
            return i;
    return -1;
}

uint8_t OrbaMap::GetNodeKind(uint32_t id)
{
    platform::CAutoCriticalSection lock(&g_csDocument);
    const qsizetype i = indexOf(id);
    if (i >= 0)
        return m_nodeList.at(i).m_cKind;
    // The root answers 1 only when no node carries its id; an id that is neither answers 0.
    return id == m_nRootId ? NodeKind::Root : 0;
}

// Empty for an unknown id; groups made by AddNode keep the "?" default, since it sets addresses
// only for devices.
QString OrbaMap::GetNodeAddress(uint32_t id)
{
    platform::CAutoCriticalSection lock(&g_csDocument);
    const qsizetype i = indexOf(id);
    return i >= 0 ? m_nodeList.at(i).m_strIP : QString();
}

QString OrbaMap::GetNodeFirmware(uint32_t id)
{
    platform::CAutoCriticalSection lock(&g_csDocument);
    const qsizetype i = indexOf(id);
    return i >= 0 ? m_nodeList.at(i).m_product->m_strFirmware : QString();
}

QString OrbaMap::GetNodeMac(uint32_t id)
{
    platform::CAutoCriticalSection lock(&g_csDocument);
    const qsizetype i = indexOf(id);
    return i >= 0 ? m_nodeList.at(i).m_strMac : QString();
}

uint8_t OrbaMap::GetNodeStatus(uint32_t id)
{
    platform::CAutoCriticalSection lock(&g_csDocument);
    const qsizetype i = indexOf(id);
    // 0, the normal status, also for an unknown id.
    return i >= 0 ? m_nodeList.at(i).m_cStatus : 0;
}

uint32_t OrbaMap::GetChildIdAt(uint32_t storedId, uint8_t level)
{
    // The parent of a loaded node of `level` is the node one level up that
    // had the node's stored parent id when the map was saved.
    platform::CAutoCriticalSection lock(&g_csDocument);
    // Example: a loaded node of level 3 whose stored parent id was 70 gets the live id of the
    // level-2 node stored as 70; with no match it gets 0, the parent of a top-level node.
    for (const Node &node : std::as_const(m_nodeList))
        if (node.m_cLevel == level - 1 && node.m_nStoredId == storedId)
            return node.m_nId;
    return 0;
}

// 0 both for an unknown id and for a top-level node, which AddNode gives parent 0.
uint32_t OrbaMap::GetParentId(uint32_t id)
{
    platform::CAutoCriticalSection lock(&g_csDocument);
    const qsizetype i = indexOf(id);
    return i >= 0 ? m_nodeList.at(i).m_nParentId : 0;
}

QString OrbaMap::GetNodeName(uint32_t id)
{
    // The root needs no lookup, so no lock is taken for it.
    if (id == m_nRootId || id == 0)
        return kRootName;
    platform::CAutoCriticalSection lock(&g_csDocument);
    const qsizetype i = indexOf(id);
    return i >= 0 ? m_nodeList.at(i).m_strName : QString();
}

QString OrbaMap::GetParentName(uint32_t id)
{
    // An unknown id and a top-level node both have parent 0, so both give "Root Node".
    return GetNodeName(GetParentId(id));
}

// The first node in list order with that exact address, group or device; empty when there is none.
QString OrbaMap::FindNameByAddress(const QString &address)
{
    platform::CAutoCriticalSection lock(&g_csDocument);
    for (const Node &node : std::as_const(m_nodeList))
        if (node.m_strIP == address)
            return node.m_strName;
    return {};
}

int OrbaMap::CountDevices()
{
    platform::CAutoCriticalSection lock(&g_csDocument);
    int count = 0;
    for (const Node &node : std::as_const(m_nodeList))
        count += node.isDevice();
    return count;
}

bool OrbaMap::HasDevices()
{
    platform::CAutoCriticalSection lock(&g_csDocument);
    return std::any_of(m_nodeList.cbegin(), m_nodeList.cend(), [](const Node &node) { return node.isDevice(); });
}

// A count, not a flag: one address listed as a device under two groups gives 2.
int OrbaMap::IsDeviceAddressInMap(const QString &address)
{
    platform::CAutoCriticalSection lock(&g_csDocument);
    int count = 0;
    for (const Node &node : std::as_const(m_nodeList))
        count += node.isDevice() && node.m_strIP == address;
    return count;
}

uint8_t OrbaMap::GetNodeLevel(uint32_t id)
{
    // 0 for the root and for unknown ids; top-level nodes are level 1.
    if (id == m_nRootId || id == 0)
        return 0;
    platform::CAutoCriticalSection lock(&g_csDocument);
    const qsizetype i = indexOf(id);
    return i >= 0 ? m_nodeList.at(i).m_cLevel : 0;
}

uint32_t OrbaMap::GetGroupColour(uint32_t id)
{
    // The root's colour is the map background; a device id or an unknown id gives 0xFFFFFF.
    if (id == m_nRootId || id == 0)
        return m_dwBackColor;
    platform::CAutoCriticalSection lock(&g_csDocument);
    for (const Node &node : std::as_const(m_nodeList))
        if (node.m_cKind == NodeKind::Group && node.m_nId == id)
            return node.m_dwColor;
    return 0xFFFFFF;
}

QString OrbaMap::GetGroupImage(uint32_t id)
{
    if (id == m_nRootId || id == 0)
        return m_strBackImage;
    platform::CAutoCriticalSection lock(&g_csDocument);
    for (const Node &node : std::as_const(m_nodeList))
        if (node.m_cKind == NodeKind::Group && node.m_nId == id)
            return node.m_extras->m_strImage;
    return {};
}

Node OrbaMap::GetNodeCopy(uint32_t id)
{
    platform::CAutoCriticalSection lock(&g_csDocument);
    const qsizetype i = indexOf(id);
    return i >= 0 ? m_nodeList.at(i) : Node();
}

// Parent 0 appends to the end of the list; an unknown nonzero parent pastes nothing. Ids, parent
// ids and levels are inserted as the clipboard holds them, and the map is not marked modified
// here.
void OrbaMap::PasteNodes(uint32_t parentId)
{
    platform::CAutoCriticalSection lock(&g_csDocument);
    qsizetype parent = -1;
    if (parentId != 0) {
        parent = indexOf(parentId);
        if (parent < 0)
            return;
    }
    // Each pasted node goes right after the parent, so they end up there in
    // the reverse of their clipboard order.
    for (const Node &node : std::as_const(g_nodeClipboard)) {
        // Entries marked "Not Paste" stay on the clipboard but are skipped.
        if (node.m_extras->m_strMark == kMarkNotPaste)
            continue;
        if (parentId == 0)
            m_nodeList.append(node);
        else
            m_nodeList.insert(parent + 1, node);
    }
}

BOOL OrbaMap::DeleteSubtree(uint32_t id, QStringList *deviceAddresses)
{
    platform::CAutoCriticalSection lock(&g_csDocument);
    // The set starts with the node itself. Each level pass from 2 to 9 adds the nodes whose parent
    // is already in it, so every generation joins in turn, even when children come before their
    // parents in the list.
    QSet<uint32_t> ids{id};
    // The deepest level that gained a node; 0 when the subtree is only the node.
    uint8_t deepest = 0;
    for (uint8_t level = 2; level <= kDeepestLevel; ++level) {
        for (const Node &node : std::as_const(m_nodeList)) {
            if (node.m_cLevel == level && ids.contains(node.m_nParentId)) {
                ids.insert(node.m_nId);
                deepest = level;
            }
        }
    }
    // One pass removes every gathered node and collects the device addresses in list order.
    const qsizetype removed = m_nodeList.removeIf([&](const Node &node) {
        if (!ids.contains(node.m_nId))
            return false;
        if (deviceAddresses && node.isDevice())
            deviceAddresses->append(node.m_strIP);
        return true;
    });

    // Settle deeper groups before the groups that hold them.
    const uint8_t from = deepest == 0 ? kDeepestLevel - 1 : deepest - 1;
    // Deeper levels come first, so each group's roll-up sees the new statuses of its member
    // groups.
    for (uint8_t level = from; level >= 1; --level) {
        for (Node &node : m_nodeList)
            if (node.m_cKind == NodeKind::Group && node.m_cLevel == level)
                node.m_cStatus = GetGroupHighestStatus(int32_t(node.m_nId), this);
    }
    // Statuses are recomputed even when nothing was removed; only a removal marks the map
    // modified.
    if (removed == 0)
        return FALSE;
    SetModifiedFlag();
    return TRUE;
}

// Like the other setters, it changes the first node with the id and marks the map modified only
// when one is found.
BOOL OrbaMap::SetNodePosition(uint32_t id, int32_t x, int32_t y)
{
    platform::CAutoCriticalSection lock(&g_csDocument);
    const qsizetype i = indexOf(id);
    if (i < 0)
        return FALSE;
    m_nodeList[i].m_nPosX = x;
    m_nodeList[i].m_nPosY = y;
    SetModifiedFlag();
    return TRUE;
}

BOOL OrbaMap::SetNodeName(uint32_t id, const QByteArray &ansiName)
{
    // Converted from the ANSI code page before the lock is taken; the name rule is not applied
    // here.
    const QString name = platform::fromAnsi(ansiName);
    platform::CAutoCriticalSection lock(&g_csDocument);
    const qsizetype i = indexOf(id);
    if (i < 0)
        return FALSE;
    m_nodeList[i].m_strName = name;
    SetModifiedFlag();
    return TRUE;
}

BOOL OrbaMap::SetGroupColour(uint32_t id, uint32_t color)
{
    // The root's colour is the map's m_dwBackColor; this branch leaves the modified flag alone.
    if (id == m_nRootId) {
        m_dwBackColor = color;
        return TRUE;
    }
    platform::CAutoCriticalSection lock(&g_csDocument);
    for (Node &node : m_nodeList) {
        // Only a group matches, so a device id answers FALSE.
        if (node.m_cKind == NodeKind::Group && node.m_nId == id) {
            node.m_dwColor = color;
            SetModifiedFlag();
            return TRUE;
        }
    }
    return FALSE;
}

BOOL OrbaMap::SetGroupImage(uint32_t id, const QString &image)
{
    if (id == m_nRootId) {
        m_strBackImage = image;
        return TRUE;
    }
    platform::CAutoCriticalSection lock(&g_csDocument);
    for (Node &node : m_nodeList) {
        if (node.m_cKind == NodeKind::Group && node.m_nId == id) {
            // Written through edit(), as the extras block may be held together with other nodes.
            node.m_extras.edit().m_strImage = image;
            SetModifiedFlag();
            return TRUE;
        }
    }
    return FALSE;
}

// Device fields are copied only for the three device kinds, so a group keeps the default product,
// MAC, IP, access and storage values.
void OrbaMap::AddNode(NodeDescription d)
{
    Node node;
    if (d.kind == NodeKind::Device || d.kind == NodeKind::StorageBox || d.kind == NodeKind::StorageServer) {
        NodeProduct &product = node.m_product.edit();
        product.m_strModel = d.model;
        product.m_strFirmware = d.firmware;
        node.m_strMac = d.mac;
        node.m_strIP = d.ip;
        NodeExtras &extras = node.m_extras.edit();
        extras.m_dwStorageAddress = d.storageAddress;
        extras.m_nStorageState = d.storageState;
        extras.m_nInterfaceIndex = d.interfaceIndex;
        extras.m_nFailCount = d.failCount;
        SnmpAccess &access = node.m_access.edit();
        access.m_nSnmpVersion = d.snmpVersion;
        access.m_strReadCommunity = d.readCommunity;
        access.m_strWriteCommunity = d.writeCommunity;
    }
    // Read from the node after the copy: a device's version comes from the description, a group's
    // from the default access block.
    if (node.m_access->m_nSnmpVersion == 3) {
        SnmpAccess &access = node.m_access.edit();
        access.m_strV3User = d.v3User;
        access.m_nV3SecurityLevel = d.v3SecurityLevel;
        access.m_nV3AuthProtocol = d.v3AuthProtocol;
        access.m_strV3AuthPassword = d.v3AuthPassword;
        access.m_strV3PrivPassword = d.v3PrivPassword;
    }
    node.m_cStatus = d.status;
    node.m_cKind = d.kind;
    node.m_strName = d.name;
    node.m_nId = d.id;
    node.m_nPosX = d.posX;
    node.m_nPosY = d.posY;
    node.m_dwColor = d.color;
    // Set for every kind, so a device given an image keeps it too.
    node.m_extras.edit().m_strImage = d.image;

    {
        platform::CAutoCriticalSection lock(&g_csDocument);
        bool placed = true;
        // A parent equal to the root id makes a top-level node with parent 0 and level 1; under a
        // level-2 group the node gets level 3.
        if (d.parentId == m_nRootId) {
            node.m_nParentId = 0;
            node.m_cLevel = 1;
        } else {
            const qsizetype parent = indexOf(d.parentId);
            // An unknown parent inserts nothing, yet the map is still marked modified below.
            placed = parent >= 0;
            if (placed) {
                node.m_nParentId = d.parentId;
                node.m_cLevel = m_nodeList.at(parent).m_cLevel + 1;
            }
        }
        qsizetype at = -1;
        // Without insertAfter the node goes at the end; with it, right after the first node with
        // insertAfterId, and nowhere when that id is missing.
        if (placed && !d.insertAfter) {
            at = m_nodeList.size();
        } else if (placed) {
            const qsizetype after = indexOf(d.insertAfterId);
            if (after >= 0)
                at = after + 1;
        }
        if (at >= 0) {
            // Devices added one after another are mostly of one model and
            // firmware: they take the block of the node before them.
            if (at > 0 && m_nodeList.at(at - 1).m_product == node.m_product)
                node.m_product = m_nodeList.at(at - 1).m_product;
            m_nodeList.insert(at, node);
        }
    }
    // Marked modified whether or not the node was inserted.
    SetModifiedFlag();
}

void OrbaMap::RenameByAddress(const Node &renamed, QList<uint32_t> &ids)
{
    // Emptied first, then given every node with the same IP, groups included, in list order; the
    // map is not marked modified.
    ids.clear();
    platform::CAutoCriticalSection lock(&g_csDocument);
    for (Node &node : m_nodeList) {
        if (node.m_strIP == renamed.m_strIP) {
            node.m_strName = renamed.m_strName;
            ids.append(node.m_nId);
        }
    }
}

BOOL OrbaMap::HasSiblingWithAddress(const Node &candidate, uint32_t parentId)
{
    // A root id is matched as 0, the parent stored by top-level nodes.
    const uint32_t parent = parentOf(parentId);
    platform::CAutoCriticalSection lock(&g_csDocument);
    for (const Node &node : std::as_const(m_nodeList))
        if (node.m_nParentId == parent && node.m_cKind == candidate.m_cKind && node.m_strIP == candidate.m_strIP)
            return TRUE;
    return FALSE;
}

BOOL OrbaMap::HasSiblingWithName(const QByteArray &ansiName, uint32_t parentId)
{
    const QString name = platform::fromAnsi(ansiName);
    const uint32_t parent = parentOf(parentId);
    platform::CAutoCriticalSection lock(&g_csDocument);
    // Exact, case-sensitive comparison against siblings of every kind.
    for (const Node &node : std::as_const(m_nodeList))
        if (node.m_nParentId == parent && node.m_strName == name)
            return TRUE;
    return FALSE;
}

int IsInIpStatusList(const QString &address, OrbaMap *document)
{
    // Takes the lock itself and answers 1 at the first exact match.
    platform::CAutoCriticalSection lock(&g_csDocument);
    for (const IpStatus &status : std::as_const(document->m_ipStatusList))
        if (status.m_strIP == address)
            return 1;
    return 0;
}

// Example: the addresses A, B, A, C, B sort to positions 0, 2, 1, 4, 3; positions 2 and 4 are
// repeats, which leaves A, B, C in their list order.
void KeepFirstRecordOfEachAddress(QList<IpStatus> &records)
{
    // The records' positions sorted by address, equal ones in list order:
    // a few bytes a record, where a set of the addresses takes tens. The
    // position breaks ties, so no stable sort's buffer is needed.
    std::vector<uint32_t> order(size_t(records.size()));
    // Positions are uint32_t, which holds every position below 2^32.
    std::iota(order.begin(), order.end(), 0u);
    std::sort(order.begin(), order.end(), [&records](uint32_t a, uint32_t b) {
        const int byAddress = QString::compare(records.at(a).m_strIP, records.at(b).m_strIP);
        return byAddress != 0 ? byAddress < 0 : a < b;
    });
    // A record is a repeat when the one sorted just before it has the same address; the first in
    // sorted order never is.
    std::vector<bool> repeated(order.size());
    for (size_t k = 1; k < order.size(); ++k)
        repeated[order[k]] = records.at(order[k]).m_strIP == records.at(order[k - 1]).m_strIP;
    qsizetype kept = 0;
    // Compacts in place: each kept record moves down over the repeats before it.
    for (qsizetype i = 0; i < records.size(); ++i) {
        if (repeated[size_t(i)])
            continue;
        if (kept != i)
            records[kept] = std::move(records[i]);
        ++kept;
    }
    records.resize(kept);
}

// Takes no lock. Example: members with statuses 2, 6 and 4 give 4; members all at 6, or no members
// at all, give 0.
uint8_t GetGroupHighestStatus(int32_t parentId, OrbaMap *document)
{
    uint8_t highest = 0;
    for (const Node &node : std::as_const(document->m_nodeList))
        if (node.m_nParentId == uint32_t(parentId) && node.m_cStatus != kStatusIgnore && node.m_cStatus > highest)
            highest = node.m_cStatus;
    return highest;
}
