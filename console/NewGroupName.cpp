/*
 * Builds the default name for a new group from the names already used by groups directly under the
 * same parent.
 */
#include "console/NewGroupName.h"

#include <QSet>

namespace {

constexpr int kMaxGroupNumber = 100000;

} // namespace

QString MakeNewGroupName(const QList<Node> &nodes, uint32_t parentId)
{
    // Devices and deeper groups may have any of these names.
    QSet<QString> taken;
    for (const Node &node : nodes)
        if (node.m_cKind == NodeKind::Group && node.m_nParentId == parentId)
            taken.insert(node.m_strName);
    // Returns the first free "GroupN" counting from 1; e.g. with Group1 and Group3 taken, the
    // result is Group2.
    for (int number = 1; number < kMaxGroupNumber; ++number) {
        const QString name = QStringLiteral("Group%1").arg(number);
        if (!taken.contains(name))
            return name;
    }
    return QStringLiteral("GroupMax");
}
