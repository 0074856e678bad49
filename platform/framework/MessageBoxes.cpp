#include "platform/framework/MessageBoxes.h"

#include "platform/core/AnsweringWait.h"
#include "platform/core/MessageBoxService.h"
#include "platform/core/PostCall.h"
#include "platform/framework/ModalRun.h"
#include "platform/framework/Wnd.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QThread>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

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

QMessageBox::StandardButtons buttonsOf(UINT style)
{
    switch (style & MB_TYPEMASK) {
    case MB_OKCANCEL: return QMessageBox::Ok | QMessageBox::Cancel;
    case MB_YESNOCANCEL: return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case MB_YESNO: return QMessageBox::Yes | QMessageBox::No;
    default: return QMessageBox::Ok;
    }
}

// The button Enter presses; NoButton leaves Qt's choice, the first.
QMessageBox::StandardButton defaultButtonOf(UINT style)
{
    if ((style & MB_DEFMASK) != MB_DEFBUTTON2)
        return QMessageBox::NoButton;
    switch (style & MB_TYPEMASK) {
    case MB_OKCANCEL: return QMessageBox::Cancel;
    case MB_YESNOCANCEL:
    case MB_YESNO: return QMessageBox::No;
    default: return QMessageBox::NoButton;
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

// What closing a box answers: its Cancel, else its No, else its OK.
int closeAnswerOf(UINT style)
{
    switch (style & MB_TYPEMASK) {
    case MB_OKCANCEL:
    case MB_YESNOCANCEL: return IDCANCEL;
    case MB_YESNO: return IDNO;
    default: return IDOK;
    }
}

// A box of `style` over `owner`'s window, which takes the box with it when
// it goes.
QMessageBox *newBox(HWND owner, const QString &text, const QString &caption, UINT style)
{
    CWnd *ownerWnd = CWnd::FromHandle(owner);
    QWidget *parent = ownerWnd && ownerWnd->GetWidget() ? ownerWnd->GetWidget()->window() : nullptr;
    return new QMessageBox(iconOf(style), caption, text, buttonsOf(style), parent);
}

// On the user-interface thread only.
int runModalBox(HWND owner, const QString &text, const QString &caption, UINT style)
{
    // A program on its way out asks no more questions: the answer is the
    // one that does nothing.
    if (modalRunsEnded())
        return closeAnswerOf(style);
    // The owner may go while the box is open.
    QPointer<QMessageBox> box = newBox(owner, text, caption, style);
    if (const QMessageBox::StandardButton button = defaultButtonOf(style); button != QMessageBox::NoButton)
        box->setDefaultButton(button);
    box->setWindowModality(Qt::ApplicationModal);
    box->show();
    runModal(box.data(), &QDialog::finished);
    if (!box)
        return closeAnswerOf(style);
    QAbstractButton *pressed = box->clickedButton();
    const int answer = pressed ? answerOf(box->standardButton(pressed)) : closeAnswerOf(style);
    delete box.data();
    return answer;
}

// On the user-interface thread only. The box goes with its owner, and
// with its OK.
void showModelessBox(HWND owner, const QString &text, const QString &caption, UINT style)
{
    if (modalRunsEnded())
        return;
    QMessageBox *box = newBox(owner, text, caption, style);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::NonModal);
    box->show();
    // In front, as a box asking for the user's eye is.
    box->raise();
    box->activateWindow();
}

// The answer a worker waits for; the first answer given counts.
class PendingAnswer
{
public:
    void give(int answer)
    {
        {
            std::lock_guard lock(m_mutex);
            if (!m_answer)
                m_answer = answer;
        }
        m_given.notify_all();
    }
    int wait()
    {
        std::unique_lock lock(m_mutex);
        m_given.wait(lock, [this] { return m_answer.has_value(); });
        return *m_answer;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_given;
    std::optional<int> m_answer;
};

// Travels with the request to the user-interface thread. A request that is
// dropped unrun, because the application ends first, answers with the
// default as it goes, so no worker waits for a loop that is gone.
class Reply
{
public:
    Reply(std::shared_ptr<PendingAnswer> pending, int fallback) : m_pending(std::move(pending)), m_fallback(fallback) {}
    Reply(const Reply &) = delete;
    Reply &operator=(const Reply &) = delete;
    ~Reply() { m_pending->give(m_fallback); }
    void give(int answer) { m_pending->give(answer); }

private:
    std::shared_ptr<PendingAnswer> m_pending;
    int m_fallback;
};

class QtMessageBoxes final : public platform::MessageBoxService
{
public:
    int show(HWND owner, const QString &text, const QString &caption, UINT style) override
    {
        const int fallback = closeAnswerOf(style);
        if (!qApp || QCoreApplication::closingDown())
            return fallback;
        if (QThread::currentThread() == qApp->thread())
            return runModalBox(owner, text, caption, style);

        auto pending = std::make_shared<PendingAnswer>();
        auto reply = std::make_shared<Reply>(pending, fallback);
        const std::thread::id asker = std::this_thread::get_id();
        platform::PostCall(qApp, [reply = std::move(reply), asker, owner, text, caption, style] {
            platform::RunWhenItHoldsNoOtherWork(
                asker, [reply, owner, text, caption, style] { reply->give(runModalBox(owner, text, caption, style)); });
        });
        return pending->wait();
    }

    void showModeless(HWND owner, const QString &text, const QString &caption, UINT style) override
    {
        if (!qApp || QCoreApplication::closingDown())
            return;
        if (QThread::currentThread() == qApp->thread())
            return showModelessBox(owner, text, caption, style);
        platform::PostCall(qApp, [owner, text, caption, style] { showModelessBox(owner, text, caption, style); });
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
