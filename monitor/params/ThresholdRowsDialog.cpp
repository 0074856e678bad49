/*
 * Base of the row-style threshold dialogs. The caller supplies the edit and radio ids. m_fLevel
 * holds one level per edit and m_nChoice one choice per radio group. ShowValues puts m_fLevel into
 * the edits. A focus loss on a valid text reads every edit back into m_fLevel, while a refused
 * text restores only that edit. EditsValid lets the caller check every edit before using the
 * levels.
 */
#include "monitor/params/ThresholdRowsDialog.h"

#include "monitor/params/ParamDialogSupport.h"
#include "monitor/params/ThresholdInput.h"
#include "monitor/params/ThresholdText.h"
#include "platform/framework/ControlNotify.h"
#include "platform/framework/Edit.h"

CThresholdRowsDialog::CThresholdRowsDialog(UINT templateId, framework::CWnd *parent, std::vector<int> editIds,
                                           std::vector<int> radioIds, int limit)
    : CDialog(templateId, parent), m_editIds(std::move(editIds)), m_radioIds(std::move(radioIds)),
      m_fLevel(m_editIds.size(), 0.0f), m_nChoice(m_radioIds.size(), 0), m_limit(limit)
{
    for (size_t i = 0; i < m_editIds.size(); ++i) {
        const UINT id = UINT(m_editIds[i]);
        MapControl(id, framework::EN_CHANGE, [this, i] { OnEditChange(i); });
        MapControl(id, framework::EN_KILLFOCUS, [this, i] { OnEditKillFocus(i); });
    }
}

void CThresholdRowsDialog::DoDataExchange(framework::CDataExchange *dx)
{
    CDialog::DoDataExchange(dx);
    for (size_t i = 0; i < m_radioIds.size(); ++i)
        framework::DDX_Radio(dx, m_radioIds[i], m_nChoice[i]);
}

void CThresholdRowsDialog::LimitEdits()
{
    for (const int id : m_editIds) {
        if (CEdit *edit = ParamEdit(*this, id))
            edit->LimitText(m_limit);
    }
}

void CThresholdRowsDialog::ShowValues()
{
    for (size_t i = 0; i < m_editIds.size(); ++i) {
        // The shown level is kept, so a later restore writes back exactly what the edit showed.
        m_fLevel[i] = ShownLevel(m_fLevel[i], kMaxThresholdLevel);
        if (CEdit *edit = ParamEdit(*this, m_editIds[i]))
            edit->SetWindowText(ThresholdText(m_fLevel[i]));
    }
    UpdateData(FALSE);
}

float CThresholdRowsDialog::EditLevel(size_t index) const
{
    const CEdit *edit = ParamEdit(*this, m_editIds[index]);
    // A missing edit or an empty text reads as 0.0.
    return edit ? float(ThresholdFromText(edit->GetWindowText())) : 0.0f;
}

void CThresholdRowsDialog::ReadEdits()
{
    for (size_t i = 0; i < m_editIds.size(); ++i)
        m_fLevel[i] = EditLevel(i);
}

void CThresholdRowsDialog::RestoreEdit(size_t index)
{
    // While the flag is up, any focus loss that reaches OnEditKillFocus returns at once.
    m_bRestoring = true;
    if (CEdit *edit = ParamEdit(*this, m_editIds[index]))
        edit->SetWindowText(ThresholdText(m_fLevel[index]));
    m_bRestoring = false;
}

bool CThresholdRowsDialog::EditsValid()
{
    for (size_t i = 0; i < m_editIds.size(); ++i) {
        const CEdit *edit = ParamEdit(*this, m_editIds[i]);
        if (edit && !IsValidThresholdText(edit->GetWindowText())) {
            // The first refused edit goes back to its last read level and takes the focus with its
            // text selected; the edits after it are not checked.
            RestoreEdit(i);
            FocusAndSelect(*this, m_editIds[i]);
            return false;
        }
    }
    return true;
}

void CThresholdRowsDialog::OnEditChange(size_t index)
{
    ClampEdit(*this, m_editIds[index], kMaxThresholdLevel, 1);
}

void CThresholdRowsDialog::OnEditKillFocus(size_t index)
{
    if (m_bRestoring)
        return;
    const CEdit *edit = ParamEdit(*this, m_editIds[index]);
    if (!edit)
        return;
    // Only the refused edit goes back; the other edits and the choices the
    // operator made since the dialog opened stay as they are.
    if (IsValidThresholdText(edit->GetWindowText()))
        ReadEdits();
    else
        RestoreEdit(index);
}
