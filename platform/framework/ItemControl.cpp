/*
 * Shared base for item controls, holding the press, drag and release state and the in-place label
 * editor. pressAt records a press. moveStartsDrag turns it into a drag once the left button moves
 * far enough. On release, releaseEndsDrag reports and clears the drag, or releaseArmsEdit starts
 * m_editTimer when a selected label was clicked again. openEditor puts a CEdit over an item. The
 * editor's Enter, Escape or loss of focus reaches finishLabelEdit, which reports through
 * labelEditEnded and disposes of the editor.
 */
#include "platform/framework/ItemControl.h"

#include "platform/framework/CommonControls.h"
#include "platform/framework/Edit.h"
#include "platform/framework/Wnd.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

ItemControl::ItemControl(QWidget *parent, DWORD style) : QWidget(parent), m_style(style)
{
    m_editTimer.setSingleShot(true);
}

BOOL ItemControl::Create(DWORD style, const QRect &rect, QWidget *parent, UINT id)
{
    if (parent && parent != parentWidget())
        setParent(parent);
    setGeometry(rect);
    m_id = id;
    framework::setControlId(this, int(id));
    SetStyle(style);
    framework::applyWindowStyle(this, style);
    return TRUE;
}

void ItemControl::SetStyle(DWORD style)
{
    m_style = style;
    applyStyle();
}

BOOL ItemControl::ModifyStyle(DWORD remove, DWORD add)
{
    const DWORD old = m_style;
    SetStyle((m_style & ~remove) | add);
    return old != m_style ? TRUE : FALSE;
}

CEdit *ItemControl::GetEditControl() const
{
    return m_editor;
}

void ItemControl::pressAt(QPoint point, bool onSelectedLabel)
{
    m_pressPoint = point;
    m_dragging = false;
    m_pressOnSelectedLabel = onSelectedLabel;
}

bool ItemControl::moveStartsDrag(UINT flags, QPoint point)
{
    // Example: with a start distance of 10, a move of (6,5) has a Manhattan length of 11 and
    // starts a drag. Starting a drag cancels a pending label click.
    if (!(flags & MK_LBUTTON) || (point - m_pressPoint).manhattanLength() < QApplication::startDragDistance())
        return false;
    m_dragging = true;
    m_pressOnSelectedLabel = false;
    return true;
}

bool ItemControl::releaseEndsDrag()
{
    const bool dragged = m_dragging;
    m_dragging = false;
    return dragged;
}

bool ItemControl::releaseArmsEdit(bool samePressedItem, DWORD editStyle)
{
    // Arms only for a second press on the label of the item that was already selected, under the
    // style bit the caller names. The flag is cleared either way.
    const bool arm = m_pressOnSelectedLabel && samePressedItem && (m_style & editStyle);
    m_pressOnSelectedLabel = false;
    if (arm)
        m_editTimer.start(QApplication::doubleClickInterval());
    return arm;
}

void ItemControl::endPendingEdit()
{
    // Stops a pending edit and accepts one that is open.
    m_editTimer.stop();
    if (m_editor)
        finishLabelEdit(true);
}

CEdit *ItemControl::openEditor(QWidget *viewport, QRect rect, const QString &text, const std::function<BOOL()> &begin)
{
    auto *editor = new CEdit(viewport, ES_AUTOHSCROLL);
    editor->SetWindowText(text);
    rect.setHeight(qMax(rect.height(), editor->sizeHint().height()));
    editor->setGeometry(rect);
    // Set before begin runs, so the handler can reach the editor through GetEditControl. A TRUE
    // from begin refuses the edit.
    m_editor = editor;
    // If the handler destroyed the editor, isDestroyed reports it before deleteLater has taken
    // effect.
    if (begin() || !m_editor || m_editor->isDestroyed()) {
        // Refused, or the handler did away with the editor.
        if (m_editor)
            m_editor->deleteLater();
        m_editor = nullptr;
        return nullptr;
    }
    // The event filter is installed only after the edit is allowed, so Enter, Escape and focus
    // loss end only a live edit.
    editor->show();
    editor->lineEdit()->selectAll();
    editor->lineEdit()->installEventFilter(this);
    editor->setFocus();
    return editor;
}

void ItemControl::finishLabelEdit(bool accept)
{
    // The flag stops a second finish from the handler or from focus changes while the first is
    // running.
    if (m_finishingEdit || !m_editor)
        return;
    m_finishingEdit = true;
    // A refused edit reports empty text.
    labelEditEnded(accept, accept ? m_editor->GetWindowText() : QString());
    if (m_editor) {
        m_editor->lineEdit()->removeEventFilter(this);
        // Read before hide, which may move focus; the item view takes the focus back only if the
        // editor had it.
        const bool hadFocus = m_editor->lineEdit()->hasFocus();
        m_editor->hide();
        m_editor->deleteLater();
        if (hadFocus)
            itemView()->setFocus();
    }
    m_editor = nullptr;
    m_finishingEdit = false;
}

bool ItemControl::eventFilter(QObject *watched, QEvent *event)
{
    if (m_editor && watched == m_editor->lineEdit()) {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            // Consumed, so the line edit does not act on these keys as well.
            if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape) {
                finishLabelEdit(key != Qt::Key_Escape);
                return true;
            }
        } else if (event->type() == QEvent::FocusOut) {
            // Losing the focus ends the edit with the text, as on Windows.
            QPointer<CEdit> editor = m_editor;
            // Queued so that focus that comes back in the same event chain keeps the edit open.
            // The QPointer and the comparison skip an editor that is gone or has been replaced.
            QMetaObject::invokeMethod(
                this,
                [this, editor] {
                    if (editor && editor == m_editor && !editor->lineEdit()->hasFocus())
                        finishLabelEdit(true);
                },
                Qt::QueuedConnection);
        }
    }
    return QWidget::eventFilter(watched, event);
}
