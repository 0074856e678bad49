/*
 * Defines the Halvendor device page: a CDevicePage given the kind data built by PageKind, and a
 * HalvendorValues object that decides what is polled and how each answer is shown.
 */
#include "monitor/pages/DlgNasDevice.h"

#include "monitor/pages/HalvendorValues.h"

using namespace nas_device_dialog;

CDlgNasDevice::CDlgNasDevice(MonitorContext &context, framework::CWnd *parent)
    : CDevicePage(PageKind(), std::make_unique<HalvendorValues>(), context, parent)
{
}

DevicePageKind CDlgNasDevice::PageKind()
{
    DevicePageKind kind;
    kind.templateId = IDD_NAS_DEVICE;
    kind.kind = KIND_HALVENDOR;
    // Twenty captions and twenty values in matching order. IDC_USED_MEM has no table entry of its
    // own; HalvendorValues fills it from the free-memory answer.
    kind.captionLabels = {IDC_FW_VERSION_CAPTION,  IDC_SERVER_NAME_CAPTION,  IDC_UP_TIME_CAPTION,
                          IDC_CPU_USAGE_CAPTION,   IDC_TOTAL_MEM_CAPTION,    IDC_FREE_MEM_CAPTION,
                          IDC_USED_MEM_CAPTION,    IDC_CPU_TEMP_CAPTION,     IDC_TEMP_CAPTION,
                          IDC_NETWORK_NUM_CAPTION, IDC_TEAMING_MODE_CAPTION, IDC_IP_ADDRESS_CAPTION,
                          IDC_NETMASK_CAPTION,     IDC_MAC_ADDRESS_CAPTION,  IDC_VOLUME_NAME_CAPTION,
                          IDC_RAID_TYPE_CAPTION,   IDC_FILE_SYSTEM_CAPTION,  IDC_TOTAL_SIZE_CAPTION,
                          IDC_FREE_SIZE_CAPTION,   IDC_VOLUME_STATUS_CAPTION};
    kind.valueLabels = {IDC_FW_VERSION,   IDC_SERVER_NAME,  IDC_UP_TIME,      IDC_CPU_USAGE,  IDC_TOTAL_MEM,
                        IDC_FREE_MEM,     IDC_USED_MEM,     IDC_CPU_TEMP,     IDC_TEMP,       IDC_NETWORK_NUM,
                        IDC_TEAMING_MODE, IDC_IP_ADDRESS,   IDC_NETMASK,      IDC_MAC_ADDRESS, IDC_VOLUME_NAME,
                        IDC_RAID_TYPE,    IDC_FILE_SYSTEM,  IDC_TOTAL_SIZE,   IDC_FREE_SIZE,  IDC_VOLUME_STATUS};
    return kind;
}
