#pragma once
// Pelwick's main window: the frame of the map document with the group tree
// on the left and the device list on the right. Its title stays "Velmora",
// which a second copy of the program looks for.
#include "platform/framework/FrameWnd.h"

class CMainFrameWnd : public framework::CFrameWnd
{
public:
    CMainFrameWnd();

    BOOL OnCreateClient(framework::CCreateContext *context) override;
    // File > New first empties the device monitor, then runs as usual.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    // Hides the window; the program keeps running.
    void OnClose() override;

private:
    // Also starts the close-request watcher and the notification thread.
    LRESULT OnCreate(WPARAM, LPARAM);
    // Tells the device monitor to end.
    LRESULT OnDestroy(WPARAM, LPARAM);
    void SendCloseToMonitor();
    // The uninstaller's close request: ends the program at once.
    LRESULT OnUninstallClose(WPARAM, LPARAM);
    // wParam the 8-bit address, lParam the event kind.
    LRESULT OnDeviceStatus(WPARAM wParam, LPARAM lParam);
    // wParam a TrapSet the frame owns.
    LRESULT OnShowLastTrap(WPARAM wParam, LPARAM);
    // The auto-load flag and the stored map path from the registry.
    void ReadLoadMapSettings();
    // The default map: "NewMap" beside the program in the open map's IP mode.
    LRESULT NewMap(WPARAM, LPARAM);
    LRESULT OnRegisterTreeView(WPARAM tree, LPARAM);
    LRESULT OnRegisterListView(WPARAM list, LPARAM);
    // Ends the program, once no log file is being written.
    void OnExit();

    HWND m_hListWnd = 0;
    HWND m_hTreeWnd = 0;
};
