/*
 * Builds a main frame on QMainWindow: LoadFrame makes the window and a menu bar from a menu
 * resource, and sets hooks that keep the active view, menu items, toolbar buttons and status-bar
 * prompts current. Commands and update requests go first to the active view, then to the frame's
 * own handlers, then to the active document, then to the application. The active view follows
 * keyboard focus. Menu items are updated as each pop-up opens, and toolbar buttons are updated on
 * an idle pass run by IdleWatcher. Prompt callbacks capture the frame's handle rather than this
 * and look the frame up again through CWnd::FromHandle each time.
 */
#include "platform/framework/FrameWnd.h"

#include "platform/framework/CmdUI.h"
#include "platform/framework/Document.h"
#include "platform/framework/StatusBar.h"
#include "platform/framework/ToolBar.h"
#include "platform/framework/WinApp.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>

namespace framework {

namespace {

// Runs the idle pass once the thread has handled what came and nothing is
// left waiting: a button follows a click at once, and an idle program is
// not woken just to refresh its buttons. A pass that changes nothing posts
// nothing, so it does not bring on another.
class IdleWatcher : public QObject
{
public:
    // Filtering qApp sees every event the thread delivers. Each one starts a 0 ms single-shot
    // timer if none is pending, and that timer fires only once the queued events have been
    // handled.
    IdleWatcher(QObject *parent, std::function<void()> pass) : QObject(parent), m_pass(std::move(pass))
    {
        m_idle.setSingleShot(true);
        QObject::connect(&m_idle, &QTimer::timeout, this, [this] { m_pass(); });
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *) override
    {
        // The timer's own events are skipped, or its timeout would arm it again at once.
        if (watched != &m_idle && !m_idle.isActive())
            m_idle.start(0);
        return false;
    }

private:
    QTimer m_idle;
    std::function<void()> m_pass;
};

} // namespace

CFrameWnd::CFrameWnd()
{
    m_bAutoDelete = true;
    // The bar commands toggle the child whose control id equals the command id.
    MapCommand(ID_VIEW_TOOLBAR, [this] { onBarCheck(ID_VIEW_TOOLBAR); });
    MapCommand(ID_VIEW_STATUS_BAR, [this] { onBarCheck(ID_VIEW_STATUS_BAR); });
}

CFrameWnd::~CFrameWnd()
{
    // The connection's context is the window, so it has to be cut here in case this object goes
    // first.
    QObject::disconnect(m_focusConnection);
    // The QPointer is null if the window has already deleted the watcher as its child, and
    // deleting null does nothing.
    delete m_idleWatcher.data();
}

BOOL CFrameWnd::LoadFrame(UINT resourceId, CWnd *parent, CCreateContext *context)
{
    auto *window = new QMainWindow(parent ? parent->GetWidget() : nullptr);
    Attach(window, true);
    auto menu = std::make_unique<CMenu>();
    // A menu that fails to load is dropped, and the window then has no menu bar items.
    if (menu->LoadMenu(resourceId)) {
        m_menu = std::move(menu);
        m_menu->SetOwner(GetSafeHwnd());
        QMenuBar *bar = window->menuBar();
        for (int i = 0; i < m_menu->GetMenuItemCount(); ++i) {
            if (CMenu *popup = m_menu->GetSubMenu(i)) {
                bar->addMenu(popup->GetQMenu());
                updateBeforeShowing(popup);
            }
        }
    }
    // Both end with the window or with this object, whichever goes first.
    m_focusConnection = QObject::connect(qApp, &QApplication::focusChanged, window,
                                         [this](QWidget *, QWidget *now) { activateViewOf(now); });
    // Parented to the window, so idle passes stop when the window goes.
    m_idleWatcher = new IdleWatcher(window, [this] { OnIdleUpdateCmdUI(); });
    // A WM_CREATE handler returning -1, or a failed client area, destroys the window.
    if (SendMessage(WM_CREATE) == static_cast<LRESULT>(-1) || !OnCreateClient(context)) {
        DestroyWindow();
        return FALSE;
    }
    // Runs once here, so only the bars that exist by now get hover prompts.
    showToolBarPrompts();
    showPrompt(AFX_IDS_IDLEMESSAGE);
    return TRUE;
}

QString CFrameWnd::GetMessageString(UINT) const
{
    // Empty, so a menu item or button shows a blank message pane unless a subclass supplies
    // prompts.
    return QString();
}

void CFrameWnd::SetMessageText(const QString &text)
{
    // Writes pane 0 of the first CStatusBar found under the window; it does nothing without one.
    if (QMainWindow *window = GetMainWindow())
        if (auto *bar = window->findChild<CStatusBar *>())
            bar->SetPaneText(0, text);
}

void CFrameWnd::showPrompt(UINT id)
{
    // Id 0 blanks the pane.
    const QString text = id ? GetMessageString(id) : QString();
    QMainWindow *window = GetMainWindow();
    CStatusBar *bar = window ? window->findChild<CStatusBar *>() : nullptr;
    if (QLabel *pane = bar ? bar->paneLabel(0) : nullptr) {
        // A command's prompt that the message pane cannot hold takes the
        // whole bar while it shows, as Windows shows menu help; the idle
        // text gives the other panes back.
        const bool command = id != 0 && id != AFX_IDS_IDLEMESSAGE;
        // Example: a pane 100 px wide and a prompt 150 px wide turn simple mode on. Later commands
        // keep it on through IsSimple even when their prompts are short. Only id 0 or the idle
        // message turns it off.
        bar->SetSimple(command && (bar->IsSimple() || pane->fontMetrics().horizontalAdvance(text) > pane->contentsRect().width()));
    }
    SetMessageText(text);
}

void CFrameWnd::showPromptOf(HWND frame, UINT id)
{
    // The bars may outlive the frame object for a moment while it goes.
    if (auto *wnd = dynamic_cast<CFrameWnd *>(CWnd::FromHandle(frame)))
        wnd->showPrompt(id);
}

namespace {

// Runs `left` when the mouse leaves the watched widget.
class LeaveWatcher : public QObject
{
public:
    // Returns false, so the Leave event still reaches the bar.
    LeaveWatcher(QObject *parent, std::function<void()> left) : QObject(parent), m_left(std::move(left)) {}

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Leave)
            m_left();
        return false;
    }

private:
    std::function<void()> m_left;
};

} // namespace

void CFrameWnd::showToolBarPrompts()
{
    QMainWindow *window = GetMainWindow();
    if (!window)
        return;
    for (CToolBar *bar : window->findChildren<CToolBar *>()) {
        for (int i = 0; i < bar->GetCount(); ++i) {
            const UINT id = bar->GetItemID(i);
            // Separators have no action, so they get no prompt. The connection's context is the
            // bar, so it ends with the bar.
            if (QAction *button = id == ID_SEPARATOR ? nullptr : bar->action(id))
                QObject::connect(button, &QAction::hovered, bar, [frame = GetSafeHwnd(), id] { showPromptOf(frame, id); });
        }
        // The watcher is parented to the bar, so it goes with it.
        bar->installEventFilter(
            new LeaveWatcher(bar, [frame = GetSafeHwnd()] { showPromptOf(frame, AFX_IDS_IDLEMESSAGE); }));
    }
}

BOOL CFrameWnd::OnCreateClient(CCreateContext *context)
{
    // With no view class, creating the frame succeeds with an empty client area.
    if (!context || !context->m_pNewViewClass)
        return TRUE;
    CView *view = CreateView(context);
    if (!view)
        return FALSE;
    SetClientWidget(view->GetWidget());
    return TRUE;
}

CView *CFrameWnd::CreateView(CCreateContext *context, UINT id, QWidget *parent)
{
    if (!context || !context->m_pNewViewClass)
        return nullptr;
    // The context's factory makes the view; a failed Create destroys it again.
    CView *view = context->m_pNewViewClass();
    if (!view)
        return nullptr;
    QWidget *host = parent ? parent : GetMainWindow();
    if (!view->Create(host, context, id)) {
        view->DestroyWindow();
        return nullptr;
    }
    // The first view made becomes active until focus picks another.
    if (!m_pActiveView)
        m_pActiveView = view;
    return view;
}

void CFrameWnd::InitialUpdateFrame(CDocument *document, BOOL makeVisible)
{
    if (document) {
        // Every view of the document gets its initial update before the frame is shown.
        const QList<CView *> views = document->GetViews();
        for (CView *view : views)
            view->OnInitialUpdate();
    }
    CWinApp *app = AfxGetApp();
    // The first frame to get here becomes the application's main window.
    if (app && !app->m_pMainWnd)
        app->m_pMainWnd = this;
    if (makeVisible)
        ShowWindow(SW_SHOW);
}

QMainWindow *CFrameWnd::GetMainWindow() const
{
    return qobject_cast<QMainWindow *>(GetWidget());
}

void CFrameWnd::SetClientWidget(QWidget *widget)
{
    if (QMainWindow *window = GetMainWindow())
        window->setCentralWidget(widget);
}

CDocument *CFrameWnd::GetActiveDocument() const
{
    return m_pActiveView ? m_pActiveView->GetDocument() : nullptr;
}

BOOL CFrameWnd::OnCmdMsg(UINT id, int code)
{
    // The first handler that returns TRUE ends the routing; the application is the last to be
    // asked.
    if (m_pActiveView && m_pActiveView->OnCmdMsg(id, code))
        return TRUE;
    if (CWnd::OnCmdMsg(id, code))
        return TRUE;
    if (CDocument *document = GetActiveDocument(); document && document->OnCmdMsg(id, code))
        return TRUE;
    CWinApp *app = AfxGetApp();
    return app && app->OnCmdMsg(id, code);
}

BOOL CFrameWnd::OnUpdateCmdUI(CCmdUI *cmdUI)
{
    // Update requests follow the same order as commands.
    if (m_pActiveView && m_pActiveView->OnUpdateCmdUI(cmdUI))
        return TRUE;
    if (CWnd::OnUpdateCmdUI(cmdUI))
        return TRUE;
    if (CDocument *document = GetActiveDocument(); document && document->OnUpdateCmdUI(cmdUI))
        return TRUE;
    CWinApp *app = AfxGetApp();
    return app && app->OnUpdateCmdUI(cmdUI);
}

void CFrameWnd::OnInitMenuPopup(CMenu *popup)
{
    for (int i = 0; i < popup->GetMenuItemCount(); ++i) {
        const UINT id = popup->GetMenuItemID(i);
        // Separators and pop-ups have no command.
        if (id == 0 || id == UINT(-1))
            continue;
        // The CCmdUI carries the popup and the item's index so that the handler's answer reaches
        // that item.
        CCmdUI cmdUI(id, popup, i);
        OnUpdateCmdUI(&cmdUI);
    }
}

void CFrameWnd::OnIdleUpdateCmdUI()
{
    // Nor while a modal dialog or box runs: its caller may hold locks that
    // the update handlers take in another order.
    QMainWindow *window = GetMainWindow();
    // A hidden window gets no pass.
    if (!window || !window->isVisible() || QApplication::activeModalWidget())
        return;
    // A handler may make or destroy a bar meanwhile.
    const QList<QPointer<CToolBar>> bars = toolBars();
    for (const QPointer<CToolBar> &bar : bars) {
        if (!bar || !bar->isVisible())
            continue;
        // The bar is checked again on each button because a handler may destroy it.
        for (int i = 0; bar && i < bar->GetCount(); ++i) {
            const UINT id = bar->GetItemID(i);
            if (id == ID_SEPARATOR)
                continue;
            CCmdUI cmdUI(id, bar);
            OnUpdateCmdUI(&cmdUI);
        }
    }
}

QList<QPointer<CToolBar>> CFrameWnd::toolBars()
{
    // The list is rebuilt only when CToolBar::Changes() differs from the value recorded at the
    // last rebuild.
    if (m_toolBarChanges != CToolBar::Changes()) {
        m_toolBars.clear();
        if (QMainWindow *window = GetMainWindow())
            for (CToolBar *bar : window->findChildren<CToolBar *>())
                m_toolBars.append(bar);
        m_toolBarChanges = CToolBar::Changes();
    }
    return m_toolBars;
}

void CFrameWnd::updateBeforeShowing(CMenu *popup)
{
    // Each connection's context is the QMenu, so it ends with the menu. Prompts show the hovered
    // item's command, and hiding the menu restores the idle text.
    QObject::connect(popup->GetQMenu(), &QMenu::aboutToShow, popup->GetQMenu(), [this, popup] { OnInitMenuPopup(popup); });
    QObject::connect(popup->GetQMenu(), &QMenu::hovered, popup->GetQMenu(),
                     [frame = GetSafeHwnd(), popup](QAction *action) { showPromptOf(frame, popup->CommandOf(action)); });
    QObject::connect(popup->GetQMenu(), &QMenu::aboutToHide, popup->GetQMenu(),
                     [frame = GetSafeHwnd()] { showPromptOf(frame, AFX_IDS_IDLEMESSAGE); });
    for (int i = 0; i < popup->GetMenuItemCount(); ++i) {
        // Nested pop-ups get the same hooks, one level at a time.
        if (CMenu *inner = popup->GetSubMenu(i))
            updateBeforeShowing(inner);
    }
}

void CFrameWnd::activateViewOf(QWidget *focus)
{
    // Walks up from the focused widget to the first one owned by a view of this frame. A null
    // focus, or focus outside any view, leaves the active view as it was.
    for (QWidget *widget = focus; widget; widget = widget->parentWidget()) {
        auto *view = dynamic_cast<CView *>(CWnd::OwnerOf(widget));
        // A view on its way out has left its document.
        if (view && view->GetDocument() && view->GetParentFrame() == this) {
            m_pActiveView = view;
            return;
        }
    }
}

LRESULT CFrameWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // WM_CLOSE goes to OnClose, and every other message goes to the base.
    if (message == WM_CLOSE) {
        OnClose();
        return 0;
    }
    return CWnd::DefWindowProc(message, wParam, lParam);
}

void CFrameWnd::OnClose()
{
    CDocument *document = GetActiveDocument();
    // The document may keep the frame open, for example to ask about saving.
    if (document && !document->CanCloseFrame(this))
        return;
    DestroyWindow();
}

void CFrameWnd::onBarCheck(UINT id)
{
    // Finds the bar by the control id equal to the command id. The menu's check mark then follows
    // the bar's new visibility.
    QWidget *bar = GetWidget() ? findControl(GetWidget(), static_cast<int>(id)) : nullptr;
    if (!bar)
        return;
    bar->setVisible(!bar->isVisible());
    if (m_menu)
        m_menu->CheckMenuItem(id, bar->isVisible() ? MF_CHECKED : MF_UNCHECKED);
}

} // namespace framework
