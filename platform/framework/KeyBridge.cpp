#include "platform/framework/KeyBridge.h"

#include "platform/core/ThreadQueue.h"
#include "platform/framework/Wnd.h"

#include <QApplication>
#include <QKeyEvent>

namespace framework {

namespace {

// Set-1 scan codes of the letter keys A..Z, which the key flags carry.
constexpr BYTE kLetterScanCodes[26] = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32,
                                       0x31, 0x18, 0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};
constexpr BYTE kDigitScanCodes[10] = {0x0B, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A};

struct VirtualKey
{
    UINT vk = 0;
    BYTE scan = 0;
    bool extended = false;
};

VirtualKey virtualKey(int key)
{
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return {static_cast<UINT>('A' + key - Qt::Key_A), kLetterScanCodes[key - Qt::Key_A]};
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return {static_cast<UINT>('0' + key - Qt::Key_0), kDigitScanCodes[key - Qt::Key_0]};
    if (key >= Qt::Key_F1 && key <= Qt::Key_F12)
        return {static_cast<UINT>(0x70 + key - Qt::Key_F1), static_cast<BYTE>(key - Qt::Key_F1 < 10 ? 0x3B + key - Qt::Key_F1 : 0x57 + key - Qt::Key_F11)};
    switch (key) {
    case Qt::Key_Return: return {VK_RETURN, 0x1C};
    case Qt::Key_Enter: return {VK_RETURN, 0x1C, true};
    case Qt::Key_Escape: return {VK_ESCAPE, 0x01};
    case Qt::Key_Tab: return {0x09, 0x0F};
    case Qt::Key_Backspace: return {0x08, 0x0E};
    case Qt::Key_Space: return {0x20, 0x39};
    case Qt::Key_PageUp: return {0x21, 0x49, true};
    case Qt::Key_PageDown: return {0x22, 0x51, true};
    case Qt::Key_End: return {0x23, 0x4F, true};
    case Qt::Key_Home: return {0x24, 0x47, true};
    case Qt::Key_Left: return {0x25, 0x4B, true};
    case Qt::Key_Up: return {0x26, 0x48, true};
    case Qt::Key_Right: return {0x27, 0x4D, true};
    case Qt::Key_Down: return {0x28, 0x50, true};
    case Qt::Key_Insert: return {0x2D, 0x52, true};
    case Qt::Key_Delete: return {0x2E, 0x53, true};
    default: return {};
    }
}

// The lParam of a key message: repeat count 1, then the flags word of
// scan code, extended bit, Alt bit and previous-state bit.
LPARAM keyFlags(const VirtualKey &key, const QKeyEvent *event)
{
    WORD flags = key.scan;
    if (key.extended)
        flags |= 0x0100;
    if (event->modifiers() & Qt::AltModifier)
        flags |= 0x2000;
    if (event->isAutoRepeat())
        flags |= 0x4000;
    return MAKELPARAM(1, flags);
}

UINT characterOf(const VirtualKey &key, const QKeyEvent *event)
{
    // Ctrl with a letter gives the control character, as Windows does.
    if ((event->modifiers() & Qt::ControlModifier) && key.vk >= 'A' && key.vk <= 'Z')
        return key.vk - 'A' + 1;
    if (key.vk == VK_RETURN)
        return '\r';
    if (key.vk == VK_ESCAPE)
        return 0x1B;
    const QString text = event->text();
    return text.isEmpty() ? 0 : text.at(0).unicode();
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
        const VirtualKey key = virtualKey(keyEvent->key());
        if (!wnd || (key.vk == 0 && keyEvent->text().isEmpty()))
            return false;
        const LPARAM flags = keyFlags(key, keyEvent);
        if (deliver(wnd, WM_KEYDOWN, key.vk, flags))
            return true;
        const UINT character = characterOf(key, keyEvent);
        return character != 0 && deliver(wnd, WM_CHAR, character, flags);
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
