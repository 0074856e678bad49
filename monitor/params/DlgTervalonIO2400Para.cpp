/*
 * Shows and sends the settings of Tervalon IO 2400 devices. ShowValues takes the first entry of
 * m_arrDalbyData and turns its device values into radio indexes and analog edits, and takes the
 * temperature and humidity levels from columns 267 and 268 of the kind's column set. Edits are
 * clamped as they are typed and checked for digits only on losing focus and on Set. Set first
 * checks every edit, then stores the levels in the document and in m_columnParameters, sends one
 * group of SET requests to each device in m_arrDevices, reports the outcomes and passes the
 * parameters to the notify window. The caller must fill both lists before the dialog runs.
 */
#include "monitor/params/DlgTervalonIO2400Para.h"

#include "monitor/core/CfgDocument.h"
#include "monitor/core/LangString2.h"
#include "monitor/core/QuorlaneIds.h"
#include "monitor/params/ParamDialogSupport.h"
#include "monitor/params/ThresholdInput.h"
#include "monitor/params/ThresholdText.h"
#include "platform/core/MessageTarget.h"
#include "platform/framework/ControlNotify.h"
#include "platform/framework/Edit.h"
#include "platform/framework/WinApp.h"

#include <cmath>

using namespace io2400_para_dialog;

namespace {

constexpr int kTempColumn = 267;
constexpr int kHumColumn = 268;
// The analog High and Low edits are clamped to 20 and the four level edits to 100.
constexpr double kMaxAnalog = 20.0;
constexpr double kMaxLevel = 100.0;
// Only the first nine characters of an edit are tested for being digits and a point.
constexpr int kCheckedChars = 9;

bool isLevelEdit(int id)
{
    return id == int(IDC_TEMP_CRITICAL) || id == int(IDC_TEMP_WARNING) || id == int(IDC_HUM_CRITICAL)
           || id == int(IDC_HUM_WARNING);
}

// Every edit: the High and Low of AI1 to AI4, then the four levels.
constexpr int kEditIds[12] = {1110, 1114, 1111, 1115, 1112, 1116, 1113, 1117, 1156, 1163, 1155, 1166};

double editValue(const framework::CWnd &dialog, int id)
{
    const CEdit *edit = ParamEdit(dialog, id);
    // A missing edit reads as 0.0.
    return edit ? ThresholdFromText(edit->GetWindowText()) : 0.0;
}

} // namespace

CDlgTervalonIO2400Para::CDlgTervalonIO2400Para(const MonitorContext &context, const QList<CDeviceData> *,
                                               framework::CWnd *parent)
    : CDialog(IDD_TERVALON_IO2400_PARA, parent),
      m_context(context)
{
    for (const int id : kEditIds) {
        // Both handlers receive the edit's id, so one pair of functions serves all twelve edits.
        MapControl(UINT(id), framework::EN_CHANGE, [this, id] { OnEditChange(id); });
        MapControl(UINT(id), framework::EN_KILLFOCUS, [this, id] { OnEditKillFocus(id); });
    }
    MapControl(IDC_SET, framework::BN_CLICKED, [this] { OnBnClickedSet(); });
    MapControl(IDC_CLOSE, framework::BN_CLICKED, [this] { OnCancel(); });
}

void CDlgTervalonIO2400Para::DoDataExchange(framework::CDataExchange *dx)
{
    CDialog::DoDataExchange(dx);
    for (int i = 0; i < 8; ++i)
        framework::DDX_Radio(dx, int(IDC_DI_DISABLE1) + i, m_nDI[i]);
    for (int i = 0; i < 4; ++i)
        framework::DDX_Radio(dx, int(IDC_AI_VOLTAGE1) + i, m_nAIType[i]);
    for (int i = 0; i < 4; ++i)
        framework::DDX_Radio(dx, int(IDC_DO_DISABLE1) + i, m_nDO[i]);
    framework::DDX_Radio(dx, IDC_TEMP_ABOVE, m_nTempAlarm);
    framework::DDX_Radio(dx, IDC_HUM_ABOVE, m_nHumAlarm);
}

BOOL CDlgTervalonIO2400Para::OnInitDialog()
{
    CDialog::OnInitDialog();
    const auto setRun = [this](int first, int count, UINT text) {
        // Gives one text to count consecutive ids; for example, 1143 to 1154 all read Disable.
        for (int i = 0; i < count; ++i)
            SetDlgItemText(first + i, LoadLangString2(text));
    };
    setRun(1143, 12, IDS_P2_DISABLE);
    setRun(1078, 8, IDS_IO_NORMAL_OPEN);
    setRun(1086, 8, IDS_IO_NORMAL_CLOSE);
    setRun(1094, 4, IDS_P2_ON);
    setRun(1102, 4, IDS_P2_OFF);
    setRun(1118, 4, IDS_COL_VOLTAGE);
    setRun(1122, 4, IDS_COL_CURRENT);
    const std::pair<int, UINT> texts[] = {
        {IDC_TEMP_BOX, IDS_P2_TEMPERATURE}, {IDC_HUM_BOX, IDS_P2_HUMIDITY},
        {1464, IDS_T2_CRITICAL},            {1461, IDS_T2_CRITICAL},
        {1465, IDS_T2_WARNING},             {1462, IDS_T2_WARNING},
        {1164, IDS_T2_ABOVE},               {1167, IDS_T2_ABOVE},
        {1165, IDS_T2_BELOW},               {1168, IDS_T2_BELOW},
        {IDC_SET, IDS_COL_SET},             {IDC_CLOSE, IDS_IO_CLOSE},
    };
    for (const auto &[id, text] : texts)
        SetDlgItemText(id, LoadLangString2(text));
    for (int i = 0; i < 4; ++i) {
        SetDlgItemText(1453 + 2 * i, LoadLangString2(IDS_IO_THRESHOLD_HIGH));
        SetDlgItemText(1454 + 2 * i, LoadLangString2(IDS_IO_THRESHOLD_LOW));
    }
    ShowValues();
    return TRUE;
}

void CDlgTervalonIO2400Para::ShowValues()
{
    // With no device data the dialog shows a default-constructed info record.
    m_current = m_arrDalbyData.isEmpty() ? TervalonIO2400ParaInfo() : m_arrDalbyData.first();
    for (int i = 0; i < 4; ++i) {
        SetDlgItemText(int(IDC_AI_HIGH1) + i, QString::asprintf("%.0f", double(m_current.aiUpper[i])));
        SetDlgItemText(int(IDC_AI_LOW1) + i, QString::asprintf("%.0f", double(m_current.aiLower[i])));
    }
    for (int i = 0; i < 8; ++i)
        m_nDI[i] = m_current.diSetting[i] - 1;
    for (int i = 0; i < 4; ++i) {
        // Any non-zero switch selects radio 0, Voltage; 0 selects Current.
        m_nAIType[i] = m_current.aiSwitch[i] != 0 ? 0 : 1;
        m_nDO[i] = m_current.doSettingCopy[i] - 1;
    }
    if (const CCfgDocument *doc = m_context.document) {
        if (const CColumnData *temp = doc->GetColumn(kTempColumn, COLSET_TERVALON_IO2400)) {
            // A non-zero m_bAboveAlarm selects radio 0, Above. If the column set lacks the column,
            // its edits and radio keep their previous state.
            m_nTempAlarm = temp->m_bAboveAlarm != 0 ? 0 : 1;
            SetDlgItemText(IDC_TEMP_CRITICAL, ThresholdText(temp->m_dAboveCritical));
            SetDlgItemText(IDC_TEMP_WARNING, ThresholdText(temp->m_dAboveWarning));
        }
        if (const CColumnData *hum = doc->GetColumn(kHumColumn, COLSET_TERVALON_IO2400)) {
            m_nHumAlarm = hum->m_bAboveAlarm != 0 ? 0 : 1;
            SetDlgItemText(IDC_HUM_CRITICAL, ThresholdText(hum->m_dAboveCritical));
            SetDlgItemText(IDC_HUM_WARNING, ThresholdText(hum->m_dAboveWarning));
        }
    }
    // Pushes the radio indexes set above into their groups; the edits were already set directly.
    UpdateData(FALSE);
}

void CDlgTervalonIO2400Para::OnEditChange(int id)
{
    // Clears the warned id once this edit changes, so the next invalid text in it warns again.
    m_illegalInput.Changed(id);
    // The clamp keeps one decimal place, with a maximum of 100 for levels and 20 for analog
    // thresholds.
    ClampEdit(*this, id, isLevelEdit(id) ? kMaxLevel : kMaxAnalog, 1);
}

bool CDlgTervalonIO2400Para::IsValidInput(int id)
{
    const CEdit *edit = ParamEdit(*this, id);
    // A missing edit counts as valid.
    return !edit || m_illegalInput.Check(*this, id, edit->GetWindowText().left(kCheckedChars));
}

void CDlgTervalonIO2400Para::OnEditKillFocus(int id)
{
    // The warning box itself takes the focus away, and checking again then would re-enter the
    // warning.
    if (m_illegalInput.Showing())
        return;
    IsValidInput(id);
}

void CDlgTervalonIO2400Para::OnBnClickedSet()
{
    // A refused text would go to the devices as 0: Set waits until it is mended.
    for (const int id : kEditIds) {
        if (!IsValidInput(id))
            return;
    }
    UpdateData(TRUE);
    for (int i = 0; i < 4; ++i) {
        // Fractions are dropped toward zero, so 12.7 is sent as 12.
        m_nAIHigh[i] = int(std::trunc(editValue(*this, int(IDC_AI_HIGH1) + i)));
        m_nAILow[i] = int(std::trunc(editValue(*this, int(IDC_AI_LOW1) + i)));
    }
    const auto storeLevels = [this](int type, int alarm, int criticalEdit, int warningEdit, DirectedLevels &copy) {
        // The direction is recorded even when the column is missing: 1 for Below, 0 for Above. In
        // that case the copy's levels keep their old values.
        copy.direction = alarm == 1 ? 1 : 0;
        CCfgDocument *doc = m_context.document;
        CColumnData *column = doc ? doc->GetColumn(type, COLSET_TERVALON_IO2400) : nullptr;
        if (!column)
            return;
        copy.critical = editValue(*this, criticalEdit);
        copy.warning = editValue(*this, warningEdit);
        // The column stores the reverse of the radio index, so Below (1) is stored as 0.
        column->m_bAboveAlarm = alarm == 1 ? 0 : 1;
        column->m_dAboveCritical = copy.critical;
        column->m_dAboveWarning = copy.warning;
        doc->UpdateColumn(*column, COLSET_TERVALON_IO2400);
    };
    storeLevels(kTempColumn, m_nTempAlarm, IDC_TEMP_CRITICAL, IDC_TEMP_WARNING, m_columnParameters.temperature);
    storeLevels(kHumColumn, m_nHumAlarm, IDC_HUM_CRITICAL, IDC_HUM_WARNING, m_columnParameters.humidity);
    SetReport report;
    for (const CDeviceData &device : m_arrDevices)
        report.add(device, SendSettings(device));
    report.show();
    if (m_hNotifyWnd)
        platform::SendMessage(m_hNotifyWnd, WM_COLUMN_SETTINGS, reinterpret_cast<WPARAM>(&m_columnParameters), 0);
    OnOK();
}

SetOutcome CDlgTervalonIO2400Para::SendSettings(const CDeviceData &device)
{
    Io2400Settings settings;
    for (int i = 0; i < 8; ++i)
        settings.diMode[i] = m_nDI[i];
    for (int i = 0; i < 4; ++i) {
        settings.aiType[i] = m_nAIType[i];
        settings.aiHigh[i] = m_nAIHigh[i];
        settings.aiLow[i] = m_nAILow[i];
        settings.doSetting[i] = m_nDO[i];
    }
    const auto requests = Io2400SettingRequests(settings);
    // The same six requests, built from the dialog's current choices, go to every device.
    return SendDeviceSets(m_socket, GetSafeHwnd(), device, {requests.begin(), requests.end()});
}
