/*
 * Registers the makers for the common control classes of dialog templates. Each maker builds its
 * control, connects the signals that stand for WM_COMMAND codes, and ends in finish, which sets
 * the control id and applies the shared window styles. The list, tree, progress, status bar and
 * toolbar controls report nothing to their parent from here.
 */
#include "platform/framework/CommonControls.h"

#include "platform/framework/ComboBox.h"
#include "platform/framework/ControlFactory.h"
#include "platform/framework/ControlNotify.h"
#include "platform/framework/Edit.h"
#include "platform/framework/ListBox.h"
#include "platform/framework/ListCtrl.h"
#include "platform/framework/ProgressCtrl.h"
#include "platform/framework/StatusBar.h"
#include "platform/framework/ToolBar.h"
#include "platform/framework/TreeCtrl.h"
#include "platform/framework/Wnd.h"

#include <QWidget>

namespace framework {

namespace {

template <class Control>
QWidget *finish(Control *control, const ControlTemplate &t)
{
    // The id and style are applied last, after any signal wiring, so every class gets them the
    // same way.
    setControlId(control, t.id);
    applyWindowStyle(control, t.style);
    return control;
}

// A dialog's control tells the dialog through WM_COMMAND, as buttons do.
template <class Control>
void notifyOn(Control *control, void (Control::*signal)(), WORD code)
{
    // The control is the context object, so the connection ends when the control is destroyed.
    QObject::connect(control, signal, control, [control, code] { NotifyParent(control, code); });
}

} // namespace

void applyWindowStyle(QWidget *control, DWORD style)
{
    control->setEnabled(!(style & WS_DISABLED));
    // Without WS_TABSTOP a control still takes focus from a click, but not from Tab. The
    // visibility step after this shows a control only when it has a parent, because showing a
    // parentless widget would open it as its own window.
    control->setFocusPolicy((style & WS_TABSTOP) ? Qt::StrongFocus : Qt::ClickFocus);
    // A child shows with its parent; one without WS_VISIBLE stays hidden.
    if (!(style & WS_VISIBLE))
        control->setVisible(false);
    else if (control->parentWidget())
        control->setVisible(true);
}

void registerCommonControls()
{
    // Class names must match the template's spelling exactly. The status bar and toolbar are built
    // without the template style, though finish still applies its window bits.
    registerControlClass(QStringLiteral("SysListView32"), [](QWidget *parent, const ControlTemplate &t) {
        return finish(new CListCtrl(parent, t.style), t);
    });
    registerControlClass(QStringLiteral("SysTreeView32"), [](QWidget *parent, const ControlTemplate &t) {
        return finish(new CTreeCtrl(parent, t.style), t);
    });
    registerControlClass(QStringLiteral("Edit"), [](QWidget *parent, const ControlTemplate &t) {
        auto *edit = new CEdit(parent, t.style);
        edit->SetWindowText(t.text);
        // Connected after the template's text: making the edit is no change.
        notifyOn(edit, &CEdit::changed, EN_CHANGE);
        notifyOn(edit, &CEdit::gotFocus, EN_SETFOCUS);
        notifyOn(edit, &CEdit::lostFocus, EN_KILLFOCUS);
        return finish(edit, t);
    });
    registerControlClass(QStringLiteral("ComboBox"), [](QWidget *parent, const ControlTemplate &t) {
        // The template's text is not used for a combo box.
        auto *combo = new CComboBox(parent, t.style);
        notifyOn(combo, &CComboBox::selChange, CBN_SELCHANGE);
        notifyOn(combo, &CComboBox::editChange, CBN_EDITCHANGE);
        return finish(combo, t);
    });
    registerControlClass(QStringLiteral("ListBox"), [](QWidget *parent, const ControlTemplate &t) {
        auto *list = new CListBox(parent, t.style);
        notifyOn(list, &CListBox::selChange, LBN_SELCHANGE);
        notifyOn(list, &CListBox::dblClk, LBN_DBLCLK);
        return finish(list, t);
    });
    registerControlClass(QStringLiteral("msctls_progress32"), [](QWidget *parent, const ControlTemplate &t) {
        return finish(new CProgressCtrl(parent, t.style), t);
    });
    registerControlClass(QStringLiteral("msctls_statusbar32"), [](QWidget *parent, const ControlTemplate &t) {
        return finish(new CStatusBar(parent), t);
    });
    registerControlClass(QStringLiteral("ToolbarWindow32"), [](QWidget *parent, const ControlTemplate &t) {
        return finish(new CToolBar(parent), t);
    });
}

} // namespace framework
