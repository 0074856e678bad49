#include "console/StatusChangeRelay.h"

#include "engine/PipeRecords.h"
#include "engine/ThreadNamedPipe.h"

void StatusChangeRelay::DeviceStatusChanged(const QString &address, const Node &, uint8_t status)
{
    if (!m_pipe)
        return;
    const PipeStatusRecord record = MakePipeStatusRecord(address, status);
    m_pipe->WriteCommand(PIPE_UPDATE_STATUS, &record);
}

void StatusChangeRelay::GroupStatusChanged(const Node &, uint8_t) {}
