#pragma once
// A device's event turned into a status: derived from the event kind or the
// trap log, stored in every node of that address that is not Ignored, and
// rolled up into the groups from tree level 8 to 1. The main frame runs it
// for WM_DEVICE_STATUS and passes on what changed to the views and the
// device monitor.
#include "engine/Node.h"

#include <QString>
#include <cstdint>
#include <span>

class OrbaMap;

// Told of each change while the document lock is held, in the order made.
class StatusChangeListener
{
public:
    virtual ~StatusChangeListener() = default;
    // A device node took `status`: the list, the tree and UPDATE_STATUS.
    virtual void DeviceStatusChanged(const QString &address, const Node &node, uint8_t status) = 0;
    // A group took `status`: the list and the tree.
    virtual void GroupStatusChanged(const Node &group, uint8_t status) = 0;
};

// Event kinds of WM_DEVICE_STATUS.
constexpr int kEventKindFromTrapLog = 0;
constexpr int kEventKindRerate = 1;

constexpr uint8_t kDeepestGroupLevel = 8;

// The status that the unacknowledged trap-log lines of the current period
// give the address; 0 when the log cannot be opened.
uint8_t GetLatestTrapSeverity(const QString &address);

// Kinds 3 to 7 carry the status (Disconnect, Normal, Information, Warning,
// Critical); every other kind takes GetLatestTrapSeverity.
uint8_t StatusForEvent(const QString &address, int eventKind);

// Stores the status of the address's event in its nodes and re-rates the
// groups when a node of that address was seen. Takes the document lock; the
// trap log is read before it.
void OnDeviceStatusChanged(OrbaMap &document, const QString &address, int eventKind,
                           StatusChangeListener &listener);

// The events of a batch of addresses, all of `eventKind`, handled in their
// order as OnDeviceStatusChanged would handle them one after another, except
// that the groups are re-rated once, after the last, when any event noted a
// device: the devices tell the same changes in the same order, and the
// groups end with the same statuses.
void OnDeviceStatusesChanged(OrbaMap &document, std::span<const QString> addresses, int eventKind,
                             StatusChangeListener &listener);
