#include "monitor/grid/GridContext.h"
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

} // namespace

// The kind pages come with their own classes; until a kind has one, its
// records are dropped at the seam.
std::unique_ptr<KindPage> CreateKindPage(MonitorKind, framework::CWnd &parent)
{
    installGridContext(parent);
    return nullptr;
}
