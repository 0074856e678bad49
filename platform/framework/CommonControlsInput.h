#pragma once
// Raw input of a control in the Windows vocabulary: mouse and key messages
// reach overridable On... handlers of the control, each of which may run the
// control's own handling (Default) or leave it out, as a subclass of a
// Windows control can.
#include "platform/core/WinTypes.h"

#include <QPoint>
#include <functional>

class QFocusEvent;
class QKeyEvent;
class QMouseEvent;
class QWidget;

constexpr UINT MK_LBUTTON = 0x0001;
constexpr UINT MK_RBUTTON = 0x0002;
constexpr UINT MK_SHIFT = 0x0004;
constexpr UINT MK_CONTROL = 0x0008;
constexpr UINT MK_MBUTTON = 0x0010;

// VK_RETURN and VK_ESCAPE come with the window messages (platform/core).
constexpr UINT VK_BACK = 0x08;
constexpr UINT VK_TAB = 0x09;
constexpr UINT VK_SHIFT = 0x10;
constexpr UINT VK_CONTROL = 0x11;
constexpr UINT VK_MENU = 0x12;
constexpr UINT VK_SPACE = 0x20;
constexpr UINT VK_PRIOR = 0x21;
constexpr UINT VK_NEXT = 0x22;
constexpr UINT VK_END = 0x23;
constexpr UINT VK_HOME = 0x24;
constexpr UINT VK_LEFT = 0x25;
constexpr UINT VK_UP = 0x26;
constexpr UINT VK_RIGHT = 0x27;
constexpr UINT VK_DOWN = 0x28;
constexpr UINT VK_INSERT = 0x2D;
constexpr UINT VK_DELETE = 0x2E;
constexpr UINT VK_F1 = 0x70;

// Bits of a key message's flags word (the high word of its lParam).
constexpr UINT KF_EXTENDED = 0x0100;
constexpr UINT KF_ALTDOWN = 0x2000;
constexpr UINT KF_REPEAT = 0x4000;

namespace framework {

struct WinKey
{
    UINT vk = 0;       // virtual key, 0 when the key has none
    UINT flags = 0;    // scan code in the low byte, KF_* above
    UINT charCode = 0; // character the key types (Ctrl+letter gives 1..26), 0 for none
};

// Keys map to the scan codes of a standard PC keyboard, so handlers that
// compare whole flags words (Delete of the navigation block is 0x153, the
// keypad's is 0x53) work the same on every platform.
WinKey winKeyFromQt(const QKeyEvent &event);
UINT mouseFlagsFromQt(const QMouseEvent &event);

} // namespace framework

class ControlInputRouter
{
public:
    virtual ~ControlInputRouter() = default;

    virtual void OnLButtonDown(UINT nFlags, QPoint point);
    virtual void OnLButtonUp(UINT nFlags, QPoint point);
    virtual void OnLButtonDblClk(UINT nFlags, QPoint point);
    virtual void OnRButtonDown(UINT nFlags, QPoint point);
    virtual void OnRButtonUp(UINT nFlags, QPoint point);
    virtual void OnMouseMove(UINT nFlags, QPoint point);
    virtual void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    // A control that handles a character does not call this base: the key
    // then stops at the control. One that does passes it on.
    virtual void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    virtual void OnSetFocus(QWidget *pOldWnd);
    virtual void OnKillFocus(QWidget *pNewWnd);

    // The control's own handling of the message being dispatched; runs at
    // most once per message.
    void Default();

    // Used by the control's views.
    void routeMouse(QWidget *control, QWidget *viewport, QMouseEvent *event, std::function<void()> base);
    void routeKey(QKeyEvent *event, std::function<void()> base);
    void routeFocus(QFocusEvent *event, std::function<void()> base);

private:
    std::function<void()> m_default;
    bool m_bCharPassedOn = false;
};
