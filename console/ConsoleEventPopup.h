#pragma once
// The console's event pop-up as the notification thread sees it: its calls
// are carried to the GUI thread, where the one EmptyFrameWnd lives.
namespace framework {
class CFrameWnd;
}
class EmptyFrameWnd;

// Installs the pop-up for `mainFrame`, the window whose state decides when
// the pop-up shows and which its open button brings back.
void InstallConsoleEventPopup(framework::CFrameWnd *mainFrame);
// The pop-up window once it was created (GUI thread; for tests).
EmptyFrameWnd *ConsoleEventPopupWindow();
