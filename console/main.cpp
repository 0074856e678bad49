#include "platform/framework/FrameWnd.h"
#include "platform/framework/WinApp.h"

#include <QMainWindow>
#include <QSplitter>

namespace {

// The console's main frame until its own classes take over: the menu, and
// the splitter with the tree pane on the left and the list pane on the right.
class ShellFrame : public framework::CFrameWnd
{
public:
    BOOL OnCreateClient(framework::CCreateContext *) override
    {
        auto *splitter = new QSplitter(GetMainWindow());
        for (UINT pane = 0; pane < 2; ++pane) {
            auto *view = new framework::CView;
            view->Create(splitter, nullptr, framework::AFX_IDW_PANE_FIRST + pane);
        }
        splitter->setSizes({250, 550});
        SetClientWidget(splitter);
        return TRUE;
    }
};

class ShellApp : public framework::CWinApp
{
public:
    ShellApp() : CWinApp(QStringLiteral("Velmora")) {}
    BOOL InitInstance() override
    {
        auto *frame = new ShellFrame;
        if (!frame->LoadFrame(103))
            return FALSE;
        m_pMainWnd = frame;
        frame->SetWindowText(QStringLiteral("Velmora"));
        frame->GetWidget()->resize(800, 600);
        frame->ShowWindow(framework::SW_SHOW);
        return TRUE;
    }
};

ShellApp theApp;

} // namespace

int main(int argc, char *argv[])
{
    return framework::AfxWinMain(argc, argv);
}
