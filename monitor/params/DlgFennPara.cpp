/*
 * Edits the Fenn column set's thresholds: four level rows, each with one critical and warning pair
 * and an Above or Below radio choice, plus two alarm-input boxes that are only on or off. m_bFlag
 * holds one flag per box in kBoxes order, and flag index i maps to column kFirstColumn + i.
 * OnInitDialog fills m_bFlag, m_nChoice, m_fCritical and m_fWarning from the document, and
 * ShowValues puts them on the form. Box clicks update the flags. Apply writes the radios and
 * levels of the present level columns back and then rebuilds m_params.
 */
#include "monitor/params/DlgFennPara.h"

#include "monitor/core/QuorlaneIds.h"
#include "platform/framework/ControlNotify.h"

using namespace fenn_para_dialog;

namespace {

constexpr int kLevelRows = FennParaRecord::kLevelRows;
// Level row r uses column 105 + r, so rows 0 to 3 give 105 to 108. The flags past the level rows
// continue the count, so flag 4 reads column 109.
constexpr int kFirstColumn = 105;

// One level row: a single critical and warning pair whose direction is picked by the Above and
// Below radios.
struct LevelRow
{
    UINT box, critical, warning, above, below, criticalLabel, warningLabel, text;
    double defaultCritical, defaultWarning;
};

const LevelRow kLevelRowControls[kLevelRows] = {
    {IDC_ENABLE_1, IDC_CRITICAL_1, IDC_WARNING_1, IDC_ABOVE_1, IDC_BELOW_1, IDC_CRITICAL_LABEL_1,
     IDC_WARNING_LABEL_1, IDS_THR_TEMPERATURE, 45.0, 38.0},
    {IDC_ENABLE_2, IDC_CRITICAL_2, IDC_WARNING_2, IDC_ABOVE_2, IDC_BELOW_2, IDC_CRITICAL_LABEL_2,
     IDC_WARNING_LABEL_2, IDS_THR_HUMIDITY, 85.0, 70.0},
    {IDC_ENABLE_3, IDC_CRITICAL_3, IDC_WARNING_3, IDC_ABOVE_3, IDC_BELOW_3, IDC_CRITICAL_LABEL_3,
     IDC_WARNING_LABEL_3, IDS_THR_VOLTAGE, 5.0, 2.0},
    {IDC_ENABLE_4, IDC_CRITICAL_4, IDC_WARNING_4, IDC_ABOVE_4, IDC_BELOW_4, IDC_CRITICAL_LABEL_4,
     IDC_WARNING_LABEL_4, IDS_THR_CURRENT, 5.0, 2.0},
};

// The six boxes in flag order: the level rows, then alarm inputs 1 and 2.
const UINT kBoxes[FennParaRecord::kFlags] = {IDC_ENABLE_1, IDC_ENABLE_2, IDC_ENABLE_3, IDC_ENABLE_4, IDC_ALARM_1, IDC_ALARM_2};
// Captions for kBoxes, index for index.
const UINT kBoxTexts[FennParaRecord::kFlags] = {IDS_THR_TEMPERATURE, IDS_THR_HUMIDITY, IDS_THR_VOLTAGE, IDS_THR_CURRENT,
                                                IDS_THR_ALARM_1, IDS_THR_ALARM_2};

} // namespace

CDlgFennPara::CDlgFennPara(framework::CWnd *parent, CCfgDocument &doc, QString cfgPath)
    : CThresholdDialog(IDD_FENN_PARA, parent, doc, std::move(cfgPath))
{
    // Two level edits per row, critical then warning, in row order.
    QList<UINT> edits;
    for (const LevelRow &c : kLevelRowControls)
        edits << c.critical << c.warning;
    SetLevelEdits(edits);
    // The boxes switch their rows at once, as in the other threshold dialogs.
    for (int flag = 0; flag < kFlags; ++flag)
        MapControl(kBoxes[flag], framework::BN_CLICKED, [this, flag] { OnBoxClicked(flag); });
    MapControl(IDC_APPLY, framework::BN_CLICKED, [this] { OnBnClickedApply(); });
    MapControl(IDC_CANCEL, framework::BN_CLICKED, [this] { OnCancel(); });
}

// Reapplies the box and radio captions; ShowValues and ReadControls call it first.
void CDlgFennPara::BindControls()
{
    for (int flag = 0; flag < kFlags; ++flag)
        SetTextById(kBoxes[flag], kBoxTexts[flag]);
    for (const LevelRow &c : kLevelRowControls) {
        SetTextById(c.above, IDS_THR_ABOVE);
        SetTextById(c.below, IDS_THR_BELOW);
    }
}

BOOL CDlgFennPara::OnInitDialog()
{
    const BOOL result = CThresholdDialog::OnInitDialog();
    BindControls();
    SetTextById(IDC_APPLY, IDS_THR_APPLY);
    SetTextById(IDC_CANCEL, IDS_CANCEL);
    for (const LevelRow &c : kLevelRowControls) {
        SetTextById(c.criticalLabel, IDS_THR_CRITICAL);
        SetTextById(c.warningLabel, IDS_THR_WARNING);
    }
    LimitLevelEdits();
    for (int row = 0; row < kLevelRows; ++row) {
        const LevelRow &c = kLevelRowControls[row];
        // A row starts off, with the Below choice (1) and table defaults. A present column
        // switches the row on and sets the choice from its Above flag: 0 for Above, 1 for Below.
        m_bFlag[row] = 0;
        m_nChoice[row] = 1;
        m_fCritical[row] = c.defaultCritical;
        m_fWarning[row] = c.defaultWarning;
        if (const CColumnData *column = m_doc.GetColumn(kFirstColumn + row, COLSET_FENN)) {
            m_bFlag[row] = 1;
            m_nChoice[row] = column->m_bAboveAlarm ? 0 : 1;
            // The levels always come from the column's Above fields, whichever direction is
            // chosen.
            m_fCritical[row] = column->m_dAboveCritical;
            m_fWarning[row] = column->m_dAboveWarning;
        }
    }
    // The alarm inputs have no levels; each flag is 1 exactly when the document holds that input's
    // column.
    for (int flag = kLevelRows; flag < kFlags; ++flag)
        m_bFlag[flag] = m_doc.GetColumn(kFirstColumn + flag, COLSET_FENN) ? 1 : 0;
    ShowValues();
    return result;
}

// Greys the row's level edits and both radios, leaving its box active.
void CDlgFennPara::enableRow(int row, bool enable)
{
    const LevelRow &c = kLevelRowControls[row];
    for (UINT id : {c.critical, c.warning, c.above, c.below})
        Enable(id, enable);
}

void CDlgFennPara::ShowValues()
{
    BindControls();
    for (int flag = 0; flag < kFlags; ++flag)
        SetChecked(kBoxes[flag], m_bFlag[flag] == 1);
    for (int row = 0; row < kLevelRows; ++row) {
        const LevelRow &c = kLevelRowControls[row];
        ShowLevel(c.critical, m_fCritical[row]);
        ShowLevel(c.warning, m_fWarning[row]);
        enableRow(row, m_bFlag[row] == 1);
        // The radios are read only at Apply: a restore keeps what they show.
        if (m_bShown)
            m_nChoice[row] = IsChecked(c.above) ? 0 : 1;
        // Checks one radio in the range from above to below and clears the other: m_nChoice 0
        // picks Above, 1 picks Below.
        CheckRadioButton(int(c.above), int(c.below), int(m_nChoice[row] == 0 ? c.above : c.below));
    }
    // From now on, m_nChoice follows the radios on each call, so only the first call applies the
    // choice read from the document.
    m_bShown = true;
}

void CDlgFennPara::ReadControls()
{
    BindControls();
    for (int flag = 0; flag < kFlags; ++flag)
        m_bFlag[flag] = IsChecked(kBoxes[flag]);
    for (int row = 0; row < kLevelRows; ++row) {
        const LevelRow &c = kLevelRowControls[row];
        m_fCritical[row] = EditLevel(c.critical);
        m_fWarning[row] = EditLevel(c.warning);
    }
}

void CDlgFennPara::OnBoxClicked(int flag)
{
    m_bFlag[flag] = IsChecked(kBoxes[flag]);
    // Alarm-input flags (index kLevelRows and up) have no controls to grey, so only the flag
    // changes.
    if (flag < kLevelRows)
        enableRow(flag, m_bFlag[flag] == 1);
}

void CDlgFennPara::OnBnClickedApply()
{
    RunApply(
        [this] {
            // Refreshes m_nChoice for every row, including rows without a column, before the
            // record is rebuilt below.
            for (int row = 0; row < kLevelRows; ++row)
                m_nChoice[row] = IsChecked(kLevelRowControls[row].above) ? 0 : 1;
            for (int row = 0; row < kLevelRows; ++row) {
                const LevelRow &c = kLevelRowControls[row];
                CColumnData *column = m_doc.GetColumn(kFirstColumn + row, COLSET_FENN);
                if (!column)
                    continue;
                // Only the Above fields are written: the direction goes to m_bAboveAlarm (1 for
                // Above) and the levels to the Above critical and warning. The Below fields stay
                // as they were, and no box flag, alarm inputs included, reaches the document.
                column->m_bAboveAlarm = m_nChoice[row] == 0 ? 1 : 0;
                column->m_dAboveCritical = EditLevel(c.critical);
                column->m_dAboveWarning = EditLevel(c.warning);
                m_doc.UpdateColumn(*column, COLSET_FENN);
            }
        },
        [this] {
            m_params = ToColumnParameters(Record());
            return &m_params;
        });
}
