#pragma once
// A device's model code and firmware version. The devices of a site mostly
// have the same, so nodes and the poller's records point to one block
// instead of each holding the two texts.
#include "engine/SharedBlock.h"

#include <QSharedData>
#include <QString>

class NodeProduct : public QSharedData
{
public:
    QString m_strModel = QStringLiteral("?");
    QString m_strFirmware = QStringLiteral("?");

    friend bool operator==(const NodeProduct &a, const NodeProduct &b)
    {
        return a.m_strModel == b.m_strModel && a.m_strFirmware == b.m_strFirmware;
    }
    friend size_t qHash(const NodeProduct &a, size_t seed = 0)
    {
        return qHashMulti(seed, a.m_strModel, a.m_strFirmware);
    }
};
