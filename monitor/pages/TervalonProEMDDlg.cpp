/*
 * Shows one EMD unit of a device in 34 value labels under six captions and eight port labels. The
 * device page sets the device and unit and starts the timer. Each tick reaches PollDevice, which
 * reopens the socket and hands the unit's request bursts to m_poll, whose send function issues the
 * GETs. Replies come back as window messages, TervalonProSensorReadings turns each into cells, and
 * applyReply writes them to the labels.
 */
#include "monitor/pages/TervalonProEMDDlg.h"

#include "monitor/core/AddressCompare.h"
#include "monitor/core/LangString2.h"
#include "monitor/core/QuorlaneIds.h"
#include "platform/core/Trace.h"
#include "platform/framework/DataExchange.h"

using namespace tervalon_pro_emd;

namespace {

constexpr COLORREF kCaptionBack = RGB(200, 200, 200);
constexpr COLORREF kValueBack = RGB(240, 240, 240);

// kCaptionIds[i] gets the text kCaptionTexts[i], so both arrays keep the same order and the
// six-entry size of m_captions.
constexpr UINT kCaptionIds[6] = {IDC_ROW_TEMPERATURE, IDC_ROW_HUMIDITY, IDC_ROW_ALARM1,
                                 IDC_ROW_ALARM2,      IDC_ROW_DO1,      IDC_ROW_DO2};
constexpr UINT kCaptionTexts[6] = {IDS_TPRO_TEMPERATURE, IDS_TPRO_HUMIDITY, IDS_TPRO_ALARM1,
                                   IDS_TPRO_ALARM2,      IDS_EMD_DO1,      IDS_EMD_DO2};
constexpr UINT kPortIds[8] = {IDC_PORT1, IDC_PORT2, IDC_PORT3, IDC_PORT4, IDC_PORT5, IDC_PORT6, IDC_PORT7, IDC_PORT8};
constexpr UINT kPortTexts[8] = {IDS_TPRO_PORT1, IDS_TPRO_PORT2, IDS_TPRO_PORT3, IDS_TPRO_PORT4,
                                IDS_TPRO_PORT5, IDS_TPRO_PORT6, IDS_TPRO_PORT7, IDS_TPRO_PORT8};

} // namespace

// The send function only issues one GET; m_poll decides when each request goes.
CTervalonProEMDDlg::CTervalonProEMDDlg(const CTervalonProEMDSettingData *settings, framework::CWnd *parent)
    : framework::CDialog(IDD_TERVALON_PRO_EMD, parent), m_settings(settings),
      m_poll([this](const TervalonProSensorReadings::Request &r) {
          // The device's own firmware answers these as SNMPv1 whatever it is set to.
          m_socket.SendSnmpGet(reinterpret_cast<const uint8_t *>(r.oid.constData()), int(r.oid.size()), r.index, 1);
      })
{
}

void CTervalonProEMDDlg::DoDataExchange(framework::CDataExchange *dx)
{
    framework::CDialog::DoDataExchange(dx);
    for (size_t i = 0; i < m_captions.size(); ++i)
        framework::DDX_Control(dx, int(kCaptionIds[i]), m_captions[i]);
    // m_values[i] is bound to Cells()[i], the order ValueLabel relies on to find a label by
    // control id.
    const auto &cells = TervalonProSensorReadings::Cells();
    for (size_t i = 0; i < m_values.size(); ++i)
        framework::DDX_Control(dx, int(cells[i]), m_values[i]);
}

BOOL CTervalonProEMDDlg::OnInitDialog()
{
    framework::CDialog::OnInitDialog();
    for (CLabel &caption : m_captions)
        caption.SetBorder(TRUE).SetBkColor(kCaptionBack);
    for (CLabel &value : m_values)
        value.SetBorder(TRUE).SetBkColor(kValueBack);
    for (size_t i = 0; i < 8; ++i)
        SetDlgItemText(int(kPortIds[i]), LoadLangString2(kPortTexts[i]));
    for (size_t i = 0; i < m_captions.size(); ++i)
        m_captions[i].SetText(LoadLangString2(kCaptionTexts[i]));
    return TRUE;
}

void CTervalonProEMDDlg::SetDevice(const CIPC_DEVICE &device)
{
    // Only a new address stops pending bursts and drops the alarm modes, states and port flags;
    // the same address with new credentials or version just replaces the record for the next poll.
    if (device.m_strIP != m_device.m_strIP) {
        m_poll.Stop();
        m_readings.ForgetDevice();
    }
    m_device = device;
}

void CTervalonProEMDDlg::ClearDevice()
{
    SetDevice(CIPC_DEVICE());
}

void CTervalonProEMDDlg::SetEmdUnit(int unit)
{
    // A changed unit stops pending bursts, but no new poll starts here; the next tick or
    // PollDevice call starts it.
    if (unit != m_nEmdUnit)
        m_poll.Stop();
    m_nEmdUnit = unit;
    m_readings.SetUnit(unit);
}

void CTervalonProEMDDlg::StartPollTimer()
{
    // The first timer poll comes one period after this call.
    SetTimer(TIMER_GETSNMPDATA, kPollPeriodMs);
    m_timerRunning = true;
}

void CTervalonProEMDDlg::StopPollTimer()
{
    KillTimer(TIMER_GETSNMPDATA);
    m_poll.Stop();
    m_timerRunning = false;
}

void CTervalonProEMDDlg::PollDevice()
{
    if (m_device.m_strIP.isEmpty() || m_nEmdUnit < 0)
        return;
    const QString &ip = m_device.m_strIP;
    // The socket is reopened on every poll with the record's current credentials; the first
    // argument is the position of the address's first colon, -1 for none.
    m_socket.Open(int(ip.indexOf(u':')), ip, m_device.m_strReadCommunity, GetSafeHwnd(), m_device.m_strV3User,
                  m_device.m_strV3AuthPass, m_device.m_strV3PrivPass, m_device.m_nV3Setting1, m_device.m_nV3Setting2,
                  m_device.m_nV3Setting3, m_device.m_nV3Setting4, m_device.m_nV3Setting5);
    // Any version but 1 or 2 opens the socket and stops there.
    if (m_device.m_nSnmpVersionIpc != 1 && m_device.m_nSnmpVersionIpc != 2)
        return;
    // For unit 1 this covers temperature indexes 9 to 16, alarm inputs 17 to 32 and outputs 3 and
    // 4.
    m_poll.Start(decltype(m_poll)::FromBursts(TervalonProSensorReadings::PollBursts(m_nEmdUnit), kPairPauseMs));
}

void CTervalonProEMDDlg::ResetDisplay()
{
    for (CLabel &value : m_values)
        value.SetText(QStringLiteral("N/A")).SetTextColor(RGB(0, 0, 0));
    // The readings keep their alarm modes, so a mode read earlier still qualifies the next state.
    m_readings.ResetDisplay();
}

CLabel *CTervalonProEMDDlg::ValueLabel(UINT id)
{
    const auto &cells = TervalonProSensorReadings::Cells();
    for (size_t i = 0; i < cells.size(); ++i) {
        if (cells[i] == id)
            return &m_values[i];
    }
    return nullptr;
}

void CTervalonProEMDDlg::applyReply(const CInfoSnmp &reply)
{
    // Only the shown device's answers count, never one of the device shown before.
    if (m_device.m_strIP.isEmpty() || !IsSameIP(reply.address, m_device.m_strIP))
        return;
    ReplyRefusal refusal = ReplyRefusal::None;
    static const CTervalonProEMDSettingData defaults;
    const QList<TervalonProSensorReadings::Cell> cells =
        m_readings.Apply(reply, m_settings ? *m_settings : defaults, &refusal);
    if (refusal != ReplyRefusal::None)
        qCDebug(platform::lcMonitor) << "Tervalon Pro" << reply.address << qPrintable(RefusalText(refusal));
    for (const TervalonProSensorReadings::Cell &cell : cells) {
        CLabel *label = ValueLabel(cell.id);
        if (!label)
            continue;
        label->SetText(cell.text);
        // A cell with no colour, such as an alarm input shown Unknown or empty, keeps the label's
        // current colour.
        if (cell.colour)
            label->SetTextColor(*cell.colour);
    }
}

LRESULT CTervalonProEMDDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // wParam carries a pointer to the reply, and zero is ignored; both kinds of message still go
    // on to the base class.
    if (message == WM_SNMP_REPLY && wParam)
        applyReply(*reinterpret_cast<const CInfoSnmp *>(wParam));
    else if (message == WM_TIMER && wParam == TIMER_GETSNMPDATA)
        PollDevice();
    return framework::CDialog::WindowProc(message, wParam, lParam);
}
