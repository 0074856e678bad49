#pragma once
// What the parameter dialogs share: the configuration they edit, its save
// with the failure told to the operator, and the edits' maximum clamp.
#include "platform/framework/Wnd.h"

#include <QString>

class CCfgDocument;
class CEdit;

// The application's configuration document and its file; null and empty
// when no device monitor application runs.
CCfgDocument *ParamDocument();
QString ParamConfigPath();

// Saves the application's document to its file; on failure the operator is
// told, since the change would be gone at the next start.
bool SaveParamDocument();

// The edit control `id` of `dialog`, null when it has none.
CEdit *ParamEdit(const framework::CWnd &dialog, int id);

// The family's clamp: a value above `maximum` becomes the maximum written
// with `decimals` places, the edit takes the focus and its text is selected.
void ClampEdit(framework::CWnd &dialog, int id, double maximum, int decimals);

// Puts the focus in the edit and selects its whole text.
void FocusAndSelect(framework::CWnd &dialog, int id);
