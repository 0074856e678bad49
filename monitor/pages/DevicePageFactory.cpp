#include "monitor/pages/DevicePageFactory.h"

#include "monitor/pages/DlgDrevanDevice.h"
#include "monitor/pages/DlgNasDevice.h"
#include "monitor/pages/PlaceholderPage.h"

std::unique_ptr<CDevicePage> CreateDevicePage(MonitorKind kind, PageContext &context)
{
    switch (kind) {
    case KIND_DREVAN: return std::make_unique<CDlgDrevanDevice>(context);
    case KIND_HALVENDOR: return std::make_unique<CDlgNasDevice>(context);
    default: return std::make_unique<CPlaceholderPage>(kind, context);
    }
}
