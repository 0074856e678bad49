/*
 * Pulls a dialog that the framework made a top-level window back into its parent as a plain child.
 */
#include "monitor/pages/ChildWindow.h"

#include <QWidget>

void KeepInsideParent(QWidget *widget)
{
    if (!widget || !widget->parentWidget() || !widget->isWindow())
        return;
    const QRect geometry = widget->geometry();
    const bool shown = !widget->isHidden();
    // Changing window flags hides a widget, so geometry and visibility are saved first and
    // restored.
    widget->setWindowFlags(Qt::Widget);
    widget->setGeometry(geometry);
    widget->setVisible(shown);
}
