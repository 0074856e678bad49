#include "engine/StatusDerivation.h"

#include "engine/AppGlobals.h"
#include "engine/OrbaMap.h"
#include "engine/TrapEventIndex.h"
#include "platform/core/CriticalSection.h"

#include <QHash>
#include <array>
#include <vector>

uint8_t GetLatestTrapSeverity(const QString &address)
{
    return TrapEventIndex::instance().latestSeverity(address);
}

uint8_t StatusForEvent(const QString &address, int eventKind)
{
    switch (eventKind) {
    case 3: return 2; // Disconnect
    case 4: return 0; // Normal
    case 5: return 3; // Information
    case 6: return 4; // Warning
    case 7: return 5; // Critical
    default: return GetLatestTrapSeverity(address);
    }
}

namespace {

// The groups of levels 8 to 1, deepest first, each level in list order,
// with the highest status of its members read as it stands when the group's
// turn comes: a change climbs to the top in one pass. The members are found
// by one walk of the list instead of one walk per group.
void rollUpGroups(OrbaMap &document, StatusChangeListener &listener)
{
    QList<Node> &nodes = document.m_nodeList;
    QHash<uint32_t, std::vector<qsizetype>> members;
    std::array<std::vector<qsizetype>, kDeepestGroupLevel + 1> groupsAt;
    for (qsizetype i = 0; i < nodes.size(); ++i) {
        const Node &node = nodes[i];
        members[node.m_nParentId].push_back(i);
        if (node.m_cKind == NodeKind::Group && node.m_cLevel >= 1 && node.m_cLevel <= kDeepestGroupLevel)
            groupsAt[node.m_cLevel].push_back(i);
    }
    for (int level = kDeepestGroupLevel; level >= 1; --level) {
        for (const qsizetype g : groupsAt[level]) {
            Node &group = nodes[g];
            uint8_t status = 0;
            if (const auto found = members.constFind(group.m_nId); found != members.cend())
                for (const qsizetype m : *found)
                    if (nodes[m].m_cStatus != kStatusIgnore && nodes[m].m_cStatus > status)
                        status = nodes[m].m_cStatus;
            if (status == group.m_cStatus)
                continue;
            group.m_cStatus = status;
            listener.GroupStatusChanged(group, status);
        }
    }
}

// The nodes of each address of a batch, in list order, found with one walk
// of the list. Address texts that IsSameIpAddress finds equal share one
// entry; a node without ":" can only be one by its exact text.
class NodesByAddress
{
public:
    NodesByAddress(const QList<Node> &nodes, std::span<const QString> addresses)
    {
        QHash<QString, qsizetype> byKey;
        bool anyColon = false;
        for (const QString &address : addresses) {
            if (m_entryOfText.contains(address))
                continue;
            const QString key = AddressKey(address);
            auto entry = byKey.constFind(key);
            if (entry == byKey.cend())
                entry = byKey.insert(key, qsizetype(m_nodes.size()));
            m_nodes.resize(byKey.size());
            m_entryOfText.insert(address, *entry);
            anyColon = anyColon || address.contains(u':');
        }
        for (qsizetype i = 0; i < nodes.size(); ++i) {
            const QString &text = nodes[i].m_strIP;
            qsizetype entry = -1;
            if (!text.contains(u':'))
                entry = m_entryOfText.value(text, -1);
            else if (anyColon)
                entry = byKey.value(AddressKey(text), -1);
            if (entry >= 0)
                m_nodes[size_t(entry)].push_back(i);
        }
    }
    const std::vector<qsizetype> &of(const QString &address) const { return m_nodes[size_t(m_entryOfText.value(address))]; }

private:
    QHash<QString, qsizetype> m_entryOfText;
    std::vector<std::vector<qsizetype>> m_nodes;
};

} // namespace

void OnDeviceStatusChanged(OrbaMap &document, const QString &address, int eventKind,
                           StatusChangeListener &listener)
{
    OnDeviceStatusesChanged(document, std::span<const QString>(&address, 1), eventKind, listener);
}

void OnDeviceStatusesChanged(OrbaMap &document, std::span<const QString> addresses, int eventKind,
                             StatusChangeListener &listener)
{
    // Read before the document lock is taken. The events of one address in
    // a batch see the log as it stands when the batch is handled, so the
    // address is read once.
    QHash<QString, uint8_t> statusOf;
    for (const QString &address : addresses)
        if (!statusOf.contains(address))
            statusOf.insert(address, StatusForEvent(address, eventKind));
    platform::CAutoCriticalSection lock(&g_csDocument);
    QList<Node> &nodes = document.m_nodeList;
    const NodesByAddress nodesOf(nodes, addresses);
    bool seen = false;
    for (const QString &address : addresses) {
        const uint8_t status = statusOf.value(address);
        for (const qsizetype i : nodesOf.of(address)) {
            Node &node = nodes[i];
            if (node.m_cStatus == kStatusIgnore) {
                seen = true;
                continue;
            }
            if (node.m_cStatus == status && eventKind != kEventKindRerate)
                continue;
            node.m_cStatus = status;
            seen = true;
            listener.DeviceStatusChanged(address, node, status);
        }
    }
    if (seen)
        rollUpGroups(document, listener);
}
