/*
 * Binds a Qt widget to a window object, so that Qt events arrive as window messages and window
 * operations act on the widget. Attach marks the widget with a property that points back to the
 * window and installs one shared event filter. That filter turns close, resize and minimise events
 * into WM_CLOSE and WM_SIZE, sent through the window's handle. WindowProc routes WM_COMMAND to
 * OnCommand, WM_NOTIFY to the reflected and then the id/code handlers, and other messages to the
 * message map, with DefWindowProc taking whatever no handler claims. Both DestroyWindow and the
 * widget's own destruction send WM_DESTROY, drop the widget link and the handle, and call
 * PostNcDestroy last, which deletes auto-delete windows.
 */
#include "platform/framework/Wnd.h"

#include "platform/core/HandleTable.h"
#include "platform/core/MessageBoxService.h"
#include "platform/core/ThreadQueue.h"
#include "platform/core/Timer.h"
#include "platform/framework/ControlNotify.h"
#include "platform/framework/WidgetText.h"
#include "platform/framework/WinApp.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QEvent>
#include <QGuiApplication>
#include <QResizeEvent>
#include <QWindowStateChangeEvent>

namespace framework {

namespace {

// Holds the back pointer from a widget to its window; the filter, FromWidget, OwnerOf and
// KeyOwnerOf read it.
const char *const kWindowProperty = "framework.cwnd";
const char *const kIdProperty = "framework.ctrlId";

// Packs the code into the upper 32 bits and the id into the lower 32. For example, id 5 with code
// -2 gives 0xFFFFFFFE00000005.
quint64 notifyKey(UINT id, int code)
{
    // The cast through uint32_t stops a negative code from sign-extending over the id bits.
    return (static_cast<quint64>(static_cast<uint32_t>(code)) << 32) | id;
}

// Turns the Qt events of attached widgets into window messages.
class WidgetBridge : public QObject
{
public:
    // One filter object serves every attached widget; it is made on first use.
    static WidgetBridge &instance()
    {
        static WidgetBridge bridge;
        return bridge;
    }

protected:
    bool eventFilter(QObject *object, QEvent *event) override
    {
        auto *widget = static_cast<QWidget *>(object);
        CWnd *wnd = widget->property(kWindowProperty).value<CWnd *>();
        // Skips widgets whose property names a window that now holds some other widget.
        if (!wnd || wnd->GetWidget() != widget)
            return false;
        switch (event->type()) {
        case QEvent::Close:
            // Whether the window goes is the window procedure's decision.
            event->ignore();
            // The close event is ignored and consumed, so the widget stays open unless the
            // message's handling destroys it, as DefWindowProc does.
            wnd->SendMessage(WM_CLOSE);
            return true;
        case QEvent::Resize: {
            const QSize size = static_cast<QResizeEvent *>(event)->size();
            const WPARAM type = widget->isMaximized() ? SIZE_MAXIMIZED : SIZE_RESTORED;
            // The width goes in the low word and the height in the high word, each cut to 16 bits.
            // For example, 800x600 gives (600 << 16) | 800. Returning false lets the widget still
            // handle the resize itself.
            wnd->SendMessage(WM_SIZE, type, MAKELPARAM(static_cast<WORD>(size.width()), static_cast<WORD>(size.height())));
            return false;
        }
        case QEvent::WindowStateChange:
            // Only minimising is reported here; maximise and restore arrive as the type of the
            // Resize message.
            if (widget->isMinimized())
                wnd->SendMessage(WM_SIZE, SIZE_MINIMIZED, 0);
            return false;
        default:
            return false;
        }
    }
};

} // namespace

int controlId(const QWidget *widget)
{
    const QVariant id = widget ? widget->property(kIdProperty) : QVariant();
    // Returns -1 for a null widget or one with no id property.
    return id.isValid() ? id.toInt() : -1;
}

void setControlId(QWidget *widget, int id)
{
    widget->setProperty(kIdProperty, id);
}

QWidget *findControl(const QWidget *parent, int id)
{
    if (!parent)
        return nullptr;
    // Searches direct children only, so a control nested inside a group widget is not found by its
    // dialog's id.
    const auto children = parent->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    for (QWidget *child : children) {
        if (controlId(child) == id)
            return child;
    }
    return nullptr;
}

CWnd::CWnd() = default;

CWnd::~CWnd()
{
    // Deletes the widget only when Attach was told the window owns it.
    release(m_ownsWidget);
}

void CWnd::release(bool deleteWidget)
{
    // The connection is cut first, so deleting the widget below cannot call widgetGone on a window
    // halfway through release.
    QObject::disconnect(m_destroyedConnection);
    QWidget *widget = m_widget;
    m_widget = nullptr;
    if (widget) {
        widget->removeEventFilter(&WidgetBridge::instance());
        // The property is cleared only while it still names this window, since another window may
        // have attached to the widget since.
        if (widget->property(kWindowProperty).value<CWnd *>() == this)
            widget->setProperty(kWindowProperty, QVariant());
        if (deleteWidget)
            delete widget;
    }
    DestroyHandle();
}

CWnd *CWnd::FromWidget(QWidget *widget)
{
    if (!widget)
        return nullptr;
    // A widget that already has a window returns that same window, so repeated calls make no
    // second wrapper.
    if (auto *wnd = widget->property(kWindowProperty).value<CWnd *>())
        return wnd;
    // The wrapper deletes itself through PostNcDestroy when its widget is destroyed.
    auto *wrapper = new CWnd;
    wrapper->m_bAutoDelete = true;
    wrapper->Attach(widget);
    return wrapper;
}

CWnd *CWnd::FromHandle(HWND hwnd)
{
    // Returns null when the handle's target is something other than a window.
    return dynamic_cast<CWnd *>(platform::handles::target(hwnd));
}

CWnd *CWnd::OwnerOf(QWidget *widget)
{
    for (QWidget *w = widget; w; w = w->parentWidget()) {
        if (auto *wnd = w->property(kWindowProperty).value<CWnd *>())
            return wnd;
    }
    return nullptr;
}

CWnd *CWnd::KeyOwnerOf(QWidget *widget)
{
    for (QWidget *w = widget; w; w = w->parentWidget()) {
        if (auto *wnd = w->property(kWindowProperty).value<CWnd *>())
            return wnd;
        // This check comes after the property test, so a modal window that is itself a CWnd still
        // receives its own keys.
        if (w->isWindow() && w->isModal())
            return nullptr;
    }
    return nullptr;
}

BOOL CWnd::Attach(QWidget *widget, bool owns)
{
    // Fails for a null widget, or while a widget is still attached; Detach first.
    if (!widget || m_widget)
        return FALSE;
    m_widget = widget;
    m_ownsWidget = owns;
    CreateHandle();
    widget->setProperty(kWindowProperty, QVariant::fromValue(this));
    widget->installEventFilter(&WidgetBridge::instance());
    // The lambda holds this; both release and widgetGone disconnect it, so it cannot fire after
    // the window lets go.
    m_destroyedConnection = QObject::connect(widget, &QObject::destroyed, [this] { widgetGone(); });
    return TRUE;
}

QWidget *CWnd::Detach()
{
    QWidget *widget = m_widget;
    // Ownership is cleared so that release never deletes the widget handed back to the caller.
    m_ownsWidget = false;
    release(false);
    return widget;
}

BOOL CWnd::SubclassDlgItem(UINT id, CWnd *parent)
{
    // Fails when the parent is null, when no direct child has the id, or when this window already
    // holds a widget.
    QWidget *control = parent ? findControl(parent->GetWidget(), static_cast<int>(id)) : nullptr;
    if (!control)
        return FALSE;
    // A plain wrapper made earlier stays with the widget but no longer receives.
    return Attach(control);
}

void CWnd::widgetGone()
{
    // The widget went with its parent: the window ends as if destroyed.
    QObject::disconnect(m_destroyedConnection);
    if (QWidget *widget = m_widget) {
        // Qt sends the widget more events while destroying it; none may
        // reach this window, which PostNcDestroy may delete.
        widget->removeEventFilter(&WidgetBridge::instance());
        widget->setProperty(kWindowProperty, QVariant());
    }
    m_widget = nullptr;
    // A window that has no handle, because it was never attached or is already destroyed, gets no
    // WM_DESTROY and no PostNcDestroy.
    if (m_hWnd == 0)
        return;
    // WM_DESTROY goes out while the handle still exists, and PostNcDestroy comes last because it
    // may delete this window.
    WindowProc(WM_DESTROY, 0, 0);
    DestroyHandle();
    PostNcDestroy();
}

BOOL CWnd::DestroyWindow()
{
    // A second call finds both the handle and the widget already cleared, and returns FALSE.
    if (m_hWnd == 0 && !m_widget)
        return FALSE;
    // WM_DESTROY comes before release, so its handlers still see the widget and the handle.
    WindowProc(WM_DESTROY, 0, 0);
    CWinApp *app = AfxGetApp();
    // This is read before PostNcDestroy, which may delete this window.
    const bool mainWindow = app && app->m_pMainWnd == this;
    QWidget *widget = m_widget;
    const bool owns = m_ownsWidget;
    release(false);
    if (widget) {
        widget->hide();
        // Later, so that a widget destroyed from its own event handler is
        // not deleted under it; its child windows end when it goes.
        if (owns)
            widget->deleteLater();
    }
    if (mainWindow) {
        app->m_pMainWnd = nullptr;
        // Destroying the application's main window posts the quit message.
        platform::PostQuitMessage(0);
    }
    PostNcDestroy();
    return TRUE;
}

void CWnd::PostNcDestroy()
{
    if (m_bAutoDelete)
        delete this;
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // WM_COMMAND and WM_NOTIFY never go through the message map; only their own handlers and
    // DefWindowProc see them.
    if (message == WM_COMMAND) {
        if (OnCommand(wParam, lParam))
            return 0;
        return DefWindowProc(message, wParam, lParam);
    }
    if (message == WM_NOTIFY) {
        LRESULT result = 0;
        if (OnNotify(wParam, lParam, &result))
            return result;
        return DefWindowProc(message, wParam, lParam);
    }
    const auto it = m_messages.constFind(message);
    if (it != m_messages.constEnd())
        return (*it)(wParam, lParam);
    return DefWindowProc(message, wParam, lParam);
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM, LPARAM)
{
    // A WM_CLOSE handler in the message map takes this path away, so the window then stays open
    // unless that handler destroys it.
    if (message == WM_CLOSE)
        DestroyWindow();
    return 0;
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM)
{
    // The low word carries the command id and the high word carries the notification code.
    return OnCmdMsg(LOWORD(wParam), HIWORD(wParam));
}

BOOL CWnd::OnNotify(WPARAM, LPARAM lParam, LRESULT *result)
{
    auto *header = reinterpret_cast<NMHDR *>(lParam);
    if (!header)
        return FALSE;
    // Reflected handlers run first, and only for notifications this window's own handle sent.
    if (header->hwndFrom == GetSafeHwnd()) {
        const auto own = m_reflected.constFind(static_cast<int>(header->code));
        if (own != m_reflected.constEnd()) {
            (*own)(header, result);
            return TRUE;
        }
    }
    // Otherwise the handler is chosen by the sender's control id together with the code.
    const auto it = m_notifies.constFind(notifyKey(static_cast<UINT>(header->idFrom), static_cast<int>(header->code)));
    if (it == m_notifies.constEnd())
        return FALSE;
    (*it)(header, result);
    return TRUE;
}

BOOL CWnd::PreTranslateMessage(MSG *)
{
    return FALSE;
}

platform::MessageTarget *CWnd::PreTranslateParent() const
{
    // A modal window handles its own keys (Enter and Escape end a dialog):
    // the windows it blocks never see them.
    if (m_widget && m_widget->isWindow() && m_widget->isModal())
        return nullptr;
    // Keys pass on to the window of the nearest ancestor, but never past a modal window.
    return m_widget && m_widget->parentWidget() ? KeyOwnerOf(m_widget->parentWidget()) : nullptr;
}

void CWnd::MapMessage(UINT message, MessageHandler handler)
{
    // QHash::insert replaces an earlier handler for the same message, so each message has at most
    // one handler.
    m_messages.insert(message, std::move(handler));
}

void CWnd::MapNotify(UINT id, int code, NotifyHandler handler)
{
    m_notifies.insert(notifyKey(id, code), std::move(handler));
}

void CWnd::MapNotifyReflect(int code, NotifyHandler handler)
{
    m_reflected.insert(code, std::move(handler));
}

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    return platform::SendMessage(m_hWnd, message, wParam, lParam);
}

BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    return platform::PostMessage(m_hWnd, message, wParam, lParam);
}

UINT_PTR CWnd::SetTimer(UINT_PTR id, UINT milliseconds)
{
    return platform::SetTimer(m_hWnd, id, milliseconds);
}

BOOL CWnd::KillTimer(UINT_PTR id)
{
    return platform::KillTimer(m_hWnd, id);
}

BOOL CWnd::ShowWindow(int command)
{
    if (!m_widget)
        return FALSE;
    // Returns the visibility from before the call, as on Windows.
    const BOOL wasVisible = m_widget->isVisible();
    if (command == SW_HIDE) {
        // Goes through SetWindowPos, so a WM_WINDOWPOSCHANGING handler can change or cancel the
        // hide.
        SetWindowPos(0, 0, 0, 0, 0, SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER);
        return wasVisible;
    }
    SetWindowPos(0, 0, 0, 0, 0, SWP_SHOWWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER);
    // The handler may have cancelled the show or destroyed the window, which the QPointer reports
    // as null; then no state change follows.
    if (!m_widget || !m_widget->isVisible())
        return wasVisible;
    switch (command) {
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
        m_widget->showMinimized();
        break;
    case SW_SHOWMAXIMIZED:
        m_widget->showMaximized();
        break;
    case SW_RESTORE:
        // Back to what it was before it was minimised, maximised too.
        if (m_widget->isMinimized())
            m_widget->setWindowState(m_widget->windowState() & ~Qt::WindowMinimized);
        else if (m_widget->isMaximized())
            m_widget->showNormal();
        break;
    case SW_SHOWNORMAL:
        if (m_widget->isMinimized() || m_widget->isMaximized())
            m_widget->showNormal();
        break;
    default:
        break;
    }
    return wasVisible;
}

BOOL CWnd::SetWindowPos(HWND insertAfter, int x, int y, int cx, int cy, UINT flags)
{
    if (!m_widget)
        return FALSE;
    WINDOWPOS pos{m_hWnd, insertAfter, x, y, cx, cy, flags};
    // The window may change the request first, as on Windows.
    WindowProc(WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&pos));
    // The WM_WINDOWPOSCHANGING handler may have destroyed the window.
    if (!m_widget)
        return FALSE;
    if (!(pos.flags & SWP_NOMOVE))
        m_widget->move(pos.x, pos.y);
    if (!(pos.flags & SWP_NOSIZE))
        m_widget->resize(pos.cx, pos.cy);
    // Z order applies only to top-level widgets, and insert-after values other than the three
    // named ones are ignored.
    if (!(pos.flags & SWP_NOZORDER) && m_widget->isWindow()) {
        if (pos.hwndInsertAfter == HWND_TOPMOST || pos.hwndInsertAfter == HWND_NOTOPMOST) {
            const bool visible = m_widget->isVisible();
            m_widget->setWindowFlag(Qt::WindowStaysOnTopHint, pos.hwndInsertAfter == HWND_TOPMOST);
            // Changing window flags hides a window; it keeps its state.
            if (visible)
                m_widget->show();
        } else if (pos.hwndInsertAfter == HWND_TOP) {
            m_widget->raise();
        }
    }
    // When both flags are set, hiding wins.
    if (pos.flags & SWP_HIDEWINDOW)
        m_widget->hide();
    else if (pos.flags & SWP_SHOWWINDOW)
        m_widget->show();
    return TRUE;
}

void CWnd::MoveWindow(int x, int y, int width, int height, BOOL)
{
    // The z order is left alone, and the repaint flag has no effect.
    SetWindowPos(0, x, y, width, height, SWP_NOZORDER);
}

void CWnd::MoveWindow(const QRect &rect, BOOL repaint)
{
    MoveWindow(rect.x(), rect.y(), rect.width(), rect.height(), repaint);
}

BOOL CWnd::IsWindowVisible() const
{
    return m_widget && m_widget->isVisible();
}

BOOL CWnd::IsIconic() const
{
    return m_widget && m_widget->isMinimized();
}

BOOL CWnd::EnableWindow(BOOL enable)
{
    if (!m_widget)
        return FALSE;
    const BOOL wasDisabled = !m_widget->isEnabled();
    m_widget->setEnabled(enable);
    // Returns whether the window was disabled before the call.
    return wasDisabled;
}

BOOL CWnd::IsWindowEnabled() const
{
    return m_widget && m_widget->isEnabled();
}

void CWnd::SetWindowText(const QString &text)
{
    if (m_widget)
        setWidgetText(m_widget, text);
}

QString CWnd::GetWindowText() const
{
    return m_widget ? widgetText(m_widget) : QString();
}

void CWnd::GetClientRect(QRect *rect) const
{
    *rect = m_widget ? QRect(QPoint(0, 0), m_widget->size()) : QRect();
}

void CWnd::GetWindowRect(QRect *rect) const
{
    if (!m_widget) {
        *rect = QRect();
        return;
    }
    *rect = m_widget->isWindow() ? m_widget->frameGeometry()
                                 : QRect(m_widget->mapToGlobal(QPoint(0, 0)), m_widget->size());
}

void CWnd::SetFocus()
{
    if (m_widget)
        m_widget->setFocus();
}

void CWnd::Invalidate(BOOL)
{
    if (m_widget)
        m_widget->update();
}

void CWnd::UpdateWindow()
{
    if (m_widget)
        m_widget->repaint();
}

BOOL CWnd::SetForegroundWindow()
{
    if (!m_widget)
        return FALSE;
    // Acts on the top-level window that contains this widget, not on the widget itself.
    m_widget->window()->raise();
    m_widget->window()->activateWindow();
    return TRUE;
}

void CWnd::SetIcon(const QIcon &icon, BOOL)
{
    if (m_widget)
        m_widget->setWindowIcon(icon);
}

CWnd *CWnd::GetParent() const
{
    // Returns the window of the nearest ancestor that has one, so widgets without a window are
    // skipped.
    return m_widget && m_widget->parentWidget() ? OwnerOf(m_widget->parentWidget()) : nullptr;
}

CWnd *CWnd::GetDlgItem(int id) const
{
    // May create a self-deleting wrapper for a control that has no window yet; null when no child
    // has the id.
    return FromWidget(findControl(m_widget, id));
}

int CWnd::GetDlgCtrlID() const
{
    return controlId(m_widget);
}

void CWnd::SetDlgCtrlID(int id)
{
    if (m_widget)
        setControlId(m_widget, id);
}

void CWnd::SetDlgItemText(int id, const QString &text)
{
    if (QWidget *control = findControl(m_widget, id))
        setWidgetText(control, text);
}

QString CWnd::GetDlgItemText(int id) const
{
    QWidget *control = findControl(m_widget, id);
    return control ? widgetText(control) : QString();
}

void CWnd::SetDlgItemInt(int id, UINT value, BOOL isSigned)
{
    // A signed value is read as int, so 0xFFFFFFFF shows as "-1".
    SetDlgItemText(id, isSigned ? QString::number(static_cast<int>(value)) : QString::number(value));
}

UINT CWnd::GetDlgItemInt(int id, BOOL *translated, BOOL isSigned) const
{
    bool ok = false;
    const QString text = GetDlgItemText(id).trimmed();
    // The text is trimmed first. A signed parse of "-1" returns 0xFFFFFFFF, while text that fails
    // to parse, including empty text, gives 0 and sets translated to FALSE.
    const UINT value = isSigned ? static_cast<UINT>(text.toInt(&ok)) : text.toUInt(&ok);
    if (translated)
        *translated = ok;
    return ok ? value : 0;
}

void CWnd::CheckDlgButton(int id, UINT check)
{
    // A missing id or a control that is not a button is ignored without any error.
    if (auto *button = qobject_cast<QAbstractButton *>(findControl(m_widget, id)))
        setButtonChecked(button, check != 0);
}

UINT CWnd::IsDlgButtonChecked(int id) const
{
    auto *button = qobject_cast<QAbstractButton *>(findControl(m_widget, id));
    return button && button->isChecked() ? 1 : 0;
}

void CWnd::CheckRadioButton(int firstId, int lastId, int checkId)
{
    // The range includes both ends, and ids with no button are skipped.
    for (int id = firstId; id <= lastId; ++id)
        CheckDlgButton(id, id == checkId ? 1 : 0);
}

int CWnd::GetCheckedRadioButton(int firstId, int lastId) const
{
    for (int id = firstId; id <= lastId; ++id) {
        if (IsDlgButtonChecked(id))
            return id;
    }
    // Returns 0 when no button in the range is checked.
    return 0;
}

int CWnd::MessageBox(const QString &text, const QString &caption, UINT type)
{
    // Only a null caption takes the application's name; an empty but non-null caption is used as
    // it is.
    const QString title = caption.isNull() && AfxGetApp() ? AfxGetApp()->m_pszAppName : caption;
    return platform::MessageBox(m_hWnd, text, title, type);
}

} // namespace framework
