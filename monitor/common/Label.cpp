#include "monitor/common/Label.h"

#include <QApplication>
#include <QFrame>
#include <QPalette>

CLabel::CLabel() : m_crText(fromQColor(QApplication::palette().color(QPalette::WindowText))) {}

BOOL CLabel::SubclassDlgItem(UINT id, framework::CWnd *parent)
{
    if (!framework::CWnd::SubclassDlgItem(id, parent))
        return FALSE;
    apply();
    return TRUE;
}

COLORREF CLabel::BackColor() const
{
    // Follows a change of the system colours while no colour of its own is set.
    return m_hasBack ? m_crBack : fromQColor(QApplication::palette().color(QPalette::Button));
}

CLabel &CLabel::SetBkColor(COLORREF colour, COLORREF second, int fillMode)
{
    m_crBack = colour;
    m_crBackHigh = second;
    m_nBackMode = fillMode;
    m_hasBack = fillMode == 0;
    apply();
    return *this;
}

CLabel &CLabel::SetTextColor(COLORREF colour)
{
    m_crText = colour;
    apply();
    return *this;
}

CLabel &CLabel::SetText(const QString &text)
{
    if (GetWidget()) {
        SetWindowText(text);
        apply();
    }
    return *this;
}

CLabel &CLabel::SetBorder(BOOL on)
{
    m_border = on;
    apply();
    return *this;
}

void CLabel::apply()
{
    QWidget *widget = GetWidget();
    if (!widget)
        return;
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, toQColor(m_crText));
    if (m_hasBack) {
        palette.setColor(QPalette::Window, toQColor(m_crBack));
        widget->setBackgroundRole(QPalette::Window);
    } else {
        // The face colour is not copied, so a change of the system colours shows.
        widget->setBackgroundRole(QPalette::Button);
    }
    widget->setPalette(palette);
    // Qt paints the whole widget off screen and then copies it, so a value
    // that changes every poll does not flicker.
    widget->setAutoFillBackground(true);
    if (auto *frame = qobject_cast<QFrame *>(widget)) {
        frame->setFrameShape(m_border ? QFrame::Box : QFrame::NoFrame);
        frame->setLineWidth(1);
    }
    // A plain frame takes the text's colour; the border is the system's
    // window frame line instead. Set only on a change: a style sheet
    // re-polishes the label, and the text changes at every poll.
    const QString edge = m_border ? QStringLiteral("QLabel { border: 1px solid %1; }")
                                        .arg(QApplication::palette().color(QPalette::Shadow).name())
                                  : QString();
    if (widget->styleSheet() != edge)
        widget->setStyleSheet(edge);
    widget->update();
}
