#pragma once
// A view: a child window that shows its document, told of changes by
// OnUpdate and drawn by OnDraw. Views delete themselves with their window.
#include "platform/framework/Wnd.h"

#include <functional>

class QPainter;

namespace framework {

class CDocument;
class CFrameWnd;
class CView;

struct CCreateContext
{
    CDocument *m_pCurrentDoc = nullptr;
    std::function<CView *()> m_pNewViewClass;
    CFrameWnd *m_pCurrentFrame = nullptr;
};

class CView : public CWnd
{
public:
    CView();
    ~CView() override;

    // Makes the view's widget as a child of `parent` and joins the context's document.
    virtual BOOL Create(QWidget *parent, CCreateContext *context, UINT id);
    CDocument *GetDocument() const { return m_pDocument; }
    CFrameWnd *GetParentFrame() const;

    virtual void OnInitialUpdate();
    virtual void OnUpdate(CView *sender, LPARAM hint, void *hintObject);
    virtual void OnDraw(QPainter *dc);

protected:
    // The widget of the view; a plain one that paints with OnDraw unless a
    // view kind shows a control.
    virtual QWidget *CreateViewWidget(QWidget *parent);
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    friend class CDocument;
    CDocument *m_pDocument = nullptr;
};

} // namespace framework
