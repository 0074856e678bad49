#pragma once
// What the parameter dialogs share: the configuration they edit, its save
// with the failure told to the operator, the edits' maximum clamp and the
// "Illegal input!" warning.
#include "platform/framework/Wnd.h"

#include <QString>

class CEdit;
struct MonitorContext;

// Saves the context's document to its file for the person's Apply: a
// failure is told even when its cause was told before, since the change
// would be gone at the next start.
bool SaveParamDocument(const MonitorContext &context);

// The edit control `id` of `dialog`, null when it has none.
CEdit *ParamEdit(const framework::CWnd &dialog, int id);

// The family's clamp: a value above `maximum` becomes the maximum written
// with `decimals` places, the edit takes the focus and its text is selected.
// The digits typed next at typing pace still belong to the too-large number
// and leave the maximum as it is; a digit after a pause starts a new number,
// and any other key, a click or the focus leaving ends the hold too.
void ClampEdit(framework::CWnd &dialog, int id, double maximum, int decimals);

// Puts the focus in the edit and selects its whole text.
void FocusAndSelect(framework::CWnd &dialog, int id);

// The "Illegal input!" box of the level edits: one box per mistake, though
// the dialog's Set or Apply follows the leave that caused it; the edit then
// takes the focus with its text selected.
class IllegalInputWarning
{
public:
    // True when `checked` (the edit's text, or what of it counts) is digits
    // and points; else warns, unless this edit was warned about already.
    bool Check(framework::CWnd &dialog, int id, const QString &checked);
    // The edit's text changed: a new mistake in it is warned about again.
    void Changed(int id);
    // The box itself takes the focus from the edit; that is no new leave.
    bool Showing() const { return m_showing; }

private:
    bool m_showing = false;
    // The edit whose text was last refused, until its text changes.
    int m_warned = -1;
};
