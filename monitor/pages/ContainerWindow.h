#pragma once
// What the container windows (the multi-device containers and the Sorvik
// 1200 page) share of Qt: their own show and hide as WM_SHOWWINDOW, and
// their scroll bars' actions as scroll codes.
#include "platform/framework/Wnd.h"

#include <QObject>

// Sends WM_SHOWWINDOW to `window` for its own show and hide, not its
// parent's; install it on the window's widget.
class ShowToParentWatch final : public QObject
{
public:
    explicit ShowToParentWatch(framework::CWnd &window) : m_window(window) {}

protected:
    bool eventFilter(QObject *, QEvent *event) override;

private:
    framework::CWnd &m_window;
};

// The ScrollCode of a QAbstractSlider::SliderAction.
int ScrollCodeOfAction(int action);
