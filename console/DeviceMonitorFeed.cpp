// The device list as the device monitor's source of device records: the
// operator's Append, and the monitor's requests for all devices or one.
#include "console/OrbaFileView.h"

#include "engine/AppGlobals.h"
#include "console/MainApp.h"
#include "console/OrbaDocument.h"
#include "engine/PipeCommands.h"
#include "engine/ThreadNamedPipe.h"
#include "platform/core/CriticalSection.h"

#include <QSet>
#include <memory>

namespace {

// The monitor keeps no more devices than this.
constexpr qsizetype kMaxMonitoredDevices = 1024;

// Stamps the record's length with its own size before sending. When MonitorPipe gives no pipe, the
// record is dropped without notice.
void writeDevice(const char *command, PipeDeviceRecord &record)
{
    record.ipc_dwLen = sizeof record;
    if (CThreadNamedPipe *pipe = MonitorPipe())
        pipe->WriteCommand(command, &record);
}

// Only device nodes whose status is not Ignore are ever sent to the monitor.
bool isMonitorable(const Node &node)
{
    return node.isDevice() && node.m_cStatus != kStatusIgnore;
}

} // namespace

void OrbaFileView::OnAppendToDeviceMonitor()
{
    CListCtrl &list = GetListCtrl();
    // Deselecting groups must not disturb the walk over the selection.
    QList<int> selected;
    for (POSITION position = list.GetFirstSelectedItemPosition(); position;)
        selected.append(list.GetNextSelectedItem(position));
    for (const int item : std::as_const(selected)) {
        // The node is held by value, found by the id stored as the row's item data.
        const Node node = document()->GetNodeCopy(uint32_t(list.GetItemData(item)));
        // Non-device rows are deselected, so afterwards the selection shows only what was sent.
        if (!node.isDevice()) {
            list.SetItemState(item, 0, LVIS_SELECTED);
            continue;
        }
        PipeDeviceRecord record;
        BuildPipeDeviceRecord(node, record);
        writeDevice(PIPE_ADD_ONE_DEVICE, record);
    }
}

LRESULT OrbaFileView::ReplyAllDeviceInfo(WPARAM, LPARAM)
{
    QList<Node> devices;
    {
        // Nodes are copied while the lock is held, and the pipe writes below happen only after it
        // is released.
        platform::CAutoCriticalSection lock(&g_csDocument);
        QSet<QString> addresses;
        for (const Node &node : std::as_const(document()->m_nodeList)) {
            // The cap is checked before each node, so at most 1024 devices are sent. With 1500
            // distinct monitorable addresses, the last 476 are left out.
            if (devices.size() == kMaxMonitoredDevices)
                break;
            // The first device of an address speaks for all its copies.
            if (isMonitorable(node) && !addresses.contains(node.m_strIP)) {
                addresses.insert(node.m_strIP);
                devices.append(node);
            }
        }
    }
    for (const Node &node : std::as_const(devices)) {
        PipeDeviceRecord record;
        BuildPipeDeviceRecord(node, record);
        writeDevice(PIPE_REPLY_ONE_DEVICE_INFO, record);
    }
    return 0;
}

LRESULT OrbaFileView::EchoDeviceInfo(WPARAM wParam, LPARAM)
{
    // The request is owned here. A null payload ends the call with no reply at all.
    const std::unique_ptr<PipeAddressRecord> request = platform::TakePayload<PipeAddressRecord>(wParam);
    if (!request)
        return 0;
    const QString address = PipeText(request->ipc_szIP);
    {
        platform::CAutoCriticalSection lock(&g_csDocument);
        for (const Node &node : std::as_const(document()->m_nodeList)) {
            // The first monitorable node with this address answers, and the method returns from
            // inside the lock.
            if (isMonitorable(node) && node.m_strIP == address) {
                PipeDeviceRecord record;
                BuildPipeDeviceRecord(node, record);
                writeDevice(PIPE_ECHO_DEVICE_INFO, record);
                return 0;
            }
        }
    }
    // With no match a reply still goes out: a zeroed record carrying only the asked address and
    // STATUS_NOT_EXIST, so each request gets an answer.
    PipeDeviceRecord unknown {};
    SetPipeText(unknown.ipc_szIP, address);
    unknown.ipc_cStatus = STATUS_NOT_EXIST;
    writeDevice(PIPE_ECHO_DEVICE_INFO, unknown);
    return 0;
}
