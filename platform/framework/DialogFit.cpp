#include "platform/framework/DialogFit.h"

#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>

#include <algorithm>

namespace framework {

namespace {

// Room a window manager takes for the title bar and the frame.
constexpr QSize kFrameRoom(16, 48);

// The controls stay direct children of the dialog, where the dialog's code
// finds them by id, so scrolling moves them rather than a viewport.
class ControlScroller : public QObject
{
public:
    ControlScroller(QDialog *dialog, QSize content, QSize shown, bool vertical, bool horizontal)
        : QObject(dialog), m_dialog(dialog)
    {
        const int extent = dialog->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
        m_view = QSize(shown.width() - (vertical ? extent : 0), shown.height() - (horizontal ? extent : 0));
        if (vertical)
            m_vertical = makeBar(Qt::Vertical, content.height() - m_view.height(),
                                 QRect(m_view.width(), 0, extent, m_view.height()));
        if (horizontal)
            m_horizontal = makeBar(Qt::Horizontal, content.width() - m_view.width(),
                                   QRect(0, m_view.height(), m_view.width(), extent));
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) { reveal(now); });
    }

private:
    QScrollBar *makeBar(Qt::Orientation orientation, int range, const QRect &place)
    {
        auto *bar = new QScrollBar(orientation, m_dialog);
        bar->setRange(0, range);
        bar->setPageStep(orientation == Qt::Vertical ? m_view.height() : m_view.width());
        bar->setSingleStep(16);
        bar->setGeometry(place);
        connect(bar, &QScrollBar::valueChanged, this, [this] { scrollTo(); });
        return bar;
    }

    void scrollTo()
    {
        const QPoint offset(m_horizontal ? m_horizontal->value() : 0, m_vertical ? m_vertical->value() : 0);
        const QPoint by = m_offset - offset;
        m_offset = offset;
        for (QWidget *child : m_dialog->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            if (child != m_vertical && child != m_horizontal && !child->isWindow())
                child->move(child->pos() + by);
        }
    }

    // A control reached with Tab is brought into view.
    void reveal(QWidget *focused)
    {
        QWidget *control = focused;
        while (control && control->parentWidget() != m_dialog)
            control = control->parentWidget();
        if (!control || control == m_vertical || control == m_horizontal)
            return;
        const QRect place = control->geometry().translated(m_offset);
        if (m_vertical) {
            if (place.top() < m_offset.y())
                m_vertical->setValue(place.top());
            else if (place.bottom() >= m_offset.y() + m_view.height())
                m_vertical->setValue(place.bottom() + 1 - m_view.height());
        }
        if (m_horizontal) {
            if (place.left() < m_offset.x())
                m_horizontal->setValue(place.left());
            else if (place.right() >= m_offset.x() + m_view.width())
                m_horizontal->setValue(place.right() + 1 - m_view.width());
        }
    }

    QDialog *m_dialog;
    QSize m_view;
    QPoint m_offset;
    QPointer<QScrollBar> m_vertical;
    QPointer<QScrollBar> m_horizontal;
};

} // namespace

void fitDialogToScreen(QDialog *dialog, QSize content)
{
    QWidget *parent = dialog->parentWidget();
    QScreen *screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    if (!screen) {
        dialog->setFixedSize(content);
        return;
    }
    const QSize room = screen->availableGeometry().size() - kFrameRoom;
    const int extent = dialog->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    bool vertical = content.height() > room.height();
    const bool horizontal = content.width() + (vertical ? extent : 0) > room.width();
    vertical = vertical || (horizontal && content.height() + extent > room.height());
    if (!vertical && !horizontal) {
        dialog->setFixedSize(content);
        return;
    }
    const QSize shown(std::min(content.width() + (vertical ? extent : 0), room.width()),
                      std::min(content.height() + (horizontal ? extent : 0), room.height()));
    dialog->setFixedSize(shown);
    new ControlScroller(dialog, content, shown, vertical, horizontal);
}

} // namespace framework
