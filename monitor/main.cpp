#include "monitor/core/QuorlaneIds.h"
#include "platform/framework/Dialog.h"
#include "platform/framework/WinApp.h"

namespace {

// The device monitor until its own classes take over: the main dialog, run modally.
class ShellApp : public framework::CWinApp
{
public:
    BOOL InitInstance() override
    {
        framework::CDialog dialog(IDD_QUORLANE_DIALOG);
        m_pMainWnd = &dialog;
        dialog.DoModal();
        return FALSE;
    }
};

ShellApp theApp;

} // namespace

int main(int argc, char *argv[])
{
    return framework::AfxWinMain(argc, argv);
}
