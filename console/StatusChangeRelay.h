#pragma once
// Passes the status changes of one WM_DEVICE_STATUS on to the device list,
// the group tree and the device monitor: each changed device node becomes
// its own UPDATE_STATUS.
#include "engine/StatusDerivation.h"
#include "platform/core/WinTypes.h"

class CThreadNamedPipe;

class StatusChangeRelay : public StatusChangeListener
{
public:
    // `list` or `tree` 0, or `pipe` null (not there yet): that side is not told.
    StatusChangeRelay(HWND list, HWND tree, CThreadNamedPipe *pipe) : m_list(list), m_tree(tree), m_pipe(pipe) {}

    void DeviceStatusChanged(const QString &address, const Node &node, uint8_t status) override;
    // Group statuses stay in the console: the monitor knows devices only.
    void GroupStatusChanged(const Node &group, uint8_t status) override;

private:
    HWND m_list;
    HWND m_tree;
    CThreadNamedPipe *m_pipe;
};
