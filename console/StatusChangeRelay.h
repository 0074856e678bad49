#pragma once
// Passes the status changes of one WM_DEVICE_STATUS on to the device
// monitor: each changed device node becomes its own UPDATE_STATUS.
#include "engine/StatusDerivation.h"

class CThreadNamedPipe;

class StatusChangeRelay : public StatusChangeListener
{
public:
    // `pipe` may be null (no link yet): then nothing is sent.
    explicit StatusChangeRelay(CThreadNamedPipe *pipe) : m_pipe(pipe) {}

    void DeviceStatusChanged(const QString &address, const Node &node, uint8_t status) override;
    // Group statuses stay in the console: the monitor knows devices only.
    void GroupStatusChanged(const Node &group, uint8_t status) override;

private:
    CThreadNamedPipe *m_pipe;
};
