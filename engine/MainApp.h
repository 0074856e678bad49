#pragma once
// Pelwick's application object: the start-up that decides whether this copy
// may run (only one copy may own the SNMP trap port), prepares what the
// console shares, makes the map document with its frame and views, and
// starts the device monitor.
#include "platform/framework/WinApp.h"

#include <QString>
#include <functional>
#include <memory>

namespace framework {
class CFrameWnd;
class CView;
}
class ShowRequestListener;

class CMainApp : public framework::CWinApp
{
public:
    // The application name and the main window's title.
    static inline const QString kAppName = QStringLiteral("Velmora");

    // `newFrame` and `newView` make the main frame and the group tree view
    // for the document template.
    CMainApp(std::function<framework::CFrameWnd *()> newFrame, std::function<framework::CView *()> newView);
    ~CMainApp() override;

    BOOL InitInstance() override;

    // 0 when UDP port 162 can be bound ([::] first, else 0.0.0.0), 1 when
    // another program owns it. Leaves no socket open.
    static int ProbeTrapPort();
    // "Quorlane" beside the program.
    static QString GetDeviceMonitorPath();
    // Starts Quorlane, not waited for; a failure is silent.
    static BOOL StartDeviceMonitor();

    // Whether both texts parse as IPv6 addresses with the same 16 bytes.
    static BOOL CompareIPv6Address(const QString &a, const QString &b);
    // Whether two address texts name one device: equal texts, or one IPv6
    // address written two ways. An IPv4 text never equals an IPv6 one.
    static BOOL IsSameIpAddress(const QString &a, const QString &b);

    // The main window, stored once it is shown.
    HWND m_hMainWnd = 0;

private:
    std::function<framework::CFrameWnd *()> m_newFrame;
    std::function<framework::CView *()> m_newView;
    std::unique_ptr<ShowRequestListener> m_showRequests;
};
