#pragma once
// The big map of the window benches: 10,000 devices in 200 groups, the
// first group holding 1,000 of them, as a previous run saved it: group g has
// id 1 + g, device d id 100000 + d.
#include "engine/Node.h"

#include <QList>
#include <QString>
#include <algorithm>

namespace bigmap {

constexpr int kGroups = 200;
constexpr int kBigGroupDevices = 1000;
constexpr int kDevices = 10000;

// Device d's address in 10.0.0.0/8.
inline QString addressOf(int device)
{
    return QStringLiteral("10.%1.%2.%3").arg(device / 65536).arg(device / 256 % 256).arg(device % 256);
}

template<typename AddressOf>
QList<Node> nodes(AddressOf address)
{
    QList<Node> nodes;
    for (int g = 0; g < kGroups; ++g) {
        Node group;
        group.m_cKind = NodeKind::Group;
        group.m_strName = QStringLiteral("Group %1").arg(g);
        group.m_nId = uint32_t(1 + g);
        nodes << group;
    }
    const int perGroup = (kDevices - kBigGroupDevices) / (kGroups - 1) + 1;
    SharedBlock<NodeProduct> product;
    product.edit().m_strModel = QStringLiteral("21010217");
    for (int d = 0; d < kDevices; ++d) {
        Node device;
        device.m_cKind = NodeKind::Device;
        device.m_cLevel = 2;
        device.m_strName = QStringLiteral("UPS %1").arg(d);
        device.m_strIP = address(d);
        device.m_product = product;
        device.m_nId = uint32_t(100000 + d);
        const int group = d < kBigGroupDevices ? 0 : 1 + (d - kBigGroupDevices) / perGroup;
        device.m_nParentId = uint32_t(1 + std::min(group, kGroups - 1));
        nodes << device;
    }
    return nodes;
}

// The same devices all at the top of the map, without groups: the device
// list shows every one of them.
template<typename AddressOf>
QList<Node> flatNodes(AddressOf address)
{
    QList<Node> devices = nodes(address).mid(kGroups);
    for (Node &device : devices) {
        device.m_cLevel = 1;
        device.m_nParentId = 0;
    }
    return devices;
}

} // namespace bigmap
