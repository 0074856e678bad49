/*
 * Forwards each status change to whichever of the tree window, list window and monitor pipe were
 * given. The tree gets node ids, the list gets the address text or the group's address, and only
 * device changes reach the pipe.
 */
#include "console/StatusChangeRelay.h"

#include "engine/ConsoleMessages.h"
#include "engine/PipeRecords.h"
#include "engine/ThreadNamedPipe.h"
#include "platform/core/AnsiCodePage.h"
#include "platform/core/MessageTarget.h"

void StatusChangeRelay::DeviceStatusChanged(const QString &address, const Node &node, uint8_t status)
{
    if (m_tree)
        platform::SendMessage(m_tree, WM_TREE_DEVICE_STATUS, node.m_nId, status);
    if (m_list) {
        // The list receives a pointer into `text`, which lives only until this block ends.
        const QByteArray text = platform::toAnsi(address);
        platform::SendMessage(m_list, WM_LIST_DEVICE_STATUS, reinterpret_cast<WPARAM>(text.constData()), status);
    }
    if (m_pipe) {
        const PipeStatusRecord record = MakePipeStatusRecord(address, status);
        m_pipe->WriteCommand(PIPE_UPDATE_STATUS, &record);
    }
}

void StatusChangeRelay::GroupStatusChanged(const Node &group, uint8_t status)
{
    if (m_tree)
        platform::SendMessage(m_tree, WM_TREE_GROUP_STATUS, group.m_nId, status);
    if (m_list)
        platform::SendMessage(m_list, WM_LIST_GROUP_STATUS, reinterpret_cast<WPARAM>(&group), status);
}
