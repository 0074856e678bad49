#include "engine/StatusDerivation.h"

#include "engine/AppGlobals.h"
#include "engine/ConsoleHelpers.h"
#include "engine/OrbaMap.h"
#include "engine/TrapEventIndex.h"
#include "platform/core/CriticalSection.h"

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

void rollUpGroups(OrbaMap &document, StatusChangeListener &listener)
{
    for (int level = kDeepestGroupLevel; level >= 1; --level) {
        for (Node &node : document.m_nodeList) {
            if (node.m_cKind != NodeKind::Group || node.m_cLevel != level)
                continue;
            const uint8_t status = GetGroupHighestStatus(int32_t(node.m_nId), &document);
            if (status == node.m_cStatus)
                continue;
            node.m_cStatus = status;
            listener.GroupStatusChanged(node, status);
        }
    }
}

} // namespace

void OnDeviceStatusChanged(OrbaMap &document, const QString &address, int eventKind,
                           StatusChangeListener &listener)
{
    const uint8_t status = StatusForEvent(address, eventKind);
    platform::CAutoCriticalSection lock(&g_csDocument);
    bool seen = false;
    for (Node &node : document.m_nodeList) {
        if (!IsSameIpAddress(node.m_strIP, address))
            continue;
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
    if (seen)
        rollUpGroups(document, listener);
}
