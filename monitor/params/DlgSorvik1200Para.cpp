/*
 * Edits the document's Sorvik 1200 setting record through a CThresholdRowsDialog base, which
 * receives every row's edit IDs and Above radio IDs. Each row keeps its two levels in m_fLevel,
 * critical at 2 * row and warning at 2 * row + 1, and its Above/Below choice in m_nChoice.
 * LoadSettings copies the record's inlet and outlet arrays and its modes into these members. Once
 * the edits pass EditsValid, Apply reads the form back, writes the record, saves the document and
 * closes the dialog.
 */
#include "monitor/params/DlgSorvik1200Para.h"

#include "monitor/core/CfgDocument.h"
#include "monitor/core/LangString2.h"
#include "monitor/core/QuorlaneIds.h"
#include "monitor/params/ParamDialogSupport.h"
#include "platform/framework/ControlNotify.h"

using namespace sorvik1200_para_dialog;

namespace {

// Raw control IDs of one row. The code takes the Below radio as above + 1, and the Warning caption
// comes from kFirstWarningCaption.
struct Row
{
    int critical;
    int warning;
    int above;
    int box;
    UINT title;
    int criticalCaption;
};

constexpr Row kRowIds[CDlgSorvik1200Para::kRows] = {
    {1220, 1221, 1222, 1426, IDS_SV_INPUT_VOLTAGE, 1400},   {1224, 1225, 1226, 1427, IDS_SV_INPUT_CURRENT, 1402},
    {1228, 1229, 1230, 1428, IDS_SV_INPUT_FREQUENCY, 1404}, {1236, 1241, 1242, 1429, IDS_SV_POWER, 1406},
    {1244, 1245, 1246, 1430, IDS_SV_KWH, 1408},             {1248, 1249, 1250, 1431, IDS_P2_TEMPERATURE, 1410},
    {1115, 1116, 1117, 1432, IDS_P2_HUMIDITY, 1433},        {1260, 1261, 1262, 1399, IDS_SV_OUTLET_VOLTAGE, 1434},
    {1356, 1357, 1358, 1401, IDS_SV_OUTLET_CURRENT, 1435},  {1264, 1265, 1266, 1403, IDS_SV_OUTLET_POWER, 1436},
    {1268, 1269, 1270, 1405, IDS_SV_KWH, 1437},             {1272, 1273, 1274, 1407, IDS_SV_POWER_FACTOR, 1438},
};
// Warning captions are consecutive: row i uses 1439 + i, so row 0 is 1439 and row 11 is 1450.
constexpr int kFirstWarningCaption = 1439;
// Rows 0 to 6 live in the inlet arrays and rows 7 to 11 in the outlet arrays.
constexpr int kInletRows = 7;

std::vector<int> editIds()
{
    // Critical then warning for each row, in row order, the same layout as m_fLevel.
    std::vector<int> ids;
    for (const Row &row : kRowIds)
        ids.insert(ids.end(), {row.critical, row.warning});
    return ids;
}

std::vector<int> radioIds()
{
    std::vector<int> ids;
    for (const Row &row : kRowIds)
        ids.push_back(row.above);
    return ids;
}

// Returns a reference, so the same helper serves for reading and writing; row 9, for instance,
// maps to m_fOutletCritical[2].
float &criticalOf(CSorvik1200SettingData &s, int row)
{
    return row < kInletRows ? s.m_fInletCritical[row] : s.m_fOutletCritical[row - kInletRows];
}

float &warningOf(CSorvik1200SettingData &s, int row)
{
    return row < kInletRows ? s.m_fInletWarning[row] : s.m_fOutletWarning[row - kInletRows];
}

} // namespace

CDlgSorvik1200Para::CDlgSorvik1200Para(const MonitorContext &context, framework::CWnd *parent)
    : CThresholdRowsDialog(IDD_SORVIK1200_PARA, parent, editIds(), radioIds(), 0),
      m_context(context)
{
    MapControl(IDC_APPLY, framework::BN_CLICKED, [this] { OnBnClickedApply(); });
    MapControl(IDC_CANCEL, framework::BN_CLICKED, [this] { OnCancel(); });
}

BOOL CDlgSorvik1200Para::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetDlgItemText(IDC_INLET_BOX, LoadLangString2(IDS_SV_INLET));
    SetDlgItemText(IDC_OUTLET_BOX, LoadLangString2(IDS_SV_OUTLET));
    SetDlgItemText(IDC_APPLY, LoadLangString2(IDS_THR_APPLY));
    SetDlgItemText(IDC_CANCEL, LoadLangString2(IDS_CANCEL));
    for (int i = 0; i < kRows; ++i) {
        const Row &row = kRowIds[i];
        SetDlgItemText(row.box, LoadLangString2(row.title));
        SetDlgItemText(row.criticalCaption, LoadLangString2(IDS_THR_CRITICAL));
        SetDlgItemText(kFirstWarningCaption + i, LoadLangString2(IDS_THR_WARNING));
        SetDlgItemText(row.above, LoadLangString2(IDS_THR_ABOVE));
        SetDlgItemText(row.above + 1, LoadLangString2(IDS_THR_BELOW));
    }
    LoadSettings();
    return TRUE;
}

void CDlgSorvik1200Para::LoadSettings()
{
    // With no document, the members keep their current values and the form is still filled from
    // them.
    if (CCfgDocument *doc = m_context.document) {
        CSorvik1200SettingData &s = doc->m_setSorvik1200;
        for (int row = 0; row < kRows; ++row) {
            m_fLevel[2 * row] = criticalOf(s, row);
            m_fLevel[2 * row + 1] = warningOf(s, row);
            m_nChoice[row] = s.m_nMode[row];
        }
        m_nUnused[0] = s.m_nUnused[0];
        m_nUnused[1] = s.m_nUnused[1];
    }
    ShowValues();
}

void CDlgSorvik1200Para::OnBnClickedApply()
{
    CCfgDocument *doc = m_context.document;
    // A missing document, or an edit that fails EditsValid, returns without saving and leaves the
    // dialog open.
    if (!doc || !EditsValid())
        return;
    // Pulls the form into the members before they are copied into the record.
    UpdateData(TRUE);
    ReadEdits();
    CSorvik1200SettingData &s = doc->m_setSorvik1200;
    for (int row = 0; row < kRows; ++row) {
        criticalOf(s, row) = m_fLevel[2 * row];
        warningOf(s, row) = m_fLevel[2 * row + 1];
        s.m_nMode[row] = m_nChoice[row];
    }
    s.m_nUnused[0] = m_nUnused[0];
    s.m_nUnused[1] = m_nUnused[1];
    // Saves through the context, and only then does OnOK close the dialog.
    SaveParamDocument(m_context);
    OnOK();
}
