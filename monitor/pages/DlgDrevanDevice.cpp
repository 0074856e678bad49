/*
 * Defines the Drevan device page as a CDevicePage set up by the kind data from PageKind and given
 * a DrevanValues object for its readings. The kind data names the dialog template, the monitor
 * kind, and the caption and value labels.
 */
#include "monitor/pages/DlgDrevanDevice.h"

#include "monitor/pages/DrevanValues.h"

using namespace drevan_device_dialog;

CDlgDrevanDevice::CDlgDrevanDevice(MonitorContext &context, framework::CWnd *parent)
    : CDevicePage(PageKind(), std::make_unique<DrevanValues>(), context, parent)
{
}

DevicePageKind CDlgDrevanDevice::PageKind()
{
    DevicePageKind kind;
    kind.templateId = IDD_DREVAN_DEVICE;
    kind.kind = KIND_DREVAN;
    // The caption and value lists hold the same thirteen items in the same order; keep the two
    // aligned when adding or removing one.
    kind.captionLabels = {IDC_CPU_LOADING_CAPTION, IDC_MEMORY_USAGE_CAPTION, IDC_IO_USAGE_CAPTION,
                          IDC_TEMPERATURE_CAPTION, IDC_RAID_LEVEL_CAPTION,   IDC_MAX_CAPACITY_CAPTION,
                          IDC_FREE_CAPACITY_CAPTION, IDC_MAX_BANDWIDTH_CAPTION, IDC_BANDWIDTH_USAGE_CAPTION,
                          IDC_INCOMING_CAPTION,    IDC_OUTGOING_CAPTION,     IDC_VOLTAGE_CAPTION,
                          IDC_AMP_CAPTION};
    kind.valueLabels = {IDC_CPU_LOADING,   IDC_MEMORY_USAGE,  IDC_IO_USAGE,        IDC_TEMPERATURE, IDC_RAID_LEVEL,
                        IDC_MAX_CAPACITY,  IDC_FREE_CAPACITY, IDC_MAX_BANDWIDTH,   IDC_BANDWIDTH_USAGE,
                        IDC_INCOMING,      IDC_OUTGOING,      IDC_VOLTAGE,         IDC_AMP};
    return kind;
}
