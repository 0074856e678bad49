/*
 * Edits the Orba column set's thresholds, one table row per quantity, each with an enable box,
 * Above and Below alarm boxes, and critical and warning levels for both directions; the two
 * voltage rows add R, S and T phase boxes. Row state lives in the inherited OrbaParaRecord.
 * m_nFlags holds a row's enable flag at enableFlag and a voltage row's phase flags in the three
 * slots after it, while m_bAlarm, m_fAbove and m_fBelow are indexed by row. OnInitDialog derives
 * this state from whichever columns in each row's range exist. ShowValues and ReadControls move
 * the state to and from the form. Apply copies the form into every present column of each row and
 * then rebuilds m_params.
 */
#include "monitor/params/DlgOrbaPara.h"

#include "monitor/core/LangString2.h"
#include "monitor/core/QuorlaneIds.h"
#include "platform/framework/ControlNotify.h"

using namespace orba_para_dialog;

namespace {

constexpr int kRows = OrbaParaRecord::kRows;
// Phase ID that marks a row without phase boxes. hasPhases tests only the first slot, so a row has
// either all three phases or none.
constexpr UINT kNoPhase = 0;

struct RowControls
{
    UINT enable;
    UINT phase[3]; // R, S, T of a voltage row
    UINT above, below;
    UINT aboveCritical, aboveWarning, belowCritical, belowWarning;
    UINT aboveCriticalLabel, aboveWarningLabel, belowCriticalLabel, belowWarningLabel;
    UINT text;
    int enableFlag; // in OrbaParaRecord::m_nFlags
    // Inclusive range of document columns the row covers. A row's first column pairs with
    // enableFlag, and each later column pairs with the phase flag at the same offset.
    int firstColumn, lastColumn;
    double defaultCritical, defaultWarning; // of the Above alarm; Below swaps them
};

// Row 0 covers columns 31 to 34: column 31 sets InputOn, 32 sets InputOn + 1 (phase R), 33 sets
// InputOn + 2, and 34 sets InputOn + 3. Single-column rows use their one column for the enable
// flag only.
const RowControls kRowControls[kRows] = {
    {IDC_ENABLE_1, {IDC_INPUT_PHASE_R, IDC_INPUT_PHASE_S, IDC_INPUT_PHASE_T}, IDC_ABOVE_1, IDC_BELOW_1,
     IDC_ABOVE_CRITICAL_1, IDC_ABOVE_WARNING_1, IDC_BELOW_CRITICAL_1, IDC_BELOW_WARNING_1,
     IDC_ABOVE_CRITICAL_LABEL_1, IDC_ABOVE_WARNING_LABEL_1, IDC_BELOW_CRITICAL_LABEL_1, IDC_BELOW_WARNING_LABEL_1,
     IDS_THR_ORBA_INPUT_VOLTAGE, OrbaParaRecord::InputOn, 31, 34, 204.0, 198.0},
    {IDC_ENABLE_2, {IDC_OUTPUT_PHASE_R, IDC_OUTPUT_PHASE_S, IDC_OUTPUT_PHASE_T}, IDC_ABOVE_2, IDC_BELOW_2,
     IDC_ABOVE_CRITICAL_2, IDC_ABOVE_WARNING_2, IDC_BELOW_CRITICAL_2, IDC_BELOW_WARNING_2,
     IDC_ABOVE_CRITICAL_LABEL_2, IDC_ABOVE_WARNING_LABEL_2, IDC_BELOW_CRITICAL_LABEL_2, IDC_BELOW_WARNING_LABEL_2,
     IDS_THR_ORBA_OUTPUT_VOLTAGE, OrbaParaRecord::OutputOn, 35, 38, 204.0, 198.0},
    {IDC_ENABLE_3, {kNoPhase, kNoPhase, kNoPhase}, IDC_ABOVE_3, IDC_BELOW_3, IDC_ABOVE_CRITICAL_3,
     IDC_ABOVE_WARNING_3, IDC_BELOW_CRITICAL_3, IDC_BELOW_WARNING_3, IDC_ABOVE_CRITICAL_LABEL_3,
     IDC_ABOVE_WARNING_LABEL_3, IDC_BELOW_CRITICAL_LABEL_3, IDC_BELOW_WARNING_LABEL_3, IDS_THR_ORBA_OUTPUT_LOAD,
     OrbaParaRecord::Load, 39, 39, 80.0, 60.0},
    {IDC_ENABLE_4, {kNoPhase, kNoPhase, kNoPhase}, IDC_ABOVE_4, IDC_BELOW_4, IDC_ABOVE_CRITICAL_4,
     IDC_ABOVE_WARNING_4, IDC_BELOW_CRITICAL_4, IDC_BELOW_WARNING_4, IDC_ABOVE_CRITICAL_LABEL_4,
     IDC_ABOVE_WARNING_LABEL_4, IDC_BELOW_CRITICAL_LABEL_4, IDC_BELOW_WARNING_LABEL_4,
     IDS_THR_ORBA_BATTERY_CAPACITY, OrbaParaRecord::Battery, 40, 40, 70.0, 40.0},
    {IDC_ENABLE_5, {kNoPhase, kNoPhase, kNoPhase}, IDC_ABOVE_5, IDC_BELOW_5, IDC_ABOVE_CRITICAL_5,
     IDC_ABOVE_WARNING_5, IDC_BELOW_CRITICAL_5, IDC_BELOW_WARNING_5, IDC_ABOVE_CRITICAL_LABEL_5,
     IDC_ABOVE_WARNING_LABEL_5, IDC_BELOW_CRITICAL_LABEL_5, IDC_BELOW_WARNING_LABEL_5, IDS_THR_ORBA_TEMPERATURE,
     OrbaParaRecord::Temperature, 41, 41, 45.0, 38.0},
    {IDC_ENABLE_6, {kNoPhase, kNoPhase, kNoPhase}, IDC_ABOVE_6, IDC_BELOW_6, IDC_ABOVE_CRITICAL_6,
     IDC_ABOVE_WARNING_6, IDC_BELOW_CRITICAL_6, IDC_BELOW_WARNING_6, IDC_ABOVE_CRITICAL_LABEL_6,
     IDC_ABOVE_WARNING_LABEL_6, IDC_BELOW_CRITICAL_LABEL_6, IDC_BELOW_WARNING_LABEL_6,
     IDS_THR_ORBA_INPUT_FREQUENCY, OrbaParaRecord::Frequency, 42, 42, 58.0, 55.0},
};

const UINT kPhaseTexts[3] = {IDS_THR_PHASE_R, IDS_THR_PHASE_S, IDS_THR_PHASE_T};

bool hasPhases(const RowControls &c)
{
    return c.phase[0] != kNoPhase;
}

} // namespace

CDlgOrbaPara::CDlgOrbaPara(framework::CWnd *parent, CCfgDocument &doc, QString cfgPath)
    : CThresholdDialog(IDD_ORBA_PARA, parent, doc, std::move(cfgPath))
{
    QList<UINT> edits;
    // Marks each row enabled and seeds its levels with defaults before the window opens;
    // OnInitDialog clears every flag again before reading the document.
    for (int row = 0; row < kRows; ++row) {
        const RowControls &c = kRowControls[row];
        m_nFlags[c.enableFlag] = 1;
        m_fAbove[row][0] = c.defaultCritical;
        m_fAbove[row][1] = c.defaultWarning;
        m_fBelow[row][0] = c.defaultWarning;
        m_fBelow[row][1] = c.defaultCritical;
        edits << c.aboveCritical << c.aboveWarning << c.belowCritical << c.belowWarning;
        MapControl(c.enable, framework::BN_CLICKED, [this, row] { OnEnableClicked(row); });
        // Above and Below clicks only store the box state in m_bAlarm and grey nothing.
        MapControl(c.above, framework::BN_CLICKED, [this, row] { m_bAlarm[row][0] = IsChecked(kRowControls[row].above); });
        MapControl(c.below, framework::BN_CLICKED, [this, row] { m_bAlarm[row][1] = IsChecked(kRowControls[row].below); });
    }
    SetLevelEdits(edits);
    MapControl(IDC_APPLY, framework::BN_CLICKED, [this] { OnBnClickedApply(); });
    MapControl(IDC_CANCEL, framework::BN_CLICKED, [this] { OnCancel(); });
}

// Reapplies the captions, including the phase captions of the voltage rows.
void CDlgOrbaPara::BindControls()
{
    for (const RowControls &c : kRowControls) {
        SetTextById(c.enable, c.text);
        if (hasPhases(c)) {
            for (int p = 0; p < 3; ++p)
                SetTextById(c.phase[p], kPhaseTexts[p]);
        }
        SetTextById(c.above, IDS_THR_ABOVE);
        SetTextById(c.below, IDS_THR_BELOW);
    }
}

BOOL CDlgOrbaPara::OnInitDialog()
{
    const BOOL result = CThresholdDialog::OnInitDialog();
    BindControls();
    SetWindowText(LoadLangString2(IDS_THR_ORBA_PARAMETER));
    for (const RowControls &c : kRowControls) {
        for (UINT label : {c.aboveCriticalLabel, c.belowCriticalLabel})
            SetTextById(label, IDS_THR_CRITICAL);
        for (UINT label : {c.aboveWarningLabel, c.belowWarningLabel})
            SetTextById(label, IDS_THR_WARNING);
    }
    SetTextById(IDC_APPLY, IDS_THR_APPLY);
    SetTextById(IDC_CANCEL, IDS_CANCEL);
    LimitLevelEdits();
    // Every flag, phase slots included, starts at zero, so a row or a phase stays off unless a
    // matching column is found below.
    for (int32_t &flag : m_nFlags)
        flag = 0;
    for (int row = 0; row < kRows; ++row) {
        const RowControls &c = kRowControls[row];
        m_bAlarm[row][0] = m_bAlarm[row][1] = 0;
        m_fAbove[row][0] = c.defaultCritical;
        m_fAbove[row][1] = c.defaultWarning;
        m_fBelow[row][0] = c.defaultWarning;
        m_fBelow[row][1] = c.defaultCritical;
        // Of a voltage row's columns the last found gives the levels.
        for (int type = c.firstColumn; type <= c.lastColumn; ++type) {
            const CColumnData *column = m_doc.GetColumn(type, COLSET_ORBA);
            if (!column)
                continue;
            m_nFlags[c.enableFlag] = 1;
            // Only columns past the first set a phase flag; the first column just enables the row.
            // If only column 33 exists, InputOn and InputOn + 2 are set, and phases R and T stay
            // off.
            if (type > c.firstColumn)
                m_nFlags[c.enableFlag + (type - c.firstColumn)] = 1;
            m_bAlarm[row][0] = column->m_bAboveAlarm;
            m_bAlarm[row][1] = column->m_bBelowAlarm;
            m_fAbove[row][0] = column->m_dAboveCritical;
            m_fAbove[row][1] = column->m_dAboveWarning;
            m_fBelow[row][0] = column->m_dBelowCritical;
            m_fBelow[row][1] = column->m_dBelowWarning;
        }
    }
    ShowValues();
    return result;
}

// Greys or enables the row's phase boxes, alarm boxes and level edits together; the enable box
// stays active.
void CDlgOrbaPara::enableRow(int row, bool enable)
{
    const RowControls &c = kRowControls[row];
    if (hasPhases(c)) {
        for (UINT id : c.phase)
            Enable(id, enable);
    }
    for (UINT id : {c.above, c.below, c.aboveCritical, c.aboveWarning, c.belowCritical, c.belowWarning})
        Enable(id, enable);
}

void CDlgOrbaPara::ShowValues()
{
    BindControls();
    for (int row = 0; row < kRows; ++row) {
        const RowControls &c = kRowControls[row];
        // Any non-zero flag counts as on here.
        SetChecked(c.enable, m_nFlags[c.enableFlag] != 0);
        if (hasPhases(c)) {
            for (int p = 0; p < 3; ++p)
                SetChecked(c.phase[p], m_nFlags[c.enableFlag + 1 + p] != 0);
        }
        SetChecked(c.above, m_bAlarm[row][0] != 0);
        SetChecked(c.below, m_bAlarm[row][1] != 0);
        ShowLevel(c.aboveCritical, m_fAbove[row][0]);
        ShowLevel(c.aboveWarning, m_fAbove[row][1]);
        ShowLevel(c.belowCritical, m_fBelow[row][0]);
        ShowLevel(c.belowWarning, m_fBelow[row][1]);
        enableRow(row, m_nFlags[c.enableFlag] != 0);
    }
}

void CDlgOrbaPara::ReadControls()
{
    BindControls();
    for (int row = 0; row < kRows; ++row) {
        const RowControls &c = kRowControls[row];
        m_nFlags[c.enableFlag] = IsChecked(c.enable);
        if (hasPhases(c)) {
            for (int p = 0; p < 3; ++p)
                m_nFlags[c.enableFlag + 1 + p] = IsChecked(c.phase[p]);
        }
        m_bAlarm[row][0] = IsChecked(c.above);
        m_bAlarm[row][1] = IsChecked(c.below);
        m_fAbove[row][0] = EditLevel(c.aboveCritical);
        m_fAbove[row][1] = EditLevel(c.aboveWarning);
        m_fBelow[row][0] = EditLevel(c.belowCritical);
        m_fBelow[row][1] = EditLevel(c.belowWarning);
    }
}

void CDlgOrbaPara::OnEnableClicked(int row)
{
    BindControls();
    const RowControls &c = kRowControls[row];
    // Only the row's flag changes; its phase flags keep their values even while the row is greyed.
    m_nFlags[c.enableFlag] = IsChecked(c.enable);
    enableRow(row, m_nFlags[c.enableFlag] != 0);
}

void CDlgOrbaPara::OnBnClickedApply()
{
    RunApply(
        [this] {
            for (int row = 0; row < kRows; ++row) {
                const RowControls &c = kRowControls[row];
                // Each present column in the row's range gets the same alarm flags and levels, so
                // a voltage row writes its plain and phase columns alike. The phase boxes do not
                // limit what is written, and absent columns are skipped, never created.
                for (int type = c.firstColumn; type <= c.lastColumn; ++type) {
                    CColumnData *column = m_doc.GetColumn(type, COLSET_ORBA);
                    if (!column)
                        continue;
                    column->m_bAboveAlarm = IsChecked(c.above);
                    column->m_dAboveCritical = EditLevel(c.aboveCritical);
                    column->m_dAboveWarning = EditLevel(c.aboveWarning);
                    column->m_bBelowAlarm = IsChecked(c.below);
                    column->m_dBelowCritical = EditLevel(c.belowCritical);
                    column->m_dBelowWarning = EditLevel(c.belowWarning);
                    m_doc.UpdateColumn(*column, COLSET_ORBA);
                }
            }
        },
        [this] {
            // Record() is *this, so m_params is built from the member flags and arrays, which
            // neither lambda refreshes from the form.
            m_params = ToColumnParameters(Record());
            return &m_params;
        });
}
