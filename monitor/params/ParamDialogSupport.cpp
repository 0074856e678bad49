#include "monitor/params/ParamDialogSupport.h"

#include "monitor/core/MonitorContext.h"
#include "monitor/core/LangString2.h"
#include "monitor/core/QuorlaneIds.h"
#include "monitor/params/ThresholdText.h"
#include "platform/core/Trace.h"
#include "platform/framework/Edit.h"
#include "platform/framework/WinApp.h"

bool SaveParamDocument(const MonitorContext &context)
{
    if (context.SaveDocument())
        return true;
    qCWarning(platform::lcConfig) << "parameters not saved to" << context.configPath;
    framework::AfxMessageBox(LoadLangString2(IDS_PARA_SAVE_FAILED).arg(context.configPath), MB_OK | MB_ICONERROR);
    return false;
}

CEdit *ParamEdit(const framework::CWnd &dialog, int id)
{
    framework::CWnd *control = dialog.GetDlgItem(id);
    return control ? qobject_cast<CEdit *>(control->GetWidget()) : nullptr;
}

void FocusAndSelect(framework::CWnd &dialog, int id)
{
    CEdit *edit = ParamEdit(dialog, id);
    if (!edit)
        return;
    edit->editor()->setFocus();
    edit->SetSel(0, -1);
}

void ClampEdit(framework::CWnd &dialog, int id, double maximum, int decimals)
{
    CEdit *edit = ParamEdit(dialog, id);
    if (!edit)
        return;
    const std::optional<QString> clamped = ClampedText(edit->GetWindowText(), maximum, decimals);
    if (!clamped)
        return;
    edit->editor()->setFocus();
    // Raises EN_CHANGE once more, with the maximum, which stays.
    edit->SetWindowText(*clamped);
    edit->SetSel(0, -1);
}

bool IllegalInputWarning::Check(framework::CWnd &dialog, int id, const QString &checked)
{
    if (IsDigitsAndPoint(checked))
        return true;
    if (m_warned != id) {
        m_showing = true;
        framework::AfxMessageBox(QStringLiteral("Illegal input!"), MB_OK);
        m_showing = false;
        m_warned = id;
    }
    FocusAndSelect(dialog, id);
    return false;
}

void IllegalInputWarning::Changed(int id)
{
    if (m_warned == id)
        m_warned = -1;
}
