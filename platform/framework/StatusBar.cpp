/*
 * Lays out a row of QLabel panes in a horizontal layout, one per indicator id. Each pane's id,
 * style and width are kept in m_panes, and applyPane turns them into the label's width, stretch,
 * frame and enabled state. SetIndicators rebuilds every pane, the index-based setters change one
 * pane and reapply it, and SetSimple shows or hides labels without touching their texts. An
 * out-of-range index is ignored or answered with a neutral value.
 */
#include "platform/framework/StatusBar.h"

#include <QHBoxLayout>
#include <QLabel>

CStatusBar::CStatusBar(QWidget *parent) : QWidget(parent), m_layout(new QHBoxLayout(this))
{
    m_layout->setContentsMargins(2, 1, 2, 1);
    m_layout->setSpacing(2);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

BOOL CStatusBar::SetIndicators(const UINT *ids, int count)
{
    if (count < 0 || (count > 0 && !ids))
        return FALSE;
    // The labels are children of this widget, and deleting them also takes them out of the layout
    // before the new ones go in.
    for (Pane &pane : m_panes)
        delete pane.label;
    m_panes.clear();
    m_simple = false;
    for (int i = 0; i < count; ++i) {
        Pane pane;
        pane.id = ids[i];
        // The message pane stretches, as on Windows.
        pane.style = ids[i] == ID_SEPARATOR ? SBPS_STRETCH | SBPS_NOBORDERS : SBPS_NORMAL;
        pane.label = new QLabel(this);
        pane.label->setTextFormat(Qt::PlainText);
        // A fixed pane starts ten average characters wide.
        pane.width = pane.label->fontMetrics().averageCharWidth() * 10;
        m_layout->addWidget(pane.label);
        m_panes.append(pane);
        // This runs after addWidget because a stretch factor can only be set on a widget the
        // layout already holds.
        applyPane(m_panes.last());
    }
    return TRUE;
}

int CStatusBar::CommandToIndex(UINT id) const
{
    // When ids repeat, the first matching pane wins.
    for (int i = 0; i < m_panes.size(); ++i)
        if (m_panes[i].id == id)
            return i;
    return -1;
}

UINT CStatusBar::GetItemID(int index) const
{
    return (index >= 0 && index < m_panes.size()) ? m_panes[index].id : ID_SEPARATOR;
}

void CStatusBar::SetPaneInfo(int index, UINT id, UINT style, int width)
{
    if (index < 0 || index >= m_panes.size())
        return;
    Pane &pane = m_panes[index];
    pane.id = id;
    pane.style = style;
    pane.width = width;
    applyPane(pane);
}

void CStatusBar::GetPaneInfo(int index, UINT &id, UINT &style, int &width) const
{
    if (index < 0 || index >= m_panes.size())
        return;
    id = m_panes[index].id;
    style = m_panes[index].style;
    width = m_panes[index].width;
}

UINT CStatusBar::GetPaneStyle(int index) const
{
    return (index >= 0 && index < m_panes.size()) ? m_panes[index].style : 0;
}

void CStatusBar::SetPaneStyle(int index, UINT style)
{
    if (index < 0 || index >= m_panes.size())
        return;
    m_panes[index].style = style;
    applyPane(m_panes[index]);
}

// The update flag is not read. With the plain text format, any markup shows literally.
BOOL CStatusBar::SetPaneText(int index, const QString &text, BOOL)
{
    if (index < 0 || index >= m_panes.size())
        return FALSE;
    m_panes[index].label->setText(text);
    return TRUE;
}

QString CStatusBar::GetPaneText(int index) const
{
    return (index >= 0 && index < m_panes.size()) ? m_panes[index].label->text() : QString();
}

void CStatusBar::SetSimple(BOOL simple)
{
    m_simple = simple;
    for (const Pane &pane : std::as_const(m_panes))
        pane.label->setVisible(!m_simple || pane.id == ID_SEPARATOR);
}

QLabel *CStatusBar::paneLabel(int index) const
{
    return (index >= 0 && index < m_panes.size()) ? m_panes[index].label : nullptr;
}

void CStatusBar::applyPane(const Pane &pane)
{
    QLabel *label = pane.label;
    if (pane.style & SBPS_STRETCH) {
        // An earlier fixed style used setFixedWidth, which pinned both limits, so both are lifted
        // here.
        label->setMinimumWidth(0);
        label->setMaximumWidth(QWIDGETSIZE_MAX);
        m_layout->setStretchFactor(label, 1);
    } else {
        label->setFixedWidth(pane.width);
        m_layout->setStretchFactor(label, 0);
    }
    // When both bits are set, no borders wins over popout.
    if (pane.style & SBPS_NOBORDERS)
        label->setFrameStyle(QFrame::NoFrame);
    else if (pane.style & SBPS_POPOUT)
        label->setFrameStyle(QFrame::Panel | QFrame::Raised);
    else
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label->setEnabled(!(pane.style & SBPS_DISABLED));
}
