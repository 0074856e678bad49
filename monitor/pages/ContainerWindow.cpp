/*
 * Adapts Qt to the message-style handlers of the container windows: a window's own show and hide
 * become WM_SHOWWINDOW, and slider actions become ScrollCode values.
 */
#include "monitor/pages/ContainerWindow.h"

#include "monitor/pages/ContainerScroll.h"

#include <QAbstractSlider>
#include <QEvent>

bool ShowToParentWatch::eventFilter(QObject *, QEvent *event)
{
    if (event->type() == QEvent::ShowToParent)
        m_window.SendMessage(WM_SHOWWINDOW, TRUE, 0);
    else if (event->type() == QEvent::HideToParent)
        m_window.SendMessage(WM_SHOWWINDOW, FALSE, 0);
    // Returning false lets the widget still handle the event itself.
    return false;
}

int ScrollCodeOfAction(int action)
{
    switch (action) {
    case QAbstractSlider::SliderSingleStepSub: return SCROLL_LINE_BACK;
    case QAbstractSlider::SliderSingleStepAdd: return SCROLL_LINE_ON;
    case QAbstractSlider::SliderPageStepSub: return SCROLL_PAGE_BACK;
    case QAbstractSlider::SliderPageStepAdd: return SCROLL_PAGE_ON;
    case QAbstractSlider::SliderMove: return SCROLL_THUMB_TRACK;
    case QAbstractSlider::SliderToMinimum: return SCROLL_TOP;
    case QAbstractSlider::SliderToMaximum: return SCROLL_BOTTOM;
    // Other actions give SCROLL_END, which ScrollAxis::Scroll ignores.
    default: return SCROLL_END;
    }
}
