#include "monitor/params/ThresholdDialog.h"

#include "monitor/core/LangString2.h"
#include "monitor/grid/ColumnParameters.h"
#include "monitor/params/ParamDialogSupport.h"
#include "monitor/params/ThresholdInput.h"
#include "platform/framework/ControlNotify.h"
#include "platform/framework/Edit.h"

CThresholdDialog::CThresholdDialog(UINT templateId, framework::CWnd *parent, CCfgDocument &doc, QString cfgPath)
    : framework::CDialog(templateId, parent), m_doc(doc), m_cfgPath(std::move(cfgPath))
{
}

LRESULT CThresholdDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_COMMAND && isLevelEdit(LOWORD(wParam))) {
        if (HIWORD(wParam) == framework::EN_CHANGE)
            OnEditChange(LOWORD(wParam));
        else if (HIWORD(wParam) == framework::EN_KILLFOCUS)
            OnEditKillFocus(LOWORD(wParam));
    }
    return framework::CDialog::WindowProc(message, wParam, lParam);
}

void CThresholdDialog::LimitLevelEdits()
{
    for (UINT id : m_levelEdits) {
        if (framework::CWnd *edit = GetDlgItem(int(id)))
            static_cast<CEdit *>(edit->GetWidget())->LimitText(kThresholdEditLimit);
    }
}

void CThresholdDialog::ShowLevel(UINT id, double level)
{
    framework::CWnd *control = GetDlgItem(int(id));
    if (!control)
        return;
    auto *edit = static_cast<CEdit *>(control->GetWidget());
    edit->SetSel(0, -1);
    edit->ReplaceSel(ThresholdText(level));
}

double CThresholdDialog::EditLevel(UINT id) const
{
    return ThresholdFromText(GetDlgItemText(int(id)));
}

void CThresholdDialog::Enable(UINT id, bool enable)
{
    if (framework::CWnd *control = GetDlgItem(int(id)))
        control->EnableWindow(enable ? TRUE : FALSE);
}

void CThresholdDialog::SetTextById(UINT id, UINT stringId)
{
    SetDlgItemText(int(id), LoadLangString2(stringId));
}

void CThresholdDialog::OnEditChange(UINT id)
{
    ClampEdit(*this, int(id), kMaxThresholdLevel, 1);
}

void CThresholdDialog::OnEditKillFocus(UINT id)
{
    // Focus also leaves while the window goes: nothing to read then.
    if (!GetWidget() || !GetWidget()->isVisible())
        return;
    if (IsValidThresholdText(GetDlgItemText(int(id))))
        ReadControls();
    else
        ShowValues();
}

void CThresholdDialog::RunApply(const std::function<void()> &updateColumns,
                                const std::function<const void *()> &parameters)
{
    // Apply may come without the focus leaving a wrong text (Enter on the
    // button): it goes back to its level as on a focus loss, never stored.
    for (UINT id : m_levelEdits) {
        if (!IsValidThresholdText(GetDlgItemText(int(id)))) {
            ShowValues();
            break;
        }
    }
    ReadControls();
    updateColumns();
    // The person waits to hear whether this reached the file.
    m_doc.TellNextSaveFailure();
    // Sent, not posted: the list view's columns are in the document before it is saved.
    if (m_hNotifyWnd)
        platform::SendMessage(m_hNotifyWnd, WM_COLUMN_SETTINGS, reinterpret_cast<WPARAM>(parameters()), 0);
    m_doc.OnSaveDocument(m_cfgPath);
    framework::CDialog::OnOK();
}
