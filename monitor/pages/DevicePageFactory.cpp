/*
 * Builds the page object for a monitor kind. Five kinds get their own page class, each built with
 * the shared context. Every other kind gets a placeholder page, which is the only page also told
 * its kind.
 */
#include "monitor/pages/DevicePageFactory.h"
#include "monitor/pages/DlgDrevanDevice.h"
#include "monitor/pages/DlgNasDevice.h"
#include "monitor/pages/PlaceholderPage.h"
#include "monitor/pages/Tervalon2Device.h"
#include "monitor/pages/TervalonProDevice.h"
#include "monitor/pages/Sorvik8000Device.h"

std::unique_ptr<CDevicePage> CreateDevicePage(MonitorKind kind, MonitorContext &context)
{
    switch (kind) {
    case KIND_DREVAN: return std::make_unique<CDlgDrevanDevice>(context);
    case KIND_HALVENDOR: return std::make_unique<CDlgNasDevice>(context);
    case KIND_TERVALON2: return std::make_unique<CDlgTervalon2Device>(context);
    case KIND_TERVALON_PRO: return std::make_unique<CTervalonProDeviceDialog>(context);
    case KIND_SORVIK8000: return std::make_unique<CSorvik8000Device>(context);
    // Kinds without a case here, KIND_SORVIK1200 among them, fall to the placeholder.
    default: return std::make_unique<CPlaceholderPage>(kind, context);
    }
}
