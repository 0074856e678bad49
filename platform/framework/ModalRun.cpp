#include "platform/framework/ModalRun.h"

#include "platform/framework/Dialog.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QWidget>

namespace framework {

namespace {

// Popups stack: closing the innermost uncovers the next.
void closePopups()
{
    while (QPointer<QWidget> popup = QApplication::activePopupWidget()) {
        if (!popup->close() && popup)
            popup->hide();
        if (QApplication::activePopupWidget() == popup)
            return;
    }
}

// Our dialogs end by their own loops, which the quit has ended already;
// closing one would run its Cancel.
bool isOurDialog(QWidget *window)
{
    return dynamic_cast<CDialog *>(CWnd::KeyOwnerOf(window)) != nullptr;
}

void closeModalWindows()
{
    while (QPointer<QWidget> window = QApplication::activeModalWidget()) {
        if (isOurDialog(window))
            return;
        // A box without a button for its close box refuses to close.
        if (!window->close() && window) {
            if (auto *dialog = qobject_cast<QDialog *>(window.data()))
                dialog->reject();
            else
                window->hide();
        }
        if (QApplication::activeModalWidget() == window)
            return;
    }
}

} // namespace

void endModalWindowsOnQuit()
{
    platform::ThreadQueue *queue = platform::ThreadQueue::current();
    static thread_local QPointer<platform::ThreadQueue> listened;
    if (listened == queue)
        return;
    listened = queue;
    QObject::connect(queue, &platform::ThreadQueue::quitting, queue, [] {
        closePopups();
        closeModalWindows();
    });
}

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
