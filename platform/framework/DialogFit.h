#pragma once
// Keeps a fixed-size dialog's controls within reach on a small screen.

#include <QSize>

class QDialog;

namespace framework {

// Sizes the dialog to its template's size, or, where that does not fit the
// screen, to what does and lets its controls scroll.
void fitDialogToScreen(QDialog *dialog, QSize content);

} // namespace framework
