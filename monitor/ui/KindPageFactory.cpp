#include "monitor/core/QuorlaneIds.h"
#include "monitor/grid/GridContext.h"
#include "monitor/pages/ContainerKindPage.h"
#include "monitor/pages/ListViewPages.h"
#include "monitor/pages/Sorvik1200Dialog.h"
#include "monitor/params/SetDODialog.h"
#include "monitor/ui/KindPageFactory.h"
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
    context.openSetDo = RunSetDoDialog;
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

// The program's document, file and link to the console, for the device
// pages; none outside the program.
PageContext *programPageContext()
{
    CQuorlaneApp *app = QuorlaneApp();
    if (!app)
        return nullptr;
    static PageContext context {app->m_doc, app->m_strCfgPath, [](const char *word, const void *record) {
                                    if (CQuorlaneApp *running = QuorlaneApp(); running && running->m_pMainDlg)
                                        running->m_pMainDlg->Pipe().WriteCommand(word, record);
                                }};
    return &context;
}

} // namespace

// A kind without its page here has its records dropped at the seam.
std::unique_ptr<KindPage> CreateKindPage(MonitorKind kind, framework::CWnd &parent)
{
    installGridContext(parent);
    switch (kind) {
    case KIND_ORBA: return listViewPage<COrbaDialog>(IDD_ORBA_PAGE, parent);
    case KIND_TERVALON: return listViewPage<CTervalonDialog>(IDD_TERVALON_PAGE, parent);
    case KIND_TERVALON_IO2400: return listViewPage<CTervalonIO2400Dialog>(IDD_TERVALON_IO2400_PAGE, parent);
    case KIND_FENN: return listViewPage<CFennDialog>(IDD_TERVALON_PAGE, parent);
    case KIND_ATS: return listViewPage<CDlgATS>(IDD_ATS_PAGE, parent);
    // The multi-device kinds: their containers.
    case KIND_DREVAN:
    case KIND_TERVALON2:
    case KIND_HALVENDOR:
    case KIND_TERVALON_PRO:
    case KIND_SORVIK8000:
        if (PageContext *context = programPageContext())
            return CreateContainerPage(kind, *context, parent);
        return nullptr;
    // Its own container.
    case KIND_SORVIK1200:
        if (PageContext *context = programPageContext()) {
            auto page = std::make_unique<Sorvik1200KindPage>(*context, parent);
            return page->Valid() ? std::move(page) : nullptr;
        }
        return nullptr;
    default:
        return nullptr;
    }
}
