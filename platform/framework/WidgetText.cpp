/*
 * Reads and writes a widget's text by trying its Qt classes in a fixed order, the first match
 * winning. A top-level window always uses its title. CEdit is tested before the plain Qt editors
 * so its own text accessors are used. A widget of no listed class falls back to its window title
 * both ways, so such a text round-trips.
 */
#include "platform/framework/WidgetText.h"

#include "platform/framework/Edit.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace framework {

QString widgetText(const QWidget *widget)
{
    if (widget->isWindow())
        return widget->windowTitle();
    // An edit control is a frame around its Qt editor.
    if (auto *edit = qobject_cast<const CEdit *>(widget))
        return edit->GetWindowText();
    if (auto *edit = qobject_cast<const QLineEdit *>(widget))
        return edit->text();
    if (auto *button = qobject_cast<const QAbstractButton *>(widget))
        return button->text();
    if (auto *label = qobject_cast<const QLabel *>(widget))
        return label->text();
    if (auto *group = qobject_cast<const QGroupBox *>(widget))
        return group->title();
    if (auto *edit = qobject_cast<const QPlainTextEdit *>(widget))
        return edit->toPlainText();
    if (auto *edit = qobject_cast<const QTextEdit *>(widget))
        return edit->toPlainText();
    if (auto *combo = qobject_cast<const QComboBox *>(widget))
        return combo->currentText();
    // Any other widget keeps its text in its window title, matching the fallback of setWidgetText.
    return widget->windowTitle();
}

void setWidgetText(QWidget *widget, const QString &text)
{
    if (widget->isWindow())
        widget->setWindowTitle(text);
    else if (auto *edit = qobject_cast<CEdit *>(widget))
        edit->SetWindowText(text);
    else if (auto *edit = qobject_cast<QLineEdit *>(widget))
        edit->setText(text);
    else if (auto *button = qobject_cast<QAbstractButton *>(widget))
        button->setText(text);
    else if (auto *label = qobject_cast<QLabel *>(widget))
        label->setText(text);
    else if (auto *group = qobject_cast<QGroupBox *>(widget))
        group->setTitle(text);
    else if (auto *edit = qobject_cast<QPlainTextEdit *>(widget))
        edit->setPlainText(text);
    else if (auto *edit = qobject_cast<QTextEdit *>(widget))
        edit->setPlainText(text);
    else if (auto *combo = qobject_cast<QComboBox *>(widget); combo && combo->isEditable())
        combo->setEditText(text);
    else
        widget->setWindowTitle(text);
}

void setButtonChecked(QAbstractButton *button, bool checked)
{
    QButtonGroup *group = button->group();
    const bool exclusive = group && group->exclusive();
    // An exclusive group will not let its checked button be unchecked, so exclusivity is switched
    // off just around the change and restored after.
    if (exclusive && !checked)
        group->setExclusive(false);
    button->setChecked(checked);
    if (exclusive && !checked)
        group->setExclusive(true);
}

} // namespace framework
