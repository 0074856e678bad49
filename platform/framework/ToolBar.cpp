/*
 * Builds a QToolBar from a list of command ids and keeps each button's id and QAction in
 * m_buttons, in step with the toolbar's own items. A triggered action emits command with its id.
 * The id-based calls find the action through CommandToIndex, and the index-based style calls read
 * or set the action's checkable, checked and enabled state. A counter shared by every tool bar
 * moves on construction, destruction and reparenting, so frames can tell when to look for their
 * bars again.
 */
#include "platform/framework/ToolBar.h"

#include <QAction>
#include <QEvent>

namespace {

// A plain, non-atomic counter that only the window thread touches.
quint64 toolBarChanges = 0;

} // namespace

CToolBar::CToolBar(QWidget *parent) : QToolBar(parent)
{
    ++toolBarChanges;
    // Starts at the 16 x 15 default so that icon size and bitmap slices agree before SetSizes is
    // called.
    setIconSize(m_imageSize);
}

CToolBar::~CToolBar()
{
    ++toolBarChanges;
}

quint64 CToolBar::Changes()
{
    return toolBarChanges;
}

bool CToolBar::event(QEvent *event)
{
    if (event->type() == QEvent::ParentChange)
        ++toolBarChanges;
    return QToolBar::event(event);
}

BOOL CToolBar::SetButtons(const UINT *ids, int count)
{
    if (count < 0 || (count > 0 && !ids))
        return FALSE;
    // Both lists are emptied together, so index i in m_buttons matches the i-th item added below.
    clear();
    m_buttons.clear();
    for (int i = 0; i < count; ++i) {
        Button button;
        button.id = ids[i];
        if (ids[i] == ID_SEPARATOR) {
            button.action = addSeparator();
        } else {
            button.action = addAction(QString());
            const UINT id = ids[i];
            // The id is copied into the lambda, so each button reports its own id.
            connect(button.action, &QAction::triggered, this, [this, id] { emit command(id); });
        }
        m_buttons.append(button);
    }
    return TRUE;
}

void CToolBar::SetSizes(QSize button, QSize image)
{
    // For example, a 23 x 22 button makes tool buttons at least 16 x 16; a button smaller than the
    // frame gives a minimum of 0.
    m_imageSize = image;
    setIconSize(image);
    // Windows' button size includes a 7 x 6 pixel frame around the image.
    setStyleSheet(QStringLiteral("QToolButton { min-width: %1px; min-height: %2px; }")
                      .arg(qMax(0, button.width() - 7))
                      .arg(qMax(0, button.height() - 6)));
}

BOOL CToolBar::SetBitmap(const QPixmap &strip)
{
    if (strip.isNull())
        return FALSE;
    int x = 0;
    for (Button &button : m_buttons) {
        if (button.id == ID_SEPARATOR)
            continue;
        // Slices are taken left to right, one image width each. With a 16-wide image and a 40-wide
        // strip, only the first two non-separator buttons get images, the rest keep the icons they
        // had, and the call still succeeds.
        if (x + m_imageSize.width() > strip.width())
            break;
        button.action->setIcon(QIcon(strip.copy(x, 0, m_imageSize.width(), m_imageSize.height())));
        x += m_imageSize.width();
    }
    return TRUE;
}

int CToolBar::CommandToIndex(UINT id) const
{
    for (int i = 0; i < m_buttons.size(); ++i)
        if (m_buttons[i].id == id && id != ID_SEPARATOR)
            return i;
    return -1;
}

UINT CToolBar::GetItemID(int index) const
{
    return (index >= 0 && index < m_buttons.size()) ? m_buttons[index].id : ID_SEPARATOR;
}

UINT CToolBar::GetButtonStyle(int index) const
{
    if (index < 0 || index >= m_buttons.size())
        return 0;
    const Button &b = m_buttons[index];
    if (b.id == ID_SEPARATOR)
        return TBBS_SEPARATOR;
    UINT style = b.action->isCheckable() ? TBBS_CHECKBOX : TBBS_BUTTON;
    if (b.action->isChecked())
        style |= TBBS_CHECKED;
    if (!b.action->isEnabled())
        style |= TBBS_DISABLED;
    return style;
}

void CToolBar::SetButtonStyle(int index, UINT style)
{
    if (index < 0 || index >= m_buttons.size() || m_buttons[index].id == ID_SEPARATOR)
        return;
    QAction *a = m_buttons[index].action;
    // TBBS_CHECKED alone is enough to make the button checkable.
    a->setCheckable((style & (TBBS_CHECKBOX | TBBS_CHECKED)) != 0);
    a->setChecked(style & TBBS_CHECKED);
    a->setEnabled(!(style & TBBS_DISABLED));
}

QAction *CToolBar::action(UINT id) const
{
    const int index = CommandToIndex(id);
    return index < 0 ? nullptr : m_buttons[index].action;
}

BOOL CToolBar::EnableButton(UINT id, BOOL enable)
{
    QAction *a = action(id);
    if (!a)
        return FALSE;
    a->setEnabled(enable != FALSE);
    return TRUE;
}

BOOL CToolBar::IsButtonEnabled(UINT id) const
{
    QAction *a = action(id);
    return (a && a->isEnabled()) ? TRUE : FALSE;
}

BOOL CToolBar::CheckButton(UINT id, BOOL check)
{
    QAction *a = action(id);
    if (!a)
        return FALSE;
    a->setCheckable(true);
    a->setChecked(check != FALSE);
    return TRUE;
}

BOOL CToolBar::IsButtonChecked(UINT id) const
{
    QAction *a = action(id);
    return (a && a->isChecked()) ? TRUE : FALSE;
}

BOOL CToolBar::SetToolTipText(UINT id, const QString &text)
{
    QAction *a = action(id);
    if (!a)
        return FALSE;
    a->setToolTip(text);
    // The action's text is set too, so the action carries the tip as its label.
    a->setText(text);
    return TRUE;
}

QString CToolBar::GetToolTipText(UINT id) const
{
    QAction *a = action(id);
    return a ? a->toolTip() : QString();
}
