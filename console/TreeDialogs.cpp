#include "console/TreeDialogs.h"

TreeDialogs &treeDialogs()
{
    // Until the dialogs are part of the program, Add Device is cancelled
    // and the trap history shows nothing.
    static TreeDialogs dialogs{[](framework::CWnd *) { return INT_PTR(IDCANCEL); },
                               [](framework::CWnd *, const QString &, bool) {}};
    return dialogs;
}
