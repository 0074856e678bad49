#include "platform/framework/FrameWnd.h"

#include "platform/framework/Document.h"
#include "platform/framework/WinApp.h"

#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>

namespace framework {

CFrameWnd::CFrameWnd()
{
    m_bAutoDelete = true;
    MapCommand(ID_VIEW_TOOLBAR, [this] { onBarCheck(ID_VIEW_TOOLBAR); });
    MapCommand(ID_VIEW_STATUS_BAR, [this] { onBarCheck(ID_VIEW_STATUS_BAR); });
}

CFrameWnd::~CFrameWnd() = default;

BOOL CFrameWnd::LoadFrame(UINT resourceId, CWnd *parent, CCreateContext *context)
{
    auto *window = new QMainWindow(parent ? parent->GetWidget() : nullptr);
    Attach(window, true);
    auto menu = std::make_unique<CMenu>();
    if (menu->LoadMenu(resourceId)) {
        m_menu = std::move(menu);
        m_menu->SetOwner(GetSafeHwnd());
        QMenuBar *bar = window->menuBar();
        for (int i = 0; i < m_menu->GetMenuItemCount(); ++i) {
            if (CMenu *popup = m_menu->GetSubMenu(i))
                bar->addMenu(popup->GetQMenu());
        }
    }
    if (SendMessage(WM_CREATE) == static_cast<LRESULT>(-1) || !OnCreateClient(context)) {
        DestroyWindow();
        return FALSE;
    }
    return TRUE;
}

BOOL CFrameWnd::OnCreateClient(CCreateContext *context)
{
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
    CView *view = context->m_pNewViewClass();
    if (!view)
        return nullptr;
    QWidget *host = parent ? parent : GetMainWindow();
    if (!view->Create(host, context, id)) {
        view->DestroyWindow();
        return nullptr;
    }
    if (!m_pActiveView)
        m_pActiveView = view;
    return view;
}

void CFrameWnd::InitialUpdateFrame(CDocument *document, BOOL makeVisible)
{
    if (document) {
        const QList<CView *> views = document->GetViews();
        for (CView *view : views)
            view->OnInitialUpdate();
    }
    CWinApp *app = AfxGetApp();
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
    if (m_pActiveView && m_pActiveView->OnCmdMsg(id, code))
        return TRUE;
    if (CWnd::OnCmdMsg(id, code))
        return TRUE;
    if (CDocument *document = GetActiveDocument(); document && document->OnCmdMsg(id, code))
        return TRUE;
    CWinApp *app = AfxGetApp();
    return app && app->OnCmdMsg(id, code);
}

LRESULT CFrameWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_CLOSE) {
        OnClose();
        return 0;
    }
    return CWnd::DefWindowProc(message, wParam, lParam);
}

void CFrameWnd::OnClose()
{
    CDocument *document = GetActiveDocument();
    if (document && !document->CanCloseFrame(this))
        return;
    DestroyWindow();
}

void CFrameWnd::onBarCheck(UINT id)
{
    QWidget *bar = GetWidget() ? findControl(GetWidget(), static_cast<int>(id)) : nullptr;
    if (!bar)
        return;
    bar->setVisible(!bar->isVisible());
    if (m_menu)
        m_menu->CheckMenuItem(id, bar->isVisible() ? MF_CHECKED : MF_UNCHECKED);
}

} // namespace framework
