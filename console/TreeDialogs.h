#pragma once
// The dialogs that the group tree and the device list open for a device:
// Add Device, the trap history and the adapter log viewer. Their windows belong to other parts of
// the console; the views reach them through here, so a test can stand in.
#include "platform/core/MessageIds.h"

#include <QString>
#include <functional>

namespace framework { class CWnd; }

struct TreeDialogs
{
    // Runs the Add Device dialog modally; IDOK leaves the chosen devices
    // marked "ADDUP" in g_addDeviceList.
    std::function<INT_PTR(framework::CWnd *parent)> addDevice;
    // Runs the trap history modally for `address`, in acknowledge mode or not.
    std::function<void(framework::CWnd *parent, const QString &address, bool acknowledge)> trapHistory;
    // Runs the adapter log viewer modally, preset to the device at
    // `address`, or without a device when it is empty.
    std::function<void(const QString &address)> adapterLog;
};

TreeDialogs &treeDialogs();
