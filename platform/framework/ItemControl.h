#pragma once
// What the list and tree controls share: the style word and control id, the
// press-and-drag gesture of the left button, and editing an item's label in
// place. The subclass keeps which item a gesture or an edit is about.
#include "platform/framework/CommonControlsInput.h"
#include "platform/framework/WindowStyles.h"

#include <QPointer>
#include <QRect>
#include <QTimer>
#include <QWidget>
#include <functional>

class CEdit;

class ItemControl : public QWidget, public ControlInputRouter
{
public:
    BOOL Create(DWORD style, const QRect &rect, QWidget *parent, UINT id);
    DWORD GetStyle() const { return m_style; }
    void SetStyle(DWORD style);
    BOOL ModifyStyle(DWORD remove, DWORD add);
    UINT GetDlgCtrlID() const { return m_id; }
    void SetDlgCtrlID(UINT id) { m_id = id; }
    CEdit *GetEditControl() const;

protected:
    ItemControl(QWidget *parent, DWORD style);

    virtual void applyStyle() = 0;
    // The item view that takes the focus back from a finished edit.
    virtual QWidget *itemView() const = 0;
    // The edit is over: tell the parent and take the text if it agrees.
    virtual void labelEditEnded(bool accepted, const QString &text) = 0;

    // A left press at `point`; `onSelectedLabel` arms editing on release.
    void pressAt(QPoint point, bool onSelectedLabel);
    QPoint pressPoint() const { return m_pressPoint; }
    // Whether this move, with `flags`, drags the pressed item away.
    bool moveStartsDrag(UINT flags, QPoint point);
    // At release: whether the press became a drag (which is then over).
    bool releaseEndsDrag();
    // At release over the pressed item or not: arms the delayed label edit
    // when the press was on the selected label and `editStyle` allows it.
    bool releaseArmsEdit(bool samePressedItem, DWORD editStyle);

    // Ends an edit in progress (with its text) and any armed one.
    void endPendingEdit();
    // Puts an editor holding `text` over `rect` of `viewport`; `begin` runs
    // with the editor in place and answers TRUE to refuse the edit.
    CEdit *openEditor(QWidget *viewport, QRect rect, const QString &text, const std::function<BOOL()> &begin);
    void finishLabelEdit(bool accept);

    bool eventFilter(QObject *watched, QEvent *event) override;

    DWORD m_style = 0;
    UINT m_id = 0;
    bool m_dragging = false;
    QTimer m_editTimer; // a click on the selected label edits it unless a double click follows

private:
    QPoint m_pressPoint;
    bool m_pressOnSelectedLabel = false;
    QPointer<CEdit> m_editor;
    bool m_finishingEdit = false;
};
