#include "monitor/ui/KindPage.h"

#include "monitor/pages/ContainerKindPage.h"
#include "monitor/pages/Sorvik1200Dialog.h"
#include "monitor/ui/QuorlaneApp.h"
#include "monitor/ui/QuorlaneDlg.h"

namespace {

// The program's document, file and link to the console, for the pages; none
// outside the program.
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
    switch (kind) {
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
