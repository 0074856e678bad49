#include "platform/framework/ModalRun.h"

#include <QApplication>
#include <QWidget>

namespace framework {

bool bringModalWindowToFront()
{
    QWidget *window = QApplication::activeModalWidget();
    if (!window || !window->isVisible())
        return false;
    window->raise();
    window->activateWindow();
    return true;
}

} // namespace framework
