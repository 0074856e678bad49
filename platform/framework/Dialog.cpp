/*
 * Builds a DialogWidget from a DialogTemplate, which is loaded by id on the first build or set
 * directly. Each control comes from the control factory, placed in dialog units converted to
 * pixels, and runs of automatic radio buttons are grouped. DoModal runs a nested event loop until
 * EndDialog exits it, then destroys the window. Create makes a modeless dialog instead. Enter,
 * Escape and the close box become WM_COMMAND IDOK or IDCANCEL. OnCmdMsg gives those to OnOK and
 * OnCancel after the message map declines them, and OnOK validates through UpdateData before
 * ending.
 */
#include "platform/framework/Dialog.h"

#include "platform/core/ThreadQueue.h"
#include "platform/framework/ControlFactory.h"
#include "platform/framework/ControlNotify.h"
#include "platform/framework/DataExchange.h"
#include "platform/framework/DialogFit.h"
#include "platform/framework/DialogResource.h"
#include "platform/framework/Styles.h"
#include "platform/framework/WinApp.h"

#include <QButtonGroup>
#include <QDialog>
#include <QEventLoop>
#include <QKeyEvent>
#include <QPushButton>
#include <QRadioButton>

namespace framework {

namespace {

// DataExchange's radio-group walk reads the style back from this property.
const char *const kStyleProperty = "framework.style";

// Enter and Escape become the dialog's commands, as in a Windows dialog.
class DialogWidget : public QDialog
{
public:
    DialogWidget(CDialog *owner, QWidget *parent, Qt::WindowFlags flags) : QDialog(parent, flags), m_owner(owner) {}

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        if (event->key() == Qt::Key_Escape) {
            // Escape always sends IDCANCEL, whether or not such a button exists.
            m_owner->SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
            return;
        }
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            // The target is chosen in order: the focused push button, else the last default push
            // button among direct children, else IDOK. A negative id counts as no id.
            int id = IDOK;
            auto *focused = qobject_cast<QPushButton *>(focusWidget());
            if (focused && controlId(focused) >= 0) {
                id = controlId(focused);
            } else {
                for (QPushButton *button : findChildren<QPushButton *>(Qt::FindDirectChildrenOnly)) {
                    if (button->isDefault() && controlId(button) >= 0)
                        id = controlId(button);
                }
            }
            QWidget *control = findControl(this, id);
            // A disabled target swallows Enter. A missing one, such as a dialog without an OK
            // button, still gets the command.
            if (!control || control->isEnabled())
                m_owner->SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), BN_CLICKED), 0);
            return;
        }
        // Other keys go to QWidget, not QDialog, so QDialog's own Enter and Escape handling never
        // accepts or rejects the dialog behind the message map's back.
        QWidget::keyPressEvent(event);
    }

private:
    CDialog *m_owner;
};

} // namespace

CDialog::CDialog(UINT templateId, CWnd *parent) : m_nIDTemplate(templateId), m_pParentWnd(parent) {}

CDialog::~CDialog()
{
    // Ends a still-running modal loop so DoModal's loop returns.
    if (m_modalLoop)
        m_modalLoop->exit(IDCANCEL);
}

QDialog *CDialog::GetDialog() const
{
    return qobject_cast<QDialog *>(GetWidget());
}

BOOL CDialog::build(CWnd *parent)
{
    // The template is loaded once and kept, so later builds reuse it.
    if (!m_template) {
        m_template = loadDialogTemplate(static_cast<int>(m_nIDTemplate));
        if (!m_template)
            return FALSE;
    }
    const DialogTemplate &t = *m_template;
    // An explicit parent overrides the one given to the constructor.
    if (!parent)
        parent = m_pParentWnd;
    QWidget *parentWidget = parent ? parent->GetWidget() : nullptr;
    // WS_CHILD without a parent widget still gives a top-level dialog.
    const bool child = (t.style & WS_CHILD) && parentWidget;
    Qt::WindowFlags flags = child ? Qt::Widget : Qt::Dialog;
    // The min/max and close hints need both WS_MINIMIZEBOX and WS_SYSMENU.
    if (!child && (t.style & WS_MINIMIZEBOX) && (t.style & WS_SYSMENU))
        flags |= Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint;
    auto *dialog = new DialogWidget(this, parentWidget, flags);
    // QDialog makes itself a window when given no window type; a child
    // dialog (a page) must stay inside its parent.
    if (child)
        dialog->setWindowFlags(Qt::Widget);
    const QFont font = dialogFont(t.fontName, t.fontPointSize);
    dialog->setFont(font);
    // Kept for MapDialogRect, which converts with the units of the last build.
    m_baseUnits = dialogBaseUnits(font);
    dialog->setWindowTitle(t.caption);
    const QRect pixels = dialogToPixels(t.rect, m_baseUnits);
    dialog->resize(pixels.size());
    if (child)
        dialog->move(pixels.topLeft());
    // Attached before the controls are made, so the dialog's widget is in place when they are
    // created.
    Attach(dialog, true);

    QButtonGroup *group = nullptr;
    for (const ControlTemplate &control : t.controls) {
        QWidget *widget = createControl(dialog, control);
        widget->setProperty(kStyleProperty, control.style);
        setControlId(widget, control.id);
        QRect geometry = dialogToPixels(control.rect, m_baseUnits);
        // A combo box's template height is that of its dropped-down list;
        // the box itself keeps its natural height.
        if (control.className.compare(QLatin1String("ComboBox"), Qt::CaseInsensitive) == 0)
            geometry.setHeight(widget->sizeHint().height());
        widget->setGeometry(geometry);
        widget->setEnabled(!(control.style & WS_DISABLED));
        widget->setVisible(control.style & WS_VISIBLE);
        // A WS_GROUP control closes the current radio group. Other controls without it do not
        // break a run.
        if (control.style & WS_GROUP)
            group = nullptr;
        auto *radio = qobject_cast<QRadioButton *>(widget);
        // Only automatic radio buttons join a QButtonGroup.
        if (radio && (control.style & BS_TYPEMASK) == BS_AUTORADIOBUTTON) {
            // A run of automatic radio buttons up to the next WS_GROUP is one choice.
            if (!group)
                group = new QButtonGroup(dialog);
            group->addButton(radio);
        }
    }
    // After the controls, so that a scroll bar it adds is drawn above them.
    if (!(t.style & WS_THICKFRAME) && !child)
        fitDialogToScreen(dialog, pixels.size());
    return TRUE;
}

INT_PTR CDialog::DoModal()
{
    // With no parent, the main window becomes the owner.
    CWnd *parent = m_pParentWnd ? m_pParentWnd : AfxGetMainWnd();
    if (!build(parent))
        return -1;
    QDialog *dialog = GetDialog();
    // As on Windows, a modal dialog disables the windows it belongs to and
    // no others: the program's modeless windows stay usable. A dialog with
    // no parent belongs to none, so it blocks nothing.
    dialog->setWindowModality(Qt::WindowModal);
    // Reset so a result from an earlier run is not read.
    m_nModalResult = -1;
    bool ended = false;
    QEventLoop loop;
    // If OnInitDialog calls EndDialog, m_modalLoop is still null, so EndDialog only records the
    // result and hides the dialog.
    SendMessage(WM_INITDIALOG);
    // OnInitDialog may have ended the dialog already.
    if (m_nModalResult != -1 || !GetWidget())
        ended = true;
    if (!ended) {
        m_modalLoop = &loop;
        ShowWindow(SW_SHOW);
        // The result is read from m_nModalResult, not from the loop. A loop that ends without
        // EndDialog leaves -1.
        platform::ThreadQueue::current()->runLoop(loop);
        m_modalLoop = nullptr;
    }
    const int result = m_nModalResult;
    // The window is destroyed on every path, so a later DoModal builds afresh from the kept
    // template.
    DestroyWindow();
    return result;
}

BOOL CDialog::Create(UINT templateId, CWnd *parent)
{
    m_nIDTemplate = templateId;
    if (!build(parent))
        return FALSE;
    SendMessage(WM_INITDIALOG);
    // OnInitDialog may have destroyed the window, so it is only shown if it still exists.
    if (GetWidget() && (m_template->style & WS_VISIBLE))
        ShowWindow(SW_SHOW);
    return TRUE;
}

BOOL CDialog::CreateIndirect(const DialogTemplate &dialogTemplate, CWnd *parent)
{
    // The stored template is what build uses; its id is passed only to fill m_nIDTemplate.
    m_template = dialogTemplate;
    return Create(static_cast<UINT>(dialogTemplate.id), parent);
}

LRESULT CDialog::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG)
        return OnInitDialog();
    if (message == WM_CLOSE) {
        // The close box is the Cancel command.
        SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, 0), 0);
        return 0;
    }
    return CWnd::DefWindowProc(message, wParam, lParam);
}

BOOL CDialog::OnCmdMsg(UINT id, int code)
{
    // Message-map entries for IDOK or IDCANCEL win over the defaults below.
    if (CWnd::OnCmdMsg(id, code))
        return TRUE;
    if (code == BN_CLICKED && id == IDOK) {
        OnOK();
        return TRUE;
    }
    if (code == BN_CLICKED && id == IDCANCEL) {
        OnCancel();
        return TRUE;
    }
    return FALSE;
}

BOOL CDialog::OnInitDialog()
{
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::OnOK()
{
    // A failed check leaves the dialog open; Fail has already told the user and moved the focus.
    if (!UpdateData(TRUE))
        return;
    EndDialog(IDOK);
}

void CDialog::OnCancel()
{
    EndDialog(IDCANCEL);
}

void CDialog::EndDialog(int result)
{
    m_nModalResult = result;
    // A modal run ends here. A modeless dialog is only hidden, not destroyed.
    if (m_modalLoop)
        m_modalLoop->exit(result);
    else if (GetWidget())
        GetWidget()->hide();
}

BOOL CDialog::UpdateData(BOOL saveAndValidate)
{
    CDataExchange dx(this, saveAndValidate);
    DoDataExchange(&dx);
    // TRUE when no DDX call failed; with the empty default DoDataExchange, it is always TRUE.
    return !dx.m_bFailed;
}

void CDialog::DoDataExchange(CDataExchange *) {}

void CDialog::MapDialogRect(QRect *rect) const
{
    *rect = dialogToPixels(*rect, m_baseUnits);
}

} // namespace framework
