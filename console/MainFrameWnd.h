#pragma once
// Pelwick's main window: the frame of the map document with the group tree
// on the left and the device list on the right, its toolbar, status bar and
// tray icon, and the router of the program's private messages. Its title
// stays "Velmora", which a second copy of the program looks for.
#include "platform/framework/FrameWnd.h"
#include "platform/framework/TrayIcon.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QString>
#include <memory>
#include <span>

class CEmailDlg;
class CSMSDlg;
class CStatusBar;
class CToolBar;
class QTimer;
class SendEventThread;
class TrapSet;

class CMainFrameWnd : public framework::CFrameWnd
{
public:
    CMainFrameWnd();
    ~CMainFrameWnd() override;

    BOOL OnCreateClient(framework::CCreateContext *context) override;
    // The command's prompt from the string table, where the text before a
    // line break is the prompt.
    QString GetMessageString(UINT id) const override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    // Creates the program's registry keys and the log defaults that are
    // missing; FALSE at the first registry call that fails.
    static BOOL RegisterDefaults();

    CStatusBar *GetStatusBar() const { return m_statusBar; }
    CToolBar *GetToolBar() const { return m_toolBar; }
    framework::CMenu *GetTrayMenu() const { return m_trayMenu.get(); }

    // Ends the notification thread and its workers before the program
    // ends, so that none of them outlives the window or the program's
    // objects. Later calls do nothing.
    void StopNotificationThread();

protected:
    // Hides the window; the program keeps running in the tray.
    void OnClose() override;
    // Hides the window into the tray, or minimises it when there is no tray.
    void HideToTray();
    // Shows it again, hidden or minimised.
    void BringBack();

private:
    // Creation, in its order: toolbar, status bar, tray icon, clock timer,
    // registry defaults, menu texts, notification settings, threads.
    LRESULT OnCreate(WPARAM, LPARAM);
    bool CreateToolBar();
    void CreateStatusBar();
    void AddTrayIcon();
    void RemoveTrayIcon();
    // The auto-load flag and map path from the registry, the menu texts by
    // position, and the Autoload Map check mark.
    void LoadMenuTexts();
    void LoadTrayMenu();
    // The e-mail and SMS settings objects that the notification thread and
    // the router use; made once, before the notification thread starts.
    void CreateNotificationSettings();
    LRESULT OnDestroy(WPARAM, LPARAM);
    LRESULT OnTimer(WPARAM id, LPARAM);
    LRESULT OnChar(WPARAM character, LPARAM flags);
    void SendCloseToMonitor();

    // The router (private messages from the views, the workers and the tray).
    void MapRouter();
    void ForwardToTree(UINT message);
    void ForwardToList(UINT message);
    LRESULT OnUninstallClose(WPARAM, LPARAM);
    LRESULT OnDeviceStatus(WPARAM wParam, LPARAM lParam);
    // Takes the trap events waiting in TrapEventQueue a slice at a time, in
    // turns of a while each on a timer, a few milliseconds apart at the
    // nearest, until none is left.
    LRESULT OnTrapEvents(WPARAM, LPARAM);
    void TakeTrapEvents();
    void ShowLastTrap(const TrapSet &trap);
    // The status bar as if each trap had been shown in turn.
    void ShowLastTraps(std::span<const TrapSet> traps);
    LRESULT OnTrapAcknowledged(WPARAM wParam, LPARAM);
    LRESULT OnTrayNotify(WPARAM id, LPARAM mouse);
    LRESULT OnSetTrayIcon(WPARAM which, LPARAM);
    LRESULT OnCheckMenuItem(WPARAM command, LPARAM state);
    LRESULT OnShowMessage(WPARAM wParam, LPARAM style);
    LRESULT OnModemState(WPARAM comPort, LPARAM simLocked);
    // The SMS settings lose PIN authentication: the dialog object and the
    // registry. False, after "Register Fail!", when the key cannot be opened.
    bool SwitchPinAuthenticationOff();
    // The SMS settings object's share of WM_MODEM_STATE and of the wrong-PIN
    // notice: its stored modem and SIM state, its PIN flag and open window.
    void SetSmsModemState(int comPort, int simLocked);
    void SetSmsPinAuthenticationOff();

    // Commands.
    void MapCommands();
    void OnFileSave();
    void OnFileSaveAs();
    // The save-file dialog of Save As with the IP mode's extension added;
    // empty when cancelled.
    QString AskMapPathToSave();
    LRESULT NewMap(WPARAM, LPARAM);
    void OnAutoloadMap();
    void OnBackgroundColor();
    void OnBackgroundImage();
    void OnHelpContent();
    void OnIpVersionSelection();
    LRESULT OnSaveAndSwitchIp(WPARAM, LPARAM);
    void SwitchIpVersion(int ipMode);
    void OnShowDeviceMonitor();
    // Ends the program, once no log file is being written.
    void OnExit();

    // The device monitors the pipe had served when the last one was started
    // (by the program at its start, or by "Open Quorlane").
    unsigned m_clientsServedAtMonitorStart = 0;
    HWND m_hListWnd = 0;
    HWND m_hTreeWnd = 0;
    int m_bIconStyle = 1;
    framework::NOTIFYICONDATA m_trayIcon;
    std::unique_ptr<framework::CMenu> m_trayMenu;
    bool m_trayMenuOpen = false;
    // The program is ending on a request without a question.
    bool m_ending = false;
    bool m_trapTurnDue = false;
    QPointer<QTimer> m_trapTurn;
    QElapsedTimer m_lastTrapTurn;
    CStatusBar *m_statusBar = nullptr;
    CToolBar *m_toolBar = nullptr;
    unsigned m_nTicks = 0;
    std::unique_ptr<CEmailDlg> m_pEmailDlg;
    std::unique_ptr<CSMSDlg> m_pSmsDlg;
    std::unique_ptr<SendEventThread> m_notification;
    // Kept for the program's life: the list reads it after the post.
    QString m_strBackgroundImage;
};
