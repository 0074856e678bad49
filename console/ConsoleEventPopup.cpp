#include "console/ConsoleEventPopup.h"

#include "console/EmptyFrameWnd.h"
#include "notify/EventPopup.h"
#include "platform/core/PostCall.h"
#include "platform/framework/FrameWnd.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QWidget>
#include <atomic>
#include <memory>
#include <mutex>
#include <optional>

namespace {

class ConsoleEventPopup final : public QObject, public EventPopup
{
public:
    ConsoleEventPopup() { moveToThread(QCoreApplication::instance()->thread()); }

    // GUI thread.
    void attach(framework::CFrameWnd *frame)
    {
        if (m_mainWidget)
            m_mainWidget->removeEventFilter(this);
        m_mainFrame = frame->GetSafeHwnd();
        m_mainWidget = frame->GetWidget();
        m_mainWidget->installEventFilter(this);
        noteMainWindow();
        m_window.reset();
    }

    void Create() override
    {
        platform::PostCall(this, [this] { window(); });
    }

    bool MainWindowAway() const override { return m_away; }

    // The window shows one event, the newest. In a storm the events come
    // faster than the GUI thread can show them one by one, and a call
    // carried for each would keep that thread from the map's own trap
    // events; so one call is in flight at most and shows the newest event
    // at the time it runs.
    void ShowEvent(const TrapSet &event) override
    {
        {
            std::lock_guard lock(m_pendingMutex);
            const bool inFlight = m_pending.has_value();
            m_pending = event;
            if (inFlight)
                return;
        }
        platform::PostCall(this, [this] { showPending(); });
    }

    EmptyFrameWnd *existing() const { return m_window.get(); }

protected:
    bool eventFilter(QObject *object, QEvent *event) override
    {
        if (object == m_mainWidget && (event->type() == QEvent::Show || event->type() == QEvent::Hide
                                       || event->type() == QEvent::WindowStateChange))
            noteMainWindow();
        return false;
    }

private:
    void showPending()
    {
        TrapSet event;
        {
            std::lock_guard lock(m_pendingMutex);
            event = std::move(*m_pending);
            m_pending.reset();
        }
        EmptyFrameWnd &popup = window();
        popup.SetEvent(event);
        // One already up is only repainted. Taken down and put up again at
        // once, a window manager may map it anew without its stay-on-top
        // state, and the main window, brought back, would cover it.
        if (popup.IsWindowVisible())
            popup.Invalidate();
        else
            popup.ShowWindow(framework::SW_SHOWNORMAL);
    }

    // Made at the first call: by the notification thread's start, else by
    // the first event.
    EmptyFrameWnd &window()
    {
        if (!m_window) {
            m_window = std::make_unique<EmptyFrameWnd>(m_mainFrame);
            const QScreen *screen = QGuiApplication::primaryScreen();
            m_window->Create(screen ? screen->geometry().size() : QSize(1024, 768));
        }
        return *m_window;
    }

    void noteMainWindow()
    {
        m_away = !m_mainWidget || !m_mainWidget->isVisible() || m_mainWidget->isMinimized();
    }

    HWND m_mainFrame = 0;
    QPointer<QWidget> m_mainWidget;
    std::atomic<bool> m_away{true};
    std::unique_ptr<EmptyFrameWnd> m_window;
    std::mutex m_pendingMutex;
    std::optional<TrapSet> m_pending;
};

ConsoleEventPopup &popup()
{
    // Lives as long as the process: the notification thread may call it to the end.
    static auto *instance = new ConsoleEventPopup;
    return *instance;
}

} // namespace

void InstallConsoleEventPopup(framework::CFrameWnd *mainFrame)
{
    popup().attach(mainFrame);
    SetEventPopup(&popup());
}

EmptyFrameWnd *ConsoleEventPopupWindow()
{
    return popup().existing();
}
