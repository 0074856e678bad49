#pragma once
// The dialogs that the group tree and the device list open for a device:
// Add Device and the trap history. Their windows belong to other parts of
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
};

TreeDialogs &treeDialogs();
