/*
 * Moves values between dialog members and controls found by id. m_bSaveAndValidate decides the
 * direction: a control is written from its member when it is false, and read into the member when
 * true. Every exchange function returns at once after a failure, so the first bad field stops the
 * rest. Fail reports once and moves focus to the bad control. Radio groups are found by walking
 * the dialog's direct children from the first button to the next control that has WS_GROUP.
 */
#include "platform/framework/DataExchange.h"

#include "platform/framework/Styles.h"
#include "platform/framework/WidgetText.h"
#include "platform/framework/WinApp.h"
#include "platform/framework/Wnd.h"

#include <QAbstractButton>

namespace framework {

namespace {

// The first button may itself have WS_GROUP, so it is checked before the group-end test. Children
// that are not buttons are skipped but do not end the group. An unknown first id gives an empty
// group.
QList<QAbstractButton *> radioGroup(CWnd *dialog, int firstId)
{
    QList<QAbstractButton *> group;
    QWidget *first = findControl(dialog->GetWidget(), firstId);
    if (!first)
        return group;
    const auto children = dialog->GetWidget()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    bool inGroup = false;
    for (QWidget *child : children) {
        // Dialog::build stores the template style under this property; a widget without it reads
        // 0.
        const uint32_t style = child->property("framework.style").toUInt();
        if (child == first)
            inGroup = true;
        else if (inGroup && (style & WS_GROUP))
            break;
        if (inGroup) {
            if (auto *button = qobject_cast<QAbstractButton *>(child))
                group.append(button);
        }
    }
    return group;
}

// An integer field: written as decimal, read back trimmed; text that
// `parse` does not take fails the exchange with `complaint`.
template <typename T, typename Parse>
void exchangeNumber(CDataExchange *dx, int id, T &value, Parse parse, const QString &complaint)
{
    // A failure earlier in the same exchange skips this field.
    if (dx->m_bFailed)
        return;
    if (!dx->m_bSaveAndValidate) {
        dx->m_pDlgWnd->SetDlgItemText(id, QString::number(value));
        return;
    }
    bool ok = false;
    // Trimmed first, so " 42 " is read as 42, while "4.2" or "" fails.
    const T number = parse(dx->m_pDlgWnd->GetDlgItemText(id).trimmed(), &ok);
    // On failure the member keeps its old value.
    if (ok)
        value = number;
    else
        dx->Fail(id, complaint);
}

} // namespace

void CDataExchange::Fail(int id, const QString &message)
{
    // Only the first failure shows a message.
    if (m_bFailed)
        return;
    m_bFailed = true;
    AfxMessageBox(message, MB_ICONEXCLAMATION);
    // A missing control still gets the message, just no focus.
    if (QWidget *control = findControl(m_pDlgWnd->GetWidget(), id))
        control->setFocus();
}

void DDX_Text(CDataExchange *dx, int id, QString &value)
{
    if (dx->m_bFailed)
        return;
    if (dx->m_bSaveAndValidate)
        value = dx->m_pDlgWnd->GetDlgItemText(id);
    else
        dx->m_pDlgWnd->SetDlgItemText(id, value);
}

void DDX_Text(CDataExchange *dx, int id, int &value)
{
    exchangeNumber(dx, id, value, [](const QString &text, bool *ok) { return text.toInt(ok); },
                   QStringLiteral("Please enter an integer."));
}

void DDX_Text(CDataExchange *dx, int id, UINT &value)
{
    // toUInt rejects a leading minus, so "-1" fails with this message.
    exchangeNumber(dx, id, value, [](const QString &text, bool *ok) { return text.toUInt(ok); },
                   QStringLiteral("Please enter a positive integer."));
}

void DDX_Check(CDataExchange *dx, int id, int &value)
{
    if (dx->m_bFailed)
        return;
    if (dx->m_bSaveAndValidate)
        value = static_cast<int>(dx->m_pDlgWnd->IsDlgButtonChecked(id));
    else
        dx->m_pDlgWnd->CheckDlgButton(id, static_cast<UINT>(value));
}

void DDX_Radio(CDataExchange *dx, int id, int &value)
{
    if (dx->m_bFailed)
        return;
    const QList<QAbstractButton *> group = radioGroup(dx->m_pDlgWnd, id);
    if (dx->m_bSaveAndValidate) {
        // None checked gives -1; if several are checked, the last index wins.
        value = -1;
        for (int i = 0; i < group.size(); ++i) {
            if (group.at(i)->isChecked())
                value = i;
        }
        return;
    }
    // A value outside the group, such as -1, unchecks every button.
    for (int i = 0; i < group.size(); ++i)
        setButtonChecked(group.at(i), i == value);
}

void DDX_Control(CDataExchange *dx, int id, CWnd &control)
{
    // Binds only when `control` has no widget yet, so later exchanges leave it alone.
    if (!control.GetWidget())
        control.SubclassDlgItem(static_cast<UINT>(id), dx->m_pDlgWnd);
}

} // namespace framework
