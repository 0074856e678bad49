#pragma once
// A window: a Qt widget with a handle, a message map and the window
// operations the programs use. Qt events of the widget arrive as the
// matching window messages (WM_CLOSE, WM_SIZE, WM_DESTROY, keys).
#include "platform/core/MessageTarget.h"
#include "platform/framework/CmdTarget.h"

#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>

namespace framework {

constexpr int SW_HIDE = 0;
constexpr int SW_SHOWNORMAL = 1;
constexpr int SW_SHOWMINIMIZED = 2;
constexpr int SW_SHOWMAXIMIZED = 3;
constexpr int SW_SHOWNOACTIVATE = 4;
constexpr int SW_SHOW = 5;
constexpr int SW_MINIMIZE = 6;
constexpr int SW_SHOWNA = 8;
constexpr int SW_RESTORE = 9;

constexpr UINT SWP_NOSIZE = 0x0001;
constexpr UINT SWP_NOMOVE = 0x0002;
constexpr UINT SWP_NOZORDER = 0x0004;
constexpr UINT SWP_NOACTIVATE = 0x0010;
constexpr UINT SWP_SHOWWINDOW = 0x0040;
constexpr UINT SWP_HIDEWINDOW = 0x0080;

// WM_SIZE types.
constexpr WPARAM SIZE_RESTORED = 0;
constexpr WPARAM SIZE_MINIMIZED = 1;
constexpr WPARAM SIZE_MAXIMIZED = 2;

// The lParam of WM_WINDOWPOSCHANGING: a handler may change the flags, the
// position and the size before they are applied.
struct WINDOWPOS
{
    HWND hwnd;
    HWND hwndInsertAfter;
    int x;
    int y;
    int cx;
    int cy;
    UINT flags;
};

// hwndInsertAfter values.
constexpr HWND HWND_TOP = 0;
constexpr HWND HWND_TOPMOST = static_cast<HWND>(-1);
constexpr HWND HWND_NOTOPMOST = static_cast<HWND>(-2);

class CWnd : public CCmdTarget, public platform::MessageTarget
{
public:
    CWnd();
    ~CWnd() override;

    // The window object of `widget`: the one attached to it, else a plain
    // wrapper that lives as long as the widget.
    static CWnd *FromWidget(QWidget *widget);
    static CWnd *FromHandle(HWND hwnd);

    QWidget *GetWidget() const { return m_widget; }
    // Takes `widget` as this window (not owned unless `owns`).
    BOOL Attach(QWidget *widget, bool owns = false);
    QWidget *Detach();
    // Takes over the control `id` of `parent`, as dialog data exchange does.
    BOOL SubclassDlgItem(UINT id, CWnd *parent);

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
    virtual BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT *result);
    BOOL PreTranslateMessage(MSG *msg) override;
    MessageTarget *PreTranslateParent() const override;

    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    UINT_PTR SetTimer(UINT_PTR id, UINT milliseconds);
    BOOL KillTimer(UINT_PTR id);

    // Sends WM_DESTROY, removes the widget and the handle, then PostNcDestroy.
    virtual BOOL DestroyWindow();
    BOOL ShowWindow(int command);
    BOOL SetWindowPos(HWND insertAfter, int x, int y, int cx, int cy, UINT flags);
    void MoveWindow(int x, int y, int width, int height, BOOL repaint = TRUE);
    void MoveWindow(const QRect &rect, BOOL repaint = TRUE);
    BOOL IsWindowVisible() const;
    BOOL IsIconic() const;
    BOOL EnableWindow(BOOL enable = TRUE);
    BOOL IsWindowEnabled() const;
    void SetWindowText(const QString &text);
    QString GetWindowText() const;
    void GetWindowText(QString &text) const { text = GetWindowText(); }
    void GetClientRect(QRect *rect) const;
    void GetWindowRect(QRect *rect) const;
    void SetFocus();
    void Invalidate(BOOL erase = TRUE);
    void UpdateWindow();
    BOOL SetForegroundWindow();
    void SetIcon(const QIcon &icon, BOOL big);

    CWnd *GetParent() const;
    CWnd *GetDlgItem(int id) const;
    int GetDlgCtrlID() const;
    void SetDlgCtrlID(int id);

    void SetDlgItemText(int id, const QString &text);
    QString GetDlgItemText(int id) const;
    void SetDlgItemInt(int id, UINT value, BOOL isSigned = TRUE);
    UINT GetDlgItemInt(int id, BOOL *translated = nullptr, BOOL isSigned = TRUE) const;
    void CheckDlgButton(int id, UINT check);
    UINT IsDlgButtonChecked(int id) const;
    void CheckRadioButton(int firstId, int lastId, int checkId);
    int GetCheckedRadioButton(int firstId, int lastId) const;

    int MessageBox(const QString &text, const QString &caption = QString(), UINT type = MB_OK);

    // Called last when the window is gone; windows that delete themselves
    // (frames, views, wrappers) do it here.
    virtual void PostNcDestroy();

    // The window the Qt event filter delivers to: the window of `widget` or
    // of its nearest ancestor that has one.
    static CWnd *OwnerOf(QWidget *widget);
    // The window that hears a key pressed in `widget`: as OwnerOf, but never
    // past a modal window. A modal window that is no CWnd (a file dialog, a
    // message box) keeps its keys to itself, as its own modal loop does.
    static CWnd *KeyOwnerOf(QWidget *widget);
    // Whether the message map has an entry for `message`.
    bool HasMessageHandler(UINT message) const { return m_messages.contains(message); }

protected:
    using MessageHandler = std::function<LRESULT(WPARAM, LPARAM)>;
    // The message map for window messages other than WM_COMMAND/WM_NOTIFY.
    void MapMessage(UINT message, MessageHandler handler);
    template<typename T>
    void MapMessage(UINT message, LRESULT (T::*handler)(WPARAM, LPARAM))
    {
        T *self = static_cast<T *>(this);
        MapMessage(message, [self, handler](WPARAM w, LPARAM l) { return (self->*handler)(w, l); });
    }
    using NotifyHandler = std::function<void(struct NMHDR *, LRESULT *)>;
    // WM_NOTIFY from control `id` with notification `code`.
    void MapNotify(UINT id, int code, NotifyHandler handler);
    // WM_NOTIFY that this window sends about itself: a control view's
    // notifications of its control, whatever the view's id.
    void MapNotifyReflect(int code, NotifyHandler handler);

    // Frames and views delete themselves in PostNcDestroy.
    bool m_bAutoDelete = false;

private:
    void widgetGone();
    void release(bool deleteWidget);

    QPointer<QWidget> m_widget;
    bool m_ownsWidget = false;
    QMetaObject::Connection m_destroyedConnection;
    QHash<UINT, MessageHandler> m_messages;
    QHash<quint64, NotifyHandler> m_notifies;
    QHash<int, NotifyHandler> m_reflected;
};

// The control id kept on a widget; -1 when it has none.
int controlId(const QWidget *widget);
void setControlId(QWidget *widget, int id);
// The direct child of `parent` with control id `id`.
QWidget *findControl(const QWidget *parent, int id);

} // namespace framework

Q_DECLARE_METATYPE(framework::CWnd *)
