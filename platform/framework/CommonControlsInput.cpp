/*
 * Translates Qt key and mouse events into Windows key codes, key flags and mouse flags, and
 * dispatches a control's Qt events to its virtual On... handlers. Each route method installs the
 * control's own Qt handling as m_default, calls the matching handler, then restores whatever was
 * installed before. Because of that restore, routing nested inside a handler leaves the outer
 * message intact. A handler that calls Default runs the Qt handling once, and one that does not
 * call it suppresses it.
 */
#include "platform/framework/CommonControlsInput.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

namespace framework {
namespace {

constexpr UINT kVkReturn = 0x0D;
constexpr UINT kVkEscape = 0x1B;

struct KeyCode
{
    int key;
    UINT vk;
    UINT scan;
    bool extended; // navigation-block keys; their keypad twins are not
};

// Scan codes of set 1, as a PC keyboard reports them.
constexpr KeyCode kKeys[] = {
    {Qt::Key_Escape, kVkEscape, 0x01, false},
    {Qt::Key_Backspace, VK_BACK, 0x0E, false},
    {Qt::Key_Tab, VK_TAB, 0x0F, false},
    {Qt::Key_Backtab, VK_TAB, 0x0F, false},
    {Qt::Key_Return, kVkReturn, 0x1C, false},
    {Qt::Key_Enter, kVkReturn, 0x1C, true},
    {Qt::Key_Space, VK_SPACE, 0x39, false},
    {Qt::Key_Shift, VK_SHIFT, 0x2A, false},
    {Qt::Key_Control, VK_CONTROL, 0x1D, false},
    {Qt::Key_Alt, VK_MENU, 0x38, false},
    {Qt::Key_Insert, VK_INSERT, 0x52, true},
    {Qt::Key_Delete, VK_DELETE, 0x53, true},
    {Qt::Key_Home, VK_HOME, 0x47, true},
    {Qt::Key_End, VK_END, 0x4F, true},
    {Qt::Key_PageUp, VK_PRIOR, 0x49, true},
    {Qt::Key_PageDown, VK_NEXT, 0x51, true},
    {Qt::Key_Up, VK_UP, 0x48, true},
    {Qt::Key_Down, VK_DOWN, 0x50, true},
    {Qt::Key_Left, VK_LEFT, 0x4B, true},
    {Qt::Key_Right, VK_RIGHT, 0x4D, true},
};

// Scan codes of the letters A..Z and the digits 0..9.
constexpr UINT kLetterScan[26] = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32,
                                  0x31, 0x18, 0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};
constexpr UINT kDigitScan[10] = {0x0B, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A};
constexpr UINT kFunctionScan[12] = {0x3B, 0x3C, 0x3D, 0x3E, 0x3F, 0x40, 0x41, 0x42, 0x43, 0x44, 0x57, 0x58};

} // namespace

WinKey winKeyFromQt(const QKeyEvent &event)
{
    WinKey out;
    const int key = event.key();
    // Keypad keys carry Qt::KeypadModifier. This keeps keypad digits out of the digit branch and
    // decides the extended bit below.
    const bool keypad = event.modifiers() & Qt::KeypadModifier;
    if (key >= Qt::Key_A && key <= Qt::Key_Z) {
        out.vk = UINT('A' + (key - Qt::Key_A));
        // Letters map directly whatever the Shift state: Qt::Key_C gives vk 'C' and the scan code
        // kLetterScan[2].
        out.flags = kLetterScan[key - Qt::Key_A];
    } else if (key >= Qt::Key_0 && key <= Qt::Key_9 && !keypad) {
        // Keypad digits skip this branch and find no entry in kKeys. They therefore get vk 0 and
        // no scan code, though they still type their character below.
        out.vk = UINT('0' + (key - Qt::Key_0));
        out.flags = kDigitScan[key - Qt::Key_0];
    } else if (key >= Qt::Key_F1 && key <= Qt::Key_F12) {
        out.vk = VK_F1 + UINT(key - Qt::Key_F1);
        out.flags = kFunctionScan[key - Qt::Key_F1];
    } else {
        // Keys found in no table, such as punctuation, keep vk 0 and flags 0 apart from the Alt
        // and repeat bits.
        for (const KeyCode &k : kKeys) {
            if (k.key != key)
                continue;
            out.vk = k.vk;
            out.flags = k.scan;
            // Enter is extended on the keypad only; the others the other way round.
            const bool extended = key == Qt::Key_Enter ? true : (k.extended && !keypad);
            if (extended)
                out.flags |= KF_EXTENDED;
            break;
        }
    }
    if (event.modifiers() & Qt::AltModifier)
        out.flags |= KF_ALTDOWN;
    if (event.isAutoRepeat())
        out.flags |= KF_REPEAT;

    // Ctrl+letter gives the control character of that letter, so Ctrl+C types 3 whether or not
    // Shift is held. Delete is kept out of the text branch, so it types nothing even when Qt gives
    // it text.
    if ((event.modifiers() & Qt::ControlModifier) && key >= Qt::Key_A && key <= Qt::Key_Z)
        out.charCode = UINT(key - Qt::Key_A + 1);
    else if (key == Qt::Key_Return || key == Qt::Key_Enter)
        out.charCode = '\r';
    else if (key == Qt::Key_Escape)
        out.charCode = 0x1B;
    else if (key == Qt::Key_Backspace)
        out.charCode = '\b';
    else if (key == Qt::Key_Tab || key == Qt::Key_Backtab)
        out.charCode = '\t';
    else if (!event.text().isEmpty() && event.text().at(0).unicode() >= 0x20 && key != Qt::Key_Delete)
        out.charCode = event.text().at(0).unicode();
    return out;
}

UINT mouseFlagsFromQt(const QMouseEvent &event)
{
    UINT flags = 0;
    // buttons() is the set held after the event, so a release no longer includes the button just
    // released.
    if (event.buttons() & Qt::LeftButton)
        flags |= MK_LBUTTON;
    if (event.buttons() & Qt::RightButton)
        flags |= MK_RBUTTON;
    if (event.buttons() & Qt::MiddleButton)
        flags |= MK_MBUTTON;
    if (event.modifiers() & Qt::ShiftModifier)
        flags |= MK_SHIFT;
    if (event.modifiers() & Qt::ControlModifier)
        flags |= MK_CONTROL;
    return flags;
}

} // namespace framework

void ControlInputRouter::OnLButtonDown(UINT, QPoint) { Default(); }
void ControlInputRouter::OnLButtonUp(UINT, QPoint) { Default(); }
void ControlInputRouter::OnLButtonDblClk(UINT, QPoint) { Default(); }
void ControlInputRouter::OnRButtonDown(UINT, QPoint) { Default(); }
void ControlInputRouter::OnRButtonUp(UINT, QPoint) { Default(); }
void ControlInputRouter::OnMouseMove(UINT, QPoint) { Default(); }
void ControlInputRouter::OnKeyDown(UINT, UINT, UINT) { Default(); }
// Qt handles a key's typing together with the key itself (OnKeyDown); a
// character that reaches this base is not the control's, and goes on to
// the windows above it unless Qt's handling took the key.
void ControlInputRouter::OnChar(UINT, UINT, UINT)
{
    m_bCharPassedOn = true;
}
void ControlInputRouter::OnSetFocus(QWidget *) { Default(); }
void ControlInputRouter::OnKillFocus(QWidget *) { Default(); }

void ControlInputRouter::Default()
{
    std::function<void()> run;
    // Swapped out before it runs, so a second Default for the same message finds nothing, even one
    // made from inside run.
    run.swap(m_default);
    if (run)
        run();
}

void ControlInputRouter::routeMouse(QWidget *control, QWidget *viewport, QMouseEvent *event,
                                    std::function<void()> base)
{
    std::function<void()> saved;
    // The handler installed by an outer dispatch is set aside here and restored at the end, so
    // nested routing does not lose it.
    saved.swap(m_default);
    m_default = std::move(base);
    // Handlers get points in the control's coordinates, while the event arrives in the viewport's
    // coordinates.
    const QPoint point = viewport->mapTo(control, event->position().toPoint());
    const UINT flags = framework::mouseFlagsFromQt(*event);
    switch (event->type()) {
    // Middle-button presses and other presses have no handler and go straight to the control's own
    // handling.
    case QEvent::MouseButtonPress:
        if (event->button() == Qt::LeftButton)
            OnLButtonDown(flags, point);
        else if (event->button() == Qt::RightButton)
            OnRButtonDown(flags, point);
        else
            Default();
        break;
    case QEvent::MouseButtonRelease:
        if (event->button() == Qt::LeftButton)
            OnLButtonUp(flags, point);
        else if (event->button() == Qt::RightButton)
            OnRButtonUp(flags, point);
        else
            Default();
        break;
    // Only left double-clicks have a handler; a right double-click goes to Default.
    case QEvent::MouseButtonDblClick:
        if (event->button() == Qt::LeftButton)
            OnLButtonDblClk(flags, point);
        else
            Default();
        break;
    case QEvent::MouseMove:
        OnMouseMove(flags, point);
        break;
    default:
        Default();
        break;
    }
    m_default = std::move(saved);
    // Accepted whatever the handler did, so the mouse event never goes on to the parent widget.
    event->accept();
}

void ControlInputRouter::routeKey(QKeyEvent *event, std::function<void()> base)
{
    std::function<void()> saved;
    saved.swap(m_default);
    const framework::WinKey key = framework::winKeyFromQt(*event);
    m_default = std::move(base);
    // The repeat count is always 1, and auto-repeat shows only as KF_REPEAT in the flags.
    OnKeyDown(key.vk, 1, key.flags);
    // Cleared so that OnChar has no Qt handling to run, because the key's own handling already
    // typed the character during OnKeyDown.
    m_default = nullptr;
    if (key.charCode) {
        m_bCharPassedOn = false;
        OnChar(key.charCode, 1, key.flags);
        // The control's own handler acted on it: it goes no further.
        if (!m_bCharPassedOn)
            event->accept();
    }
    m_default = std::move(saved);
}

void ControlInputRouter::routeFocus(QFocusEvent *event, std::function<void()> base)
{
    std::function<void()> saved;
    saved.swap(m_default);
    m_default = std::move(base);
    // A lost focus reports whichever widget holds focus when the event arrives, which may be null.
    // A gained focus reports no old widget.
    QWidget *other = event->gotFocus() ? nullptr : QApplication::focusWidget();
    if (event->gotFocus())
        OnSetFocus(nullptr);
    else
        OnKillFocus(other);
    m_default = std::move(saved);
}
