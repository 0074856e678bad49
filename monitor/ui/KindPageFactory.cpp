/*
 * Makes the page for one monitor kind. The list-view kinds each get their page dialog, created
 * from a template. The multi-device kinds are handed to CreateContainerPage. Sorvik 1200 builds
 * its own container, and any other kind gets null.
 */
#include "monitor/core/QuorlaneIds.h"
#include "monitor/pages/ContainerKindPage.h"
#include "monitor/pages/ListViewPages.h"
#include "monitor/pages/Sorvik1200Dialog.h"
#include "monitor/ui/KindPageFactory.h"

namespace {

template<typename Page>
std::unique_ptr<KindPage> listViewPage(UINT templateId, framework::CWnd &parent, const MonitorContext &context)
{
    // The page is built with the context first and only then given its window.
    auto page = std::make_unique<Page>(context);
    // A failed Create destroys the page, so a caller never receives a page without a window.
    if (!page->Create(templateId, &parent))
        return nullptr;
    return page;
}

} // namespace

// A kind without its page here has its records dropped at the seam.
std::unique_ptr<KindPage> CreateKindPage(MonitorKind kind, framework::CWnd &parent, MonitorContext &context)
{
    switch (kind) {
    case KIND_ORBA: return listViewPage<COrbaDialog>(IDD_ORBA_PAGE, parent, context);
    case KIND_TERVALON: return listViewPage<CTervalonDialog>(IDD_TERVALON_PAGE, parent, context);
    case KIND_TERVALON_IO2400: return listViewPage<CTervalonIO2400Dialog>(IDD_TERVALON_IO2400_PAGE, parent, context);
    // Fenn has its own page class but is created from the Tervalon template.
    case KIND_FENN: return listViewPage<CFennDialog>(IDD_TERVALON_PAGE, parent, context);
    case KIND_ATS: return listViewPage<CDlgATS>(IDD_ATS_PAGE, parent, context);
    // The multi-device kinds: their containers.
    case KIND_DREVAN:
    case KIND_TERVALON2:
    case KIND_HALVENDOR:
    case KIND_TERVALON_PRO:
    case KIND_SORVIK8000:
        return CreateContainerPage(kind, context, parent);
    // Its own container.
    case KIND_SORVIK1200:
    {
        auto page = std::make_unique<Sorvik1200KindPage>(context, parent);
        // A page that reports itself not Valid is destroyed, and null is returned.
        return page->Valid() ? std::move(page) : nullptr;
    }
    default:
        return nullptr;
    }
}
