#pragma once
// Views that are a tree or a list control. The control's notifications
// come to the view's own message map as WM_NOTIFY (map them with
// MapNotifyReflect, or MapNotify with the view's id), so a view handles
// them as a subclassed control would.
#include "platform/framework/ItemNotify.h"
#include "platform/framework/View.h"

namespace framework {

class CTreeView : public CView
{
public:
    CTreeCtrl &GetTreeCtrl() const;

protected:
    QWidget *CreateViewWidget(QWidget *parent) override;
    // The control the view shows; a view that handles the control's raw
    // input (drags, characters) returns its own subclass.
    virtual CTreeCtrl *NewTreeCtrl(QWidget *parent);
};

class CListView : public CView
{
public:
    CListCtrl &GetListCtrl() const;

protected:
    QWidget *CreateViewWidget(QWidget *parent) override;
    // As CTreeView::NewTreeCtrl.
    virtual CListCtrl *NewListCtrl(QWidget *parent);
};

} // namespace framework
