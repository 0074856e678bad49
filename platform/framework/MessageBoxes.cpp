#include "platform/framework/MessageBoxes.h"

#include "platform/core/MessageBoxService.h"
#include "platform/framework/Wnd.h"

#include <QApplication>
#include <QMessageBox>
#include <QThread>

namespace framework {

namespace {

QMessageBox::Icon iconOf(UINT style)
{
    switch (style & MB_ICONMASK) {
    case MB_ICONSTOP: return QMessageBox::Critical;
    case MB_ICONQUESTION: return QMessageBox::Question;
    case MB_ICONEXCLAMATION: return QMessageBox::Warning;
    case MB_ICONINFORMATION: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
    }
}

struct Buttons
{
    QMessageBox::StandardButtons buttons;
    int firstAnswer;
};

Buttons buttonsOf(UINT style)
{
    switch (style & MB_TYPEMASK) {
    case MB_OKCANCEL: return {QMessageBox::Ok | QMessageBox::Cancel, IDOK};
    case MB_YESNOCANCEL: return {QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, IDYES};
    case MB_YESNO: return {QMessageBox::Yes | QMessageBox::No, IDYES};
    default: return {QMessageBox::Ok, IDOK};
    }
}

int answerOf(int button)
{
    switch (button) {
    case QMessageBox::Cancel: return IDCANCEL;
    case QMessageBox::Yes: return IDYES;
    case QMessageBox::No: return IDNO;
    default: return IDOK;
    }
}

QMessageBox *makeBox(HWND owner, const QString &text, const QString &caption, UINT style)
{
    CWnd *ownerWnd = CWnd::FromHandle(owner);
    QWidget *parent = ownerWnd && ownerWnd->GetWidget() ? ownerWnd->GetWidget()->window() : nullptr;
    auto *box = new QMessageBox(iconOf(style), caption, text, buttonsOf(style).buttons, parent);
    return box;
}

class QtMessageBoxes final : public platform::MessageBoxService
{
public:
    int show(HWND owner, const QString &text, const QString &caption, UINT style) override
    {
        if (QThread::currentThread() == qApp->thread()) {
            QMessageBox *box = makeBox(owner, text, caption, style);
            const int button = box->exec();
            delete box;
            return answerOf(button);
        }
        QMetaObject::invokeMethod(qApp, [owner, text, caption, style] {
            QMessageBox *box = makeBox(owner, text, caption, style);
            box->setAttribute(Qt::WA_DeleteOnClose);
            box->setModal(false);
            box->show();
        }, Qt::QueuedConnection);
        return buttonsOf(style).firstAnswer;
    }
};

} // namespace

void installQtMessageBoxes()
{
    static QtMessageBoxes service;
    // A service installed before (a test's) stays.
    platform::MessageBoxService *current = &platform::messageBoxes();
    platform::setMessageBoxService(nullptr);
    const bool isDefault = current == &platform::messageBoxes();
    platform::setMessageBoxService(isDefault ? &service : current);
}

} // namespace framework
