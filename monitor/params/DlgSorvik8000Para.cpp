/*
 * Edits the Sorvik 8000 settings record: four threshold rows, each a Critical and a Warning level
 * with an Above/Below radio group, and a fifth radio group for the outlets' power state. The
 * shared threshold-rows base owns the level array, the choice array and the edits, and is given
 * eight edit ids and five radio-group ids. OnInitDialog sets the captions, then LoadSettings
 * copies the record into those arrays and shows them. Apply validates the edits, reads them back,
 * writes the record, saves the configuration and closes the dialog.
 */
#include "monitor/params/DlgSorvik8000Para.h"

#include "monitor/core/CfgDocument.h"
#include "monitor/core/LangString2.h"
#include "monitor/core/QuorlaneIds.h"
#include "monitor/params/ParamDialogSupport.h"
#include "platform/framework/ControlNotify.h"

using namespace sorvik8000_para_dialog;

namespace {

constexpr int kEditLimit = 5;
// The radio groups: rows 1 to 4, then the power status.
constexpr int kAboveIds[CDlgSorvik8000Para::kRows] = {1222, 1226, 1230, 1234};
// The power group comes after the four row groups, so it is index 4 of the choice array, matching
// the fifth radio id passed to the base.
constexpr size_t kPowerGroup = CDlgSorvik8000Para::kRows;

std::vector<int> editIds()
{
    // The ids come in pairs, Critical then Warning for each row, so the edit at index 2*row+1
    // feeds m_fLevel[2*row+1].
    return {1220, 1221, 1224, 1225, 1228, 1229, 1232, 1233};
}

} // namespace

CDlgSorvik8000Para::CDlgSorvik8000Para(const MonitorContext &context, framework::CWnd *parent)
    : CThresholdRowsDialog(IDD_SORVIK8000_PARA, parent, editIds(),
                           {kAboveIds[0], kAboveIds[1], kAboveIds[2], kAboveIds[3], int(IDC_POWER_OFF)}, kEditLimit),
      m_context(context)
{
    MapControl(IDC_APPLY, framework::BN_CLICKED, [this] { OnBnClickedApply(); });
    MapControl(IDC_CANCEL, framework::BN_CLICKED, [this] { OnCancel(); });
}

BOOL CDlgSorvik8000Para::OnInitDialog()
{
    CDialog::OnInitDialog();
    const std::pair<int, UINT> texts[] = {
        {1237, IDS_SV_OFF},          {1238, IDS_SV_ON},
        {1239, IDS_SV_OFF_TO_ON},    {1240, IDS_SV_ON_TO_OFF},
        {IDC_APPLY, IDS_T2_APPLY},   {IDC_CANCEL, IDS_T2_CANCEL},
        {1423, IDS_SV_INLET},        {1424, IDS_SV_INPUT_VOLTAGE},
        {1425, IDS_SV_INPUT_CURRENT}, {1426, IDS_SV_INPUT_FREQUENCY},
        {1427, IDS_SV_OUTLET},       {1428, IDS_SV_OUTPUT_CURRENT},
        {1429, IDS_SV_POWER_STATUS},
    };
    for (const auto &[id, text] : texts)
        SetDlgItemText(id, LoadLangString2(text));
    for (int row = 0; row < kRows; ++row) {
        SetDlgItemText(kAboveIds[row], LoadLangString2(IDS_THR_ABOVE));
        // Each Below radio has the id after its Above radio, for example 1223 for row 0.
        SetDlgItemText(kAboveIds[row] + 1, LoadLangString2(IDS_THR_BELOW));
        // Captions go two per row: row 0 uses 1399 and 1400, and row 3 uses 1405 and 1406.
        SetDlgItemText(1399 + 2 * row, LoadLangString2(IDS_THR_CRITICAL));
        SetDlgItemText(1400 + 2 * row, LoadLangString2(IDS_THR_WARNING));
    }
    LoadSettings();
    LimitEdits();
    return TRUE;
}

void CDlgSorvik8000Para::LoadSettings()
{
    // With no document the arrays keep their current values, and ShowValues still shows them.
    if (const CCfgDocument *doc = m_context.document) {
        const CSorvik8000SettingData &s = doc->m_setSorvik8000;
        for (int row = 0; row < kRows; ++row) {
            m_fLevel[2 * row] = s.m_fCritical[row];
            m_fLevel[2 * row + 1] = s.m_fWarning[row];
            m_nChoice[row] = s.m_nMode[row];
        }
        m_nChoice[kPowerGroup] = s.m_nOutletState;
    }
    ShowValues();
}

void CDlgSorvik8000Para::OnBnClickedApply()
{
    CCfgDocument *doc = m_context.document;
    // Nothing is read or written until every edit passes validation, so an invalid entry leaves
    // the record untouched.
    if (!doc || !EditsValid())
        return;
    UpdateData(TRUE);
    ReadEdits();
    CSorvik8000SettingData &s = doc->m_setSorvik8000;
    for (int row = 0; row < kRows; ++row) {
        s.m_fCritical[row] = m_fLevel[2 * row];
        s.m_fWarning[row] = m_fLevel[2 * row + 1];
        s.m_nMode[row] = m_nChoice[row];
    }
    s.m_nOutletState = m_nChoice[kPowerGroup];
    SaveParamDocument(m_context);
    // The dialog closes whatever SaveParamDocument returns.
    OnOK();
}
