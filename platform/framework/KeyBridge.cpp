#include "platform/framework/KeyBridge.h"

#include "platform/core/ThreadQueue.h"
#include "platform/framework/CommonControlsInput.h"
#include "platform/framework/Wnd.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>

namespace framework {

namespace {

// The lParam of a key message: repeat count 1 and the flags word.
LPARAM keyFlags(const WinKey &key)
{
    return MAKELPARAM(1, static_cast<WORD>(key.flags));
}

// Qt offers a key press to the focus widget and then to each parent in
// turn while none accepts it; the filter sees every one of these offers.
// One press is one dispatch: it is pre-translated once, and its key
// messages reach one window, the first one on the way up that handles
// them. A control that handles the key itself (its OnChar) accepts it, so
// the windows above never see it. A key pressed in a modal window stays in
// it: the windows it blocks neither pre-translate nor handle it, and a Qt
// dialog or box keeps its own Escape and Enter.
class KeyBridge : public QObject
{
protected:
    bool eventFilter(QObject *object, QEvent *event) override
    {
        if (event->type() == QEvent::KeyRelease) {
            m_dispatch = Dispatch();
            return false;
        }
        if (event->type() != QEvent::KeyPress || !object->isWidgetType())
            return false;
        auto *widget = static_cast<QWidget *>(object);
        const WinKey key = winKeyFromQt(*static_cast<QKeyEvent *>(event));
        if (!isOfferedUpward(widget, event)) {
            m_dispatch = Dispatch{event, widget};
            if (key.vk == 0 && key.charCode == 0)
                return false;
            if (preTranslate(widget, key)) {
                m_dispatch.taken = true;
                event->accept();
                return true;
            }
        } else if (m_dispatch.taken) {
            // A window below has taken it: the windows above never hear of it.
            event->accept();
            return true;
        }
        CWnd *wnd = CWnd::KeyOwnerOf(widget);
        if (!wnd || wnd == m_dispatch.window)
            return false;
        m_dispatch.window = wnd;
        // A handler may run a modal loop whose own keys go through here.
        Dispatch current = m_dispatch;
        current.taken = offer(wnd, key);
        m_dispatch = current;
        return false;
    }

private:
    struct Dispatch
    {
        const QEvent *event = nullptr;
        QPointer<QWidget> receiver;
        // The window last offered the key, and whether one took it.
        CWnd *window = nullptr;
        bool taken = false;
    };

    // The press being dispatched, offered to a parent of its first receiver.
    bool isOfferedUpward(QWidget *widget, QEvent *event) const
    {
        return event == m_dispatch.event && m_dispatch.receiver && widget != m_dispatch.receiver
               && widget->isAncestorOf(m_dispatch.receiver);
    }

    static bool preTranslate(QWidget *widget, const WinKey &key)
    {
        CWnd *wnd = CWnd::KeyOwnerOf(widget);
        if (!wnd)
            return false;
        return preTranslate(wnd, WM_KEYDOWN, key.vk, keyFlags(key))
               || (key.charCode != 0 && preTranslate(wnd, WM_CHAR, key.charCode, keyFlags(key)));
    }

    static bool preTranslate(CWnd *wnd, UINT message, WPARAM wParam, LPARAM lParam)
    {
        MSG msg;
        msg.hwnd = wnd->GetSafeHwnd();
        msg.message = message;
        msg.wParam = wParam;
        msg.lParam = lParam;
        platform::ThreadQueue *queue = platform::ThreadQueue::current();
        return queue->pump() ? queue->pump()->PreTranslateMessage(&msg) : platform::WalkPreTranslateTree(&msg);
    }

    // The key's messages to the window's own handlers; true when it has any.
    static bool offer(CWnd *wnd, const WinKey &key)
    {
        const bool keyDown = wnd->HasMessageHandler(WM_KEYDOWN);
        const bool character = key.charCode != 0 && wnd->HasMessageHandler(WM_CHAR);
        if (keyDown)
            wnd->WindowProc(WM_KEYDOWN, key.vk, keyFlags(key));
        if (character)
            wnd->WindowProc(WM_CHAR, key.charCode, keyFlags(key));
        return keyDown || character;
    }

    Dispatch m_dispatch;
};

} // namespace

void installKeyBridge()
{
    static KeyBridge *bridge = nullptr;
    if (bridge)
        return;
    bridge = new KeyBridge;
    qApp->installEventFilter(bridge);
}

} // namespace framework
