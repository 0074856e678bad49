#pragma once
// An item view of Qt whose mouse, key and focus events go through a
// control's input router first, as a subclassed Windows control's do.
#include "platform/framework/CommonControlsInput.h"

#include <QStyleOptionViewItem>
#include <utility>

// Mixes the routing into a Qt view class.
template <class Base>
class RoutedView : public Base
{
public:
    template <class... Args>
    RoutedView(ControlInputRouter *router, QWidget *control, Args &&...args)
        : Base(std::forward<Args>(args)...), m_router(router), m_control(control)
    {
    }

    void baseMousePress(QMouseEvent *e) { Base::mousePressEvent(e); }

protected:
    // The style option of the item at `index` as the view lays it out; the
    // decoration counts when the item has one or `decorated` says so.
    QStyleOptionViewItem itemOption(const QModelIndex &index, bool decorated = false) const
    {
        QStyleOptionViewItem option;
        this->initViewItemOption(&option);
        option.rect = this->visualRect(index);
        option.features |= QStyleOptionViewItem::HasDisplay;
        option.text = index.data().toString();
        if (decorated || index.data(Qt::DecorationRole).isValid())
            option.features |= QStyleOptionViewItem::HasDecoration;
        return option;
    }

    void mousePressEvent(QMouseEvent *e) override
    {
        m_router->routeMouse(m_control, this->viewport(), e, [this, e] { Base::mousePressEvent(e); });
    }
    void mouseReleaseEvent(QMouseEvent *e) override
    {
        m_router->routeMouse(m_control, this->viewport(), e, [this, e] { Base::mouseReleaseEvent(e); });
    }
    void mouseDoubleClickEvent(QMouseEvent *e) override
    {
        m_router->routeMouse(m_control, this->viewport(), e, [this, e] { Base::mouseDoubleClickEvent(e); });
    }
    void mouseMoveEvent(QMouseEvent *e) override
    {
        m_router->routeMouse(m_control, this->viewport(), e, [this, e] { Base::mouseMoveEvent(e); });
    }
    void keyPressEvent(QKeyEvent *e) override
    {
        m_router->routeKey(e, [this, e] { Base::keyPressEvent(e); });
    }
    void focusInEvent(QFocusEvent *e) override
    {
        m_router->routeFocus(e, [this, e] { Base::focusInEvent(e); });
    }
    void focusOutEvent(QFocusEvent *e) override
    {
        m_router->routeFocus(e, [this, e] { Base::focusOutEvent(e); });
    }

private:
    ControlInputRouter *m_router;
    QWidget *m_control;
};
