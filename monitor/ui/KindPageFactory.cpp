#include "monitor/core/QuorlaneIds.h"
#include "monitor/grid/GridContext.h"
#include "monitor/pages/ListViewPages.h"
#include "monitor/ui/KindPage.h"
#include "monitor/ui/QuorlaneApp.h"
#include "monitor/ui/QuorlaneDlg.h"

namespace {

// The list views reach the document, its file and the console through the
// program's main dialog; set once, before the first page makes its view.
void installGridContext(framework::CWnd &parent)
{
    auto *main = dynamic_cast<CQuorlaneDlg *>(&parent);
    CQuorlaneApp *app = QuorlaneApp();
    if (!main || !app || TheGridContext().document)
        return;
    GridContext context;
    context.document = &app->m_doc;
    context.configPath = app->m_strCfgPath;
    context.requestDeviceInfo = [main](const QString &address) { main->Pipe().RequestDeviceInfo(address); };
    const HWND window = main->GetSafeHwnd();
    context.selectionChanged = [window](int kind, int selected) {
        platform::PostMessage(window, WM_SELECTION_COUNT, WPARAM(kind), LPARAM(selected));
    };
    SetGridContext(std::move(context));
}

template<typename Page>
std::unique_ptr<KindPage> listViewPage(UINT templateId, framework::CWnd &parent)
{
    auto page = std::make_unique<Page>();
    if (!page->Create(templateId, &parent))
        return nullptr;
    return page;
}

} // namespace

// Kinds without a page of their own yet drop their records at the seam.
std::unique_ptr<KindPage> CreateKindPage(MonitorKind kind, framework::CWnd &parent)
{
    installGridContext(parent);
    switch (kind) {
    case KIND_ORBA: return listViewPage<COrbaDialog>(IDD_ORBA_PAGE, parent);
    case KIND_TERVALON: return listViewPage<CTervalonDialog>(IDD_TERVALON_PAGE, parent);
    case KIND_TERVALON_IO2400: return listViewPage<CTervalonIO2400Dialog>(IDD_TERVALON_IO2400_PAGE, parent);
    case KIND_FENN: return listViewPage<CFennDialog>(IDD_TERVALON_PAGE, parent);
    case KIND_ATS: return listViewPage<CDlgATS>(IDD_ATS_PAGE, parent);
    default: return nullptr;
    }
}
