/*
 * Edits the EMD record of the configuration document through four level edits with two decimals
 * and six radio groups. Each level edit has its own maximum. The arrays share one index, so index
 * i of kEditIds, kMaxima and levelsOf always names the same level. ShowValues copies the record
 * into the controls. Typing clamps each edit, and a focus loss checks it through
 * IllegalInputWarning. Apply checks all four edits again, writes the levels and choices back into
 * the record and saves the document.
 */
#include "monitor/params/TervalonProEMDSettingDlg.h"

#include "monitor/core/CfgDocument.h"
#include "monitor/core/LangString2.h"
#include "monitor/core/QuorlaneIds.h"
#include "monitor/params/ParamDialogSupport.h"
#include "monitor/params/ThresholdInput.h"
#include "monitor/params/ThresholdText.h"
#include "platform/framework/ControlNotify.h"
#include "platform/framework/Edit.h"
#include "platform/framework/WinApp.h"

using namespace emd_setting_dialog;

namespace {

constexpr int kEditLimit = 5;
constexpr int kDecimals = 2;
constexpr int kEditIds[4] = {1109, 1112, 1115, 1116};
// The temperature Critical edit stops one step lower than the others.
constexpr double kMaxima[4] = {99.9, 99.99, 99.99, 99.99};
// The first button of each radio group, in the order that the kTempMode to kDo2 indices name;
// DDX_Radio reads and writes m_nChoice at the same index.
constexpr int kRadioIds[6] = {1113, 1117, 1103, 1106, 1107, 1110};
constexpr int kTempMode = 0, kHumMode = 1, kAlarm1 = 2, kAlarm2 = 3, kDo1 = 4, kDo2 = 5;

// The record's levels in edit order.
std::array<float *, 4> levelsOf(CTervalonProEMDSettingData &s)
{
    return {&s.m_fTempCritical, &s.m_fTempWarning, &s.m_fHumCritical, &s.m_fHumWarning};
}

} // namespace

CTervalonProEMDSettingDlg::CTervalonProEMDSettingDlg(const MonitorContext &context, framework::CWnd *parent)
    : CDialog(IDD_TERVALON_PRO_EMD_SETTING, parent),
      m_context(context)
{
    for (size_t i = 0; i < 4; ++i) {
        MapControl(UINT(kEditIds[i]), framework::EN_CHANGE, [this, i] { OnEditChange(i); });
        MapControl(UINT(kEditIds[i]), framework::EN_KILLFOCUS, [this, i] { OnEditKillFocus(i); });
    }
    MapControl(IDC_APPLY, framework::BN_CLICKED, [this] { OnBnClickedApply(); });
}

void CTervalonProEMDSettingDlg::DoDataExchange(framework::CDataExchange *dx)
{
    CDialog::DoDataExchange(dx);
    for (size_t i = 0; i < m_nChoice.size(); ++i)
        framework::DDX_Radio(dx, kRadioIds[i], m_nChoice[i]);
}

BOOL CTervalonProEMDSettingDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetWindowText(LoadLangString2(IDS_EMD_CAPTION));
    // Group boxes, labels and the radios' own texts; the plain numbers are controls given only by
    // their number.
    const std::pair<int, UINT> texts[] = {
        {IDC_TEMP_BOX, IDS_THR_TEMPERATURE}, {IDC_HUM_BOX, IDS_THR_HUMIDITY},
        {IDC_ALARM1_BOX, IDS_THR_ALARM_1},    {IDC_ALARM2_BOX, IDS_THR_ALARM_2},
        {IDC_DO1_BOX, IDS_EMD_DO1},          {IDC_DO2_BOX, IDS_EMD_DO2},
        {1399, IDS_THR_CRITICAL},           {1401, IDS_THR_CRITICAL},
        {1400, IDS_THR_WARNING},            {1402, IDS_THR_WARNING},
        {1113, IDS_THR_ABOVE},              {1117, IDS_THR_ABOVE},
        {1114, IDS_THR_BELOW},              {1118, IDS_THR_BELOW},
        {1103, IDS_P2_DISABLE},              {1106, IDS_P2_DISABLE},
        {1102, IDS_EMD_ACTIVE},              {1105, IDS_EMD_ACTIVE},
        {1101, IDS_EMD_INACTIVE},            {1104, IDS_EMD_INACTIVE},
        {1107, IDS_P2_ON},                   {1110, IDS_P2_ON},
        {1108, IDS_P2_OFF},                  {1111, IDS_P2_OFF},
        {IDC_APPLY, IDS_THR_APPLY},         {IDC_CANCEL, IDS_CANCEL},
    };
    for (const auto &[id, text] : texts)
        SetDlgItemText(id, LoadLangString2(text));
    ShowValues();
    // Five characters fit the widest value below 100 shown with two decimals, such as 99.99.
    for (const int id : kEditIds) {
        if (CEdit *edit = ParamEdit(*this, id))
            edit->LimitText(kEditLimit);
    }
    return TRUE;
}

void CTervalonProEMDSettingDlg::ShowValues()
{
    CCfgDocument *doc = m_context.document;
    // Without a document, the edits stay empty and every group keeps -1, with no button set.
    if (!doc)
        return;
    CTervalonProEMDSettingData &s = doc->m_setEmd;
    const std::array<float *, 4> levels = levelsOf(s);
    for (size_t i = 0; i < 4; ++i) {
        if (CEdit *edit = ParamEdit(*this, kEditIds[i]))
            edit->SetWindowText(QString::asprintf("%.2f", double(ShownLevel(*levels[i], kMaxima[i]))));
    }
    m_nChoice[kTempMode] = s.m_nTempMode;
    m_nChoice[kHumMode] = s.m_nHumMode;
    m_nChoice[kAlarm1] = s.m_nAlarm1State;
    m_nChoice[kAlarm2] = s.m_nAlarm2State;
    // The record counts the output states from 1 and the groups count from 0, so state 1 selects
    // the first button (ON) and state 2 the second (OFF).
    m_nChoice[kDo1] = s.m_nDO1State - 1;
    m_nChoice[kDo2] = s.m_nDO2State - 1;
    UpdateData(FALSE);
}

void CTervalonProEMDSettingDlg::OnEditChange(size_t index)
{
    // A changed text may be warned about again, then the value is clamped to this edit's maximum.
    m_illegalInput.Changed(kEditIds[index]);
    ClampEdit(*this, kEditIds[index], kMaxima[index], kDecimals);
}

bool CTervalonProEMDSettingDlg::ValidateEdit(size_t index)
{
    const CEdit *edit = ParamEdit(*this, kEditIds[index]);
    // An edit that does not exist is never refused.
    return !edit || m_illegalInput.Check(*this, kEditIds[index], edit->GetWindowText());
}

void CTervalonProEMDSettingDlg::OnEditKillFocus(size_t index)
{
    // The focus moved to the warning box itself; checking again here would raise a second box.
    if (m_illegalInput.Showing())
        return;
    if (ValidateEdit(index))
        OnEditChange(index);
}

void CTervalonProEMDSettingDlg::OnBnClickedApply()
{
    CCfgDocument *doc = m_context.document;
    if (!doc)
        return;
    // A refused text would be stored as 0.0: Apply waits until it is mended.
    for (size_t i = 0; i < 4; ++i) {
        // The first refused edit stops Apply before anything in the record changes.
        if (!ValidateEdit(i))
            return;
    }
    // Reads the radio buttons into m_nChoice.
    UpdateData(TRUE);
    CTervalonProEMDSettingData &s = doc->m_setEmd;
    const std::array<float *, 4> levels = levelsOf(s);
    for (size_t i = 0; i < 4; ++i) {
        const CEdit *edit = ParamEdit(*this, kEditIds[i]);
        *levels[i] = edit ? float(ThresholdFromText(edit->GetWindowText())) : 0.0f;
    }
    s.m_nTempMode = m_nChoice[kTempMode];
    s.m_nHumMode = m_nChoice[kHumMode];
    s.m_nAlarm1State = m_nChoice[kAlarm1];
    s.m_nAlarm2State = m_nChoice[kAlarm2];
    // A group without a set button stores 0.
    s.m_nDO1State = m_nChoice[kDo1] + 1;
    s.m_nDO2State = m_nChoice[kDo2] + 1;
    // The record is complete before it is saved.
    SaveParamDocument(m_context);
    OnOK();
}
