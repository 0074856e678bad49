#pragma once
// The framework builds every dialog as a window of its own, also from a
// child template; a page inside another window must be a plain child
// widget, or it floats apart and its parent neither draws nor clips it.
class QWidget;

// Makes `widget` a child of its parent again, where it stood and as visible
// as it was.
void KeepInsideParent(QWidget *widget);
