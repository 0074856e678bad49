#include "platform/framework/DialogFit.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>

#include <algorithm>

namespace framework {

namespace {

// Room a window manager takes for the title bar and the frame, until the
// frame it gives is known.
constexpr QSize kFrameRoom(16, 48);

// The controls stay direct children of the dialog, where the dialog's code
// finds them by id, so scrolling moves them rather than a viewport. A row
// of push buttons below every other control (OK, Apply, Cancel) stays at
// the bottom of the dialog on a strip of its own: the dialog's commands
// are in view and take a click wherever the other controls are scrolled.
class ControlScroller : public QObject
{
public:
    ControlScroller(QDialog *dialog, QSize content, bool vertical, bool horizontal)
        : QObject(dialog), m_dialog(dialog), m_content(content)
    {
        const QList<QWidget *> controls = dialog->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
        if (vertical)
            m_vertical = makeBar(Qt::Vertical);
        if (horizontal)
            m_horizontal = makeBar(Qt::Horizontal);
        if (vertical)
            findFooter(controls);
        layout();
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) { reveal(now); });
        dialog->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != m_dialog)
            return false;
        switch (event->type()) {
        case QEvent::Wheel: {
            // The wheel anywhere on the dialog scrolls it, as over any scrolled view.
            QScrollBar *bar = m_vertical ? m_vertical : m_horizontal;
            if (!bar)
                return false;
            QApplication::sendEvent(bar, event);
            return true;
        }
        case QEvent::Resize:
            layout();
            return false;
        case QEvent::Move:
        case QEvent::Show:
            keepFrameOnScreen();
            return false;
        default:
            return false;
        }
    }

private:
    int extent() const { return m_dialog->style()->pixelMetric(QStyle::PM_ScrollBarExtent); }

    QScrollBar *makeBar(Qt::Orientation orientation)
    {
        auto *bar = new QScrollBar(orientation, m_dialog);
        bar->setSingleStep(16);
        connect(bar, &QScrollBar::valueChanged, this, [this] { scrollTo(); });
        return bar;
    }

    void findFooter(const QList<QWidget *> &controls)
    {
        int others = 0;
        for (QWidget *control : controls) {
            if (!qobject_cast<QPushButton *>(control) && !control->isWindow())
                others = std::max(others, control->geometry().bottom() + 1);
        }
        int top = m_content.height();
        QList<QWidget *> footer;
        for (QWidget *control : controls) {
            if (qobject_cast<QPushButton *>(control) && control->y() >= others) {
                footer.append(control);
                top = std::min(top, control->y());
            }
        }
        // A footer that would take most of the view is no footer.
        if (footer.isEmpty() || m_content.height() - top > m_content.height() / 4)
            return;
        m_footerTop = top;
        m_strip = new QWidget(m_dialog);
        m_strip->setAutoFillBackground(true);
        m_strip->show();
        for (QWidget *button : std::as_const(footer))
            m_footer.append({button, button->pos()});
    }

    // Fits the bars, the footer and the scrolled controls to the dialog's
    // size now, whatever the window manager made of the size asked for.
    void layout()
    {
        const QSize size = m_dialog->size();
        m_view = QSize(size.width() - (m_vertical ? extent() : 0), size.height() - (m_horizontal ? extent() : 0));
        if (m_vertical) {
            m_vertical->setGeometry(m_view.width(), 0, extent(), m_view.height());
            m_vertical->setPageStep(std::max(1, scrolledHeight()));
            m_vertical->setRange(0, std::max(0, m_content.height() - m_view.height()));
        }
        if (m_horizontal) {
            m_horizontal->setGeometry(0, m_view.height(), m_view.width(), extent());
            m_horizontal->setPageStep(std::max(1, m_view.width()));
            m_horizontal->setRange(0, std::max(0, m_content.width() - m_view.width()));
        }
        placeFooter();
    }

    // The height of the view the scrolled controls show in, above the footer.
    int scrolledHeight() const
    {
        return m_footer.isEmpty() ? m_view.height() : m_view.height() - (m_content.height() - m_footerTop);
    }

    void placeFooter()
    {
        if (m_footer.isEmpty())
            return;
        // Where the footer lies with the controls scrolled to the end.
        const int lift = m_content.height() - m_view.height();
        m_strip->setGeometry(0, m_footerTop - lift, m_view.width(), m_view.height() - (m_footerTop - lift));
        m_strip->raise();
        for (const auto &[button, natural] : std::as_const(m_footer)) {
            if (button) {
                button->move(natural.x() - m_offset.x(), natural.y() - lift);
                button->raise();
            }
        }
        for (QScrollBar *bar : {m_vertical.data(), m_horizontal.data()}) {
            if (bar)
                bar->raise();
        }
    }

    bool inFooter(const QWidget *control) const
    {
        if (control == m_strip)
            return true;
        for (const auto &entry : m_footer) {
            if (entry.first == control)
                return true;
        }
        return false;
    }

    void scrollTo()
    {
        const QPoint offset(m_horizontal ? m_horizontal->value() : 0, m_vertical ? m_vertical->value() : 0);
        const QPoint by = m_offset - offset;
        m_offset = offset;
        for (QWidget *child : m_dialog->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            if (child != m_vertical && child != m_horizontal && !child->isWindow() && !inFooter(child))
                child->move(child->pos() + by);
        }
        placeFooter();
    }

    // A control reached with Tab is brought into view.
    void reveal(QWidget *focused)
    {
        QWidget *control = focused;
        while (control && control->parentWidget() != m_dialog)
            control = control->parentWidget();
        if (!control || control == m_vertical || control == m_horizontal)
            return;
        const bool footer = inFooter(control);
        const QRect place = control->geometry().translated(footer ? QPoint(m_offset.x(), 0) : m_offset);
        if (m_vertical && !footer) {
            if (place.top() < m_offset.y())
                m_vertical->setValue(place.top());
            else if (place.bottom() >= m_offset.y() + scrolledHeight())
                m_vertical->setValue(place.bottom() + 1 - scrolledHeight());
        }
        if (m_horizontal) {
            if (place.left() < m_offset.x())
                m_horizontal->setValue(place.left());
            else if (place.right() >= m_offset.x() + m_view.width())
                m_horizontal->setValue(place.right() + 1 - m_view.width());
        }
    }

    // A window manager whose frame is larger than the room kept for it
    // would leave the dialog's bottom off the screen: the dialog gives up
    // that much of its height, which the controls scroll through.
    void keepFrameOnScreen()
    {
        QScreen *screen = m_dialog->screen();
        if (!screen || !m_dialog->isVisible())
            return;
        const QRect room = screen->availableGeometry();
        const QRect frame = m_dialog->frameGeometry();
        const int over = frame.height() - room.height();
        if (over > 0)
            m_dialog->setFixedHeight(m_dialog->height() - over);
        if (frame.top() < room.top() || frame.top() + std::min(frame.height(), room.height()) > room.bottom() + 1)
            m_dialog->move(frame.left(), room.top());
    }

    QDialog *m_dialog;
    QSize m_content;
    QSize m_view;
    QPoint m_offset;
    QPointer<QScrollBar> m_vertical;
    QPointer<QScrollBar> m_horizontal;
    int m_footerTop = 0;
    QPointer<QWidget> m_strip;
    QList<std::pair<QPointer<QWidget>, QPoint>> m_footer; // each button and its place unscrolled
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
    new ControlScroller(dialog, content, vertical, horizontal);
}

} // namespace framework
