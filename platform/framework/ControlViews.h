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
};

class CListView : public CView
{
public:
    CListCtrl &GetListCtrl() const;

protected:
    QWidget *CreateViewWidget(QWidget *parent) override;
};

} // namespace framework
