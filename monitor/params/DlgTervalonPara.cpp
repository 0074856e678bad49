/*
 * Edits the Tervalon column thresholds: four level rows (temperature and humidity for two sensors,
 * columns 51, 61, 52, 62) and four alarm inputs (columns 200 to 203). The dialog is itself the
 * TervalonParaRecord, so every row and alarm flag lives in its m_Sensor array. rowState and
 * alarmFlag map a table entry onto that storage. OnInitDialog fills the record from the column
 * set, using table defaults where a level column is missing. ShowValues and ReadControls move the
 * record to and from the controls, and Apply writes the existing level columns back through
 * RunApply.
 */
#include "monitor/params/DlgTervalonPara.h"

#include "monitor/core/LangString2.h"
#include "monitor/core/QuorlaneIds.h"
#include "platform/framework/ControlNotify.h"

using namespace tervalon_para_dialog;

namespace {

// The table order is: temperature of sensor 0, humidity of sensor 0, temperature of sensor 1,
// humidity of sensor 1.
constexpr int kLevelRows = 4; // Temperature-1, Humidity-1, Temperature-2, Humidity-2

struct LevelRow
{
    UINT box, critical, warning, above, below, criticalLabel, warningLabel, text;
    int column;
    int sensor;
    bool humidity;
    // These defaults are used only when the row's column is absent from the set, for example 45
    // and 38 for temperature.
    double defaultCritical, defaultWarning;
};

const LevelRow kLevelRowControls[kLevelRows] = {
    {IDC_ENABLE_1, IDC_CRITICAL_1, IDC_WARNING_1, IDC_ABOVE_1, IDC_BELOW_1, IDC_CRITICAL_LABEL_1,
     IDC_WARNING_LABEL_1, IDS_THR_TEMPERATURE_1, 51, 0, false, 45.0, 38.0},
    {IDC_ENABLE_2, IDC_CRITICAL_2, IDC_WARNING_2, IDC_ABOVE_2, IDC_BELOW_2, IDC_CRITICAL_LABEL_2,
     IDC_WARNING_LABEL_2, IDS_THR_HUMIDITY_1, 61, 0, true, 85.0, 70.0},
    {IDC_ENABLE_3, IDC_CRITICAL_3, IDC_WARNING_3, IDC_ABOVE_3, IDC_BELOW_3, IDC_CRITICAL_LABEL_3,
     IDC_WARNING_LABEL_3, IDS_THR_TEMPERATURE_2, 52, 1, false, 45.0, 38.0},
    {IDC_ENABLE_4, IDC_CRITICAL_4, IDC_WARNING_4, IDC_ABOVE_4, IDC_BELOW_4, IDC_CRITICAL_LABEL_4,
     IDC_WARNING_LABEL_4, IDS_THR_HUMIDITY_2, 62, 1, true, 85.0, 70.0},
};

struct AlarmRow
{
    UINT box, text;
    int column;
    int sensor;
    bool second; // the sensor's second alarm input
};

const AlarmRow kAlarmRows[4] = {
    {IDC_ALARM_1, IDS_THR_ALARM_1, 200, 0, false},
    {IDC_ALARM_2, IDS_THR_ALARM_2, 201, 0, true},
    {IDC_ALARM_3, IDS_THR_ALARM_3, 202, 1, false},
    {IDC_ALARM_4, IDS_THR_ALARM_4, 203, 1, true},
};

} // namespace

// A level row's place in the record.
struct CDlgTervalonPara::RowState
{
    int32_t &on;
    int32_t &above;
    double &critical;
    double &warning;
};

CDlgTervalonPara::RowState CDlgTervalonPara::rowState(int row)
{
    // Row 2, for example, is sensor 1 with humidity false, so it maps to sensor 1's temperature
    // fields.
    Sensor &s = m_Sensor[kLevelRowControls[row].sensor];
    if (kLevelRowControls[row].humidity)
        return {s.bHumOn, s.bHumAbove, s.fHumCritical, s.fHumWarning};
    return {s.bTempOn, s.bTempAbove, s.fTempCritical, s.fTempWarning};
}

namespace {

int32_t &alarmFlag(TervalonParaRecord &record, const AlarmRow &alarm)
{
    TervalonParaRecord::Sensor &s = record.m_Sensor[alarm.sensor];
    // The second input of each sensor is flag B; for example, alarm 4 maps to sensor 1's bAlarmB.
    return alarm.second ? s.bAlarmB : s.bAlarmA;
}

} // namespace

CDlgTervalonPara::CDlgTervalonPara(framework::CWnd *parent, CCfgDocument &doc, QString cfgPath)
    : CThresholdDialog(IDD_TERVALON_PARA, parent, doc, std::move(cfgPath))
{
    QList<UINT> edits;
    for (int row = 0; row < kLevelRows; ++row) {
        edits << kLevelRowControls[row].critical << kLevelRowControls[row].warning;
        MapControl(kLevelRowControls[row].box, framework::BN_CLICKED, [this, row] { OnLevelBoxClicked(row); });
    }
    for (const AlarmRow &alarm : kAlarmRows)
        MapControl(alarm.box, framework::BN_CLICKED, [this, &alarm] { alarmFlag(*this, alarm) = IsChecked(alarm.box); });
    SetLevelEdits(edits);
    MapControl(IDC_APPLY, framework::BN_CLICKED, [this] { OnBnClickedApply(); });
    MapControl(IDC_CANCEL, framework::BN_CLICKED, [this] { OnCancel(); });
}

void CDlgTervalonPara::BindControls()
{
    for (const LevelRow &c : kLevelRowControls) {
        SetTextById(c.box, c.text);
        SetTextById(c.above, IDS_THR_ABOVE);
        SetTextById(c.below, IDS_THR_BELOW);
    }
    for (const AlarmRow &alarm : kAlarmRows)
        SetTextById(alarm.box, alarm.text);
}

BOOL CDlgTervalonPara::OnInitDialog()
{
    const BOOL result = CThresholdDialog::OnInitDialog();
    BindControls();
    SetWindowText(LoadLangString2(IDS_THR_TERVALON_PARAMETER));
    SetTextById(IDC_APPLY, IDS_THR_APPLY);
    SetTextById(IDC_CANCEL, IDS_CANCEL);
    for (const LevelRow &c : kLevelRowControls) {
        SetTextById(c.criticalLabel, IDS_THR_CRITICAL);
        SetTextById(c.warningLabel, IDS_THR_WARNING);
    }
    LimitLevelEdits();
    for (int row = 0; row < kLevelRows; ++row) {
        const LevelRow &c = kLevelRowControls[row];
        RowState state = rowState(row);
        // A missing column leaves the row off, set to Above, with the table's default levels.
        state.on = 0;
        state.above = 1;
        state.critical = c.defaultCritical;
        state.warning = c.defaultWarning;
        if (const CColumnData *column = m_doc.GetColumn(c.column, COLSET_TERVALON)) {
            state.on = 1;
            state.above = column->m_bAboveAlarm;
            state.critical = column->m_dAboveCritical;
            state.warning = column->m_dAboveWarning;
        }
    }
    for (const AlarmRow &alarm : kAlarmRows)
        alarmFlag(*this, alarm) = m_doc.GetColumn(alarm.column, COLSET_TERVALON) ? 1 : 0;
    ShowValues();
    return result;
}

void CDlgTervalonPara::enableRow(int row, bool enable)
{
    const LevelRow &c = kLevelRowControls[row];
    for (UINT id : {c.critical, c.warning, c.above, c.below})
        Enable(id, enable);
}

void CDlgTervalonPara::ShowValues()
{
    BindControls();
    for (int row = 0; row < kLevelRows; ++row) {
        const LevelRow &c = kLevelRowControls[row];
        RowState state = rowState(row);
        // The radios are read with the edits; a restore keeps what they show.
        if (m_bShown)
            state.above = IsChecked(c.above);
        SetChecked(c.box, state.on == 1);
        // An above value of 0 checks Below, and any other value checks Above.
        CheckRadioButton(int(c.above), int(c.below), int(state.above ? c.above : c.below));
        ShowLevel(c.critical, state.critical);
        ShowLevel(c.warning, state.warning);
        // The edits and radios of an unchecked row are disabled.
        enableRow(row, state.on == 1);
    }
    for (const AlarmRow &alarm : kAlarmRows)
        SetChecked(alarm.box, alarmFlag(*this, alarm) == 1);
    m_bShown = true;
}

void CDlgTervalonPara::ReadControls()
{
    BindControls();
    for (int row = 0; row < kLevelRows; ++row) {
        const LevelRow &c = kLevelRowControls[row];
        RowState state = rowState(row);
        state.on = IsChecked(c.box);
        state.above = IsChecked(c.above);
        // The checkbox and radio states are stored as the int values IsChecked returns.
        state.critical = EditLevel(c.critical);
        state.warning = EditLevel(c.warning);
    }
    for (const AlarmRow &alarm : kAlarmRows)
        alarmFlag(*this, alarm) = IsChecked(alarm.box);
}

void CDlgTervalonPara::OnLevelBoxClicked(int row)
{
    BindControls();
    RowState state = rowState(row);
    // Only the on flag is updated, so the other fields of the row stay as last read or shown.
    state.on = IsChecked(kLevelRowControls[row].box);
    enableRow(row, state.on == 1);
}

void CDlgTervalonPara::OnBnClickedApply()
{
    RunApply(
        [this] {
            // 51, 52, 61, 62: the order the columns are looked up in.
            for (int row : {0, 2, 1, 3}) {
                const LevelRow &c = kLevelRowControls[row];
                CColumnData *column = m_doc.GetColumn(c.column, COLSET_TERVALON);
                if (!column)
                    continue;
                column->m_bAboveAlarm = IsChecked(c.above);
                column->m_dAboveCritical = EditLevel(c.critical);
                column->m_dAboveWarning = EditLevel(c.warning);
                m_doc.UpdateColumn(*column, COLSET_TERVALON);
            }
        },
        [this] {
            // Builds the parameters from the whole record, keeps them in m_params, and returns a
            // pointer that stays valid after the lambda returns.
            m_params = ToColumnParameters(Record());
            return &m_params;
        });
}
