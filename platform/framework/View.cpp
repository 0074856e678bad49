/*
 * A view owns a Qt widget that forwards painting to OnDraw. Create makes that widget, attaches it,
 * sets the control id, joins the context's document and sends WM_CREATE, failing when the handler
 * answers -1. OnInitialUpdate passes to OnUpdate, which by default only repaints. The view leaves
 * its document when its window gets WM_DESTROY and again in its destructor if still joined.
 */
#include "platform/framework/View.h"

#include "platform/framework/Document.h"
#include "platform/framework/FrameWnd.h"

#include <QPainter>
#include <QWidget>

namespace framework {

namespace {

class ViewWidget : public QWidget
{
public:
    ViewWidget(CView *view, QWidget *parent) : QWidget(parent), m_view(view)
    {
        // Strong focus lets the view take the keyboard by click and by Tab.
        setFocusPolicy(Qt::StrongFocus);
        setAutoFillBackground(true);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        m_view->OnDraw(&painter);
    }

private:
    CView *m_view;
};

} // namespace

CView::CView()
{
    m_bAutoDelete = true;
}

CView::~CView()
{
    if (m_pDocument)
        m_pDocument->RemoveView(this);
}

BOOL CView::Create(QWidget *parent, CCreateContext *context, UINT id)
{
    QWidget *widget = CreateViewWidget(parent);
    if (!widget || !Attach(widget, true))
        return FALSE;
    SetDlgCtrlID(static_cast<int>(id));
    if (context && context->m_pCurrentDoc)
        context->m_pCurrentDoc->AddView(this);
    // A WM_CREATE handler answering -1 refuses the window, so Create returns FALSE; by then the
    // view has already joined the document.
    return SendMessage(WM_CREATE) != static_cast<LRESULT>(-1);
}

QWidget *CView::CreateViewWidget(QWidget *parent)
{
    return new ViewWidget(this, parent);
}

CFrameWnd *CView::GetParentFrame() const
{
    // Climbs through every parent, so the nearest enclosing frame is found even with windows in
    // between.
    for (CWnd *wnd = GetParent(); wnd; wnd = wnd->GetParent()) {
        if (auto *frame = dynamic_cast<CFrameWnd *>(wnd))
            return frame;
    }
    return nullptr;
}

void CView::OnInitialUpdate()
{
    OnUpdate(nullptr, 0, nullptr);
}

void CView::OnUpdate(CView *, LPARAM, void *)
{
    Invalidate();
}

void CView::OnDraw(QPainter *) {}

LRESULT CView::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_DESTROY && m_pDocument) {
        // The frame must stop naming this view as active before the view's window goes away.
        if (CFrameWnd *frame = GetParentFrame(); frame && frame->GetActiveView() == this)
            frame->SetActiveView(nullptr);
        m_pDocument->RemoveView(this);
    }
    return CWnd::DefWindowProc(message, wParam, lParam);
}

} // namespace framework
