#include "platform/framework/KeyBridge.h"

#include "platform/core/ThreadQueue.h"
#include "platform/framework/CommonControlsInput.h"
#include "platform/framework/Wnd.h"

#include <QApplication>
#include <QKeyEvent>

namespace framework {

namespace {

// The lParam of a key message: repeat count 1 and the flags word.
LPARAM keyFlags(const WinKey &key)
{
    return MAKELPARAM(1, static_cast<WORD>(key.flags));
}

class KeyBridge : public QObject
{
protected:
    bool eventFilter(QObject *object, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress || !object->isWidgetType())
            return false;
        auto *keyEvent = static_cast<QKeyEvent *>(event);
        CWnd *wnd = CWnd::OwnerOf(static_cast<QWidget *>(object));
        const WinKey key = winKeyFromQt(*keyEvent);
        if (!wnd || (key.vk == 0 && key.charCode == 0))
            return false;
        const LPARAM flags = keyFlags(key);
        if (deliver(wnd, WM_KEYDOWN, key.vk, flags))
            return true;
        return key.charCode != 0 && deliver(wnd, WM_CHAR, key.charCode, flags);
    }

private:
    // Pre-translation first; then the window's own handler, if it maps one.
    static bool deliver(CWnd *wnd, UINT message, WPARAM wParam, LPARAM lParam)
    {
        MSG msg;
        msg.hwnd = wnd->GetSafeHwnd();
        msg.message = message;
        msg.wParam = wParam;
        msg.lParam = lParam;
        platform::ThreadQueue *queue = platform::ThreadQueue::current();
        if (queue->pump() ? queue->pump()->PreTranslateMessage(&msg) : platform::WalkPreTranslateTree(&msg))
            return true;
        if (wnd->HasMessageHandler(message))
            wnd->WindowProc(message, wParam, lParam);
        return false;
    }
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
