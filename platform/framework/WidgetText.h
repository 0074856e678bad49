#pragma once
// The window text of a widget whatever Qt class it is: a window's title, a
// button's or label's caption, an edit's contents, a group box's title.
#include <QString>

class QAbstractButton;
class QWidget;

namespace framework {

QString widgetText(const QWidget *widget);
void setWidgetText(QWidget *widget, const QString &text);
// Checks or unchecks a button even inside an exclusive group.
void setButtonChecked(QAbstractButton *button, bool checked);

} // namespace framework
