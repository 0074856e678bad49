/*
 * Edits the ATS column set's alarm thresholds, one table row per quantity, each with an enable
 * box, Above and Below alarm boxes, and a critical and a warning level for each direction. Row
 * state lives in the inherited AtsParaRecord as m_Row, m_fAbove and m_fBelow, all indexed by row.
 * The constructor seeds that state with table defaults and wires the click handlers. OnInitDialog
 * seeds it again, overlays the document's columns, and has ShowValues push it to the form. Clicks
 * keep m_Row in step with the boxes, and ReadControls pulls the whole form back. Apply writes the
 * form into the existing document columns and then rebuilds m_params from the record.
 */
#include "monitor/params/DlgATSPara.h"

#include "monitor/core/LangString2.h"
#include "monitor/core/QuorlaneIds.h"
#include "platform/framework/ControlNotify.h"

using namespace ats_para_dialog;

namespace {

// Row count shared by kRowControls and the record's arrays, which are all indexed 0 to kRows - 1.
constexpr int kRows = AtsParaRecord::kRows;

// Control and string IDs of one table row, plus the level defaults used when the document has no
// column for it.
struct RowControls
{
    UINT enable, above, below;
    UINT aboveCritical, aboveWarning, belowCritical, belowWarning;
    UINT aboveCriticalLabel, aboveWarningLabel, belowCriticalLabel, belowWarningLabel;
    UINT text;
    double defaultCritical, defaultWarning; // of the Above alarm; Below swaps them
};

// Indexed by row; the order also fixes which document column each row edits, because columnOf adds
// the row index to the first column. Row 0's Above levels default to 204 critical and 198 warning,
// and its Below levels to 198 critical and 204 warning.
const RowControls kRowControls[kRows] = {
    {IDC_ENABLE_1, IDC_ABOVE_1, IDC_BELOW_1, IDC_ABOVE_CRITICAL_1, IDC_ABOVE_WARNING_1, IDC_BELOW_CRITICAL_1,
     IDC_BELOW_WARNING_1, IDC_ABOVE_CRITICAL_LABEL_1, IDC_ABOVE_WARNING_LABEL_1, IDC_BELOW_CRITICAL_LABEL_1,
     IDC_BELOW_WARNING_LABEL_1, IDS_THR_ATS_SOURCE_A_VOLTAGE_ROW, 204.0, 198.0},
    {IDC_ENABLE_2, IDC_ABOVE_2, IDC_BELOW_2, IDC_ABOVE_CRITICAL_2, IDC_ABOVE_WARNING_2, IDC_BELOW_CRITICAL_2,
     IDC_BELOW_WARNING_2, IDC_ABOVE_CRITICAL_LABEL_2, IDC_ABOVE_WARNING_LABEL_2, IDC_BELOW_CRITICAL_LABEL_2,
     IDC_BELOW_WARNING_LABEL_2, IDS_THR_ATS_SOURCE_A_FREQUENCY_ROW, 58.0, 55.0},
    {IDC_ENABLE_3, IDC_ABOVE_3, IDC_BELOW_3, IDC_ABOVE_CRITICAL_3, IDC_ABOVE_WARNING_3, IDC_BELOW_CRITICAL_3,
     IDC_BELOW_WARNING_3, IDC_ABOVE_CRITICAL_LABEL_3, IDC_ABOVE_WARNING_LABEL_3, IDC_BELOW_CRITICAL_LABEL_3,
     IDC_BELOW_WARNING_LABEL_3, IDS_THR_ATS_SOURCE_B_VOLTAGE_ROW, 204.0, 198.0},
    {IDC_ENABLE_4, IDC_ABOVE_4, IDC_BELOW_4, IDC_ABOVE_CRITICAL_4, IDC_ABOVE_WARNING_4, IDC_BELOW_CRITICAL_4,
     IDC_BELOW_WARNING_4, IDC_ABOVE_CRITICAL_LABEL_4, IDC_ABOVE_WARNING_LABEL_4, IDC_BELOW_CRITICAL_LABEL_4,
     IDC_BELOW_WARNING_LABEL_4, IDS_THR_ATS_SOURCE_B_FREQUENCY_ROW, 58.0, 55.0},
    {IDC_ENABLE_5, IDC_ABOVE_5, IDC_BELOW_5, IDC_ABOVE_CRITICAL_5, IDC_ABOVE_WARNING_5, IDC_BELOW_CRITICAL_5,
     IDC_BELOW_WARNING_5, IDC_ABOVE_CRITICAL_LABEL_5, IDC_ABOVE_WARNING_LABEL_5, IDC_BELOW_CRITICAL_LABEL_5,
     IDC_BELOW_WARNING_LABEL_5, IDS_THR_ATS_OUTPUT_VOLTAGE_ROW, 204.0, 198.0},
    {IDC_ENABLE_6, IDC_ABOVE_6, IDC_BELOW_6, IDC_ABOVE_CRITICAL_6, IDC_ABOVE_WARNING_6, IDC_BELOW_CRITICAL_6,
     IDC_BELOW_WARNING_6, IDC_ABOVE_CRITICAL_LABEL_6, IDC_ABOVE_WARNING_LABEL_6, IDC_BELOW_CRITICAL_LABEL_6,
     IDC_BELOW_WARNING_LABEL_6, IDS_THR_ATS_OUTPUT_FREQUENCY_ROW, 58.0, 55.0},
    {IDC_ENABLE_7, IDC_ABOVE_7, IDC_BELOW_7, IDC_ABOVE_CRITICAL_7, IDC_ABOVE_WARNING_7, IDC_BELOW_CRITICAL_7,
     IDC_BELOW_WARNING_7, IDC_ABOVE_CRITICAL_LABEL_7, IDC_ABOVE_WARNING_LABEL_7, IDC_BELOW_CRITICAL_LABEL_7,
     IDC_BELOW_WARNING_LABEL_7, IDS_THR_ATS_OUTPUT_CURRENT_ROW, 5.0, 3.0},
    {IDC_ENABLE_8, IDC_ABOVE_8, IDC_BELOW_8, IDC_ABOVE_CRITICAL_8, IDC_ABOVE_WARNING_8, IDC_BELOW_CRITICAL_8,
     IDC_BELOW_WARNING_8, IDC_ABOVE_CRITICAL_LABEL_8, IDC_ABOVE_WARNING_LABEL_8, IDC_BELOW_CRITICAL_LABEL_8,
     IDC_BELOW_WARNING_LABEL_8, IDS_THR_ATS_OUTPUT_LOAD_ROW, 80.0, 60.0},
    {IDC_ENABLE_9, IDC_ABOVE_9, IDC_BELOW_9, IDC_ABOVE_CRITICAL_9, IDC_ABOVE_WARNING_9, IDC_BELOW_CRITICAL_9,
     IDC_BELOW_WARNING_9, IDC_ABOVE_CRITICAL_LABEL_9, IDC_ABOVE_WARNING_LABEL_9, IDC_BELOW_CRITICAL_LABEL_9,
     IDC_BELOW_WARNING_LABEL_9, IDS_THR_ATS_TEMPERATURE_ROW, 45.0, 38.0},
};

// Maps a row to its ATS column: row 0 is AtsParaRecord::kFirstColumn, and row 8 is eight past it.
int columnOf(int row)
{
    return AtsParaRecord::kFirstColumn + row;
}

} // namespace

CDlgATSPara::CDlgATSPara(framework::CWnd *parent, CCfgDocument &doc, QString cfgPath)
    : CThresholdDialog(IDD_ATS_PARA, parent, doc, std::move(cfgPath))
{
    // Four level edits per row in row order: above critical, above warning, below critical, below
    // warning.
    QList<UINT> edits;
    // Seeding here gives Record() the defaults before the window opens; OnInitDialog seeds them
    // again before reading the document.
    for (int row = 0; row < kRows; ++row) {
        const RowControls &c = kRowControls[row];
        m_fAbove[row][0] = c.defaultCritical;
        m_fAbove[row][1] = c.defaultWarning;
        m_fBelow[row][0] = c.defaultWarning;
        m_fBelow[row][1] = c.defaultCritical;
        edits << c.aboveCritical << c.aboveWarning << c.belowCritical << c.belowWarning;
        // Each lambda captures row by value, so every handler serves only its own row. The Above
        // and Below boxes only store their state in m_Row; unlike the enable box, they grey
        // nothing.
        MapControl(c.enable, framework::BN_CLICKED, [this, row] { OnEnableClicked(row); });
        MapControl(c.above, framework::BN_CLICKED, [this, row] { m_Row[row].bAbove = IsChecked(kRowControls[row].above); });
        MapControl(c.below, framework::BN_CLICKED, [this, row] { m_Row[row].bBelow = IsChecked(kRowControls[row].below); });
    }
    SetLevelEdits(edits);
    MapControl(IDC_APPLY, framework::BN_CLICKED, [this] { OnBnClickedApply(); });
    MapControl(IDC_CANCEL, framework::BN_CLICKED, [this] { OnCancel(); });
}

// Reapplies the captions of every row's enable, Above and Below box; ShowValues, ReadControls and
// OnEnableClicked each call it first.
void CDlgATSPara::BindControls()
{
    for (const RowControls &c : kRowControls) {
        SetTextById(c.enable, c.text);
        SetTextById(c.above, IDS_THR_ATS_ABOVE);
        SetTextById(c.below, IDS_THR_ATS_BELOW);
    }
}

BOOL CDlgATSPara::OnInitDialog()
{
    const BOOL result = CThresholdDialog::OnInitDialog();
    BindControls();
    SetWindowText(LoadLangString2(IDS_THR_ATS_PARAMETER));
    for (const RowControls &c : kRowControls) {
        for (UINT label : {c.aboveCriticalLabel, c.belowCriticalLabel})
            SetTextById(label, IDS_THR_ATS_CRITICAL);
        for (UINT label : {c.aboveWarningLabel, c.belowWarningLabel})
            SetTextById(label, IDS_THR_ATS_WARNING);
    }
    SetTextById(IDC_APPLY, IDS_THR_ATS_APPLY);
    SetTextById(IDC_CANCEL, IDS_THR_ATS_CANCEL);
    LimitLevelEdits();
    for (int row = 0; row < kRows; ++row) {
        const RowControls &c = kRowControls[row];
        // Each row starts disabled with table defaults. A row whose document column is missing
        // keeps that state, so its controls show greyed defaults.
        m_Row[row] = {0, 0, 0};
        m_fAbove[row][0] = c.defaultCritical;
        m_fAbove[row][1] = c.defaultWarning;
        m_fBelow[row][0] = c.defaultWarning;
        m_fBelow[row][1] = c.defaultCritical;
        if (const CColumnData *column = m_doc.GetColumn(columnOf(row), COLSET_ATS)) {
            // A present column turns the row on and replaces the defaults with its alarm flags and
            // all four levels.
            m_Row[row] = {1, column->m_bAboveAlarm, column->m_bBelowAlarm};
            m_fAbove[row][0] = column->m_dAboveCritical;
            m_fAbove[row][1] = column->m_dAboveWarning;
            m_fBelow[row][0] = column->m_dBelowCritical;
            m_fBelow[row][1] = column->m_dBelowWarning;
        }
    }
    ShowValues();
    return result;
}

// Greys or enables the row's Above and Below boxes and its four level edits. The enable box itself
// stays active so the row can be switched back on.
void CDlgATSPara::enableRow(int row, bool enable)
{
    const RowControls &c = kRowControls[row];
    for (UINT id : {c.above, c.below, c.aboveCritical, c.aboveWarning, c.belowCritical, c.belowWarning})
        Enable(id, enable);
}

void CDlgATSPara::ShowValues()
{
    BindControls();
    for (int row = 0; row < kRows; ++row) {
        const RowControls &c = kRowControls[row];
        // Only the value 1 counts as checked; any other flag value shows the box clear and leaves
        // the row greyed.
        SetChecked(c.enable, m_Row[row].bEnable == 1);
        SetChecked(c.above, m_Row[row].bAbove == 1);
        SetChecked(c.below, m_Row[row].bBelow == 1);
        ShowLevel(c.aboveCritical, m_fAbove[row][0]);
        ShowLevel(c.aboveWarning, m_fAbove[row][1]);
        ShowLevel(c.belowCritical, m_fBelow[row][0]);
        ShowLevel(c.belowWarning, m_fBelow[row][1]);
        enableRow(row, m_Row[row].bEnable == 1);
    }
    UpdateData(FALSE);
}

void CDlgATSPara::ReadControls()
{
    BindControls();
    for (int row = 0; row < kRows; ++row) {
        const RowControls &c = kRowControls[row];
        // Reads every row, enabled or not, so greyed rows keep the levels they show.
        m_Row[row] = {IsChecked(c.enable), IsChecked(c.above), IsChecked(c.below)};
        m_fAbove[row][0] = EditLevel(c.aboveCritical);
        m_fAbove[row][1] = EditLevel(c.aboveWarning);
        m_fBelow[row][0] = EditLevel(c.belowCritical);
        m_fBelow[row][1] = EditLevel(c.belowWarning);
    }
}

void CDlgATSPara::OnEnableClicked(int row)
{
    BindControls();
    // Only the clicked row's enable flag changes; its alarm flags and levels stay as they were.
    m_Row[row].bEnable = IsChecked(kRowControls[row].enable);
    enableRow(row, m_Row[row].bEnable == 1);
}

void CDlgATSPara::OnBnClickedApply()
{
    // RunApply receives two steps. The first writes the form into the document; the second
    // rebuilds m_params and returns a pointer to this member.
    RunApply(
        [this] {
            for (int row = 0; row < kRows; ++row) {
                const RowControls &c = kRowControls[row];
                // Values come straight from the controls rather than from m_Row or the level
                // arrays. Rows whose column the document lacks are skipped, so enabling such a row
                // writes nothing, and the enable box itself is never stored.
                CColumnData *column = m_doc.GetColumn(columnOf(row), COLSET_ATS);
                if (!column)
                    continue;
                column->m_bAboveAlarm = IsChecked(c.above);
                column->m_dAboveCritical = EditLevel(c.aboveCritical);
                column->m_dAboveWarning = EditLevel(c.aboveWarning);
                column->m_bBelowAlarm = IsChecked(c.below);
                column->m_dBelowCritical = EditLevel(c.belowCritical);
                column->m_dBelowWarning = EditLevel(c.belowWarning);
                // Each changed column goes back to the document on its own, one call per present
                // row.
                m_doc.UpdateColumn(*column, COLSET_ATS);
            }
        },
        [this] {
            // Record() is *this, so m_params is built from the member arrays, which neither lambda
            // refreshes from the form.
            m_params = ToColumnParameters(Record());
            return &m_params;
        });
}
