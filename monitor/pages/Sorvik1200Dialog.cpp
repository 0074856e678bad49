/*
 * Runs the Sorvik 1200 page: bordered labels for the inlet, sensor and per-outlet readings of one
 * device, chosen from the current group's slot, and a unit combo choosing the master or a slave.
 * Choosing a device records it in the document, resets the labels, starts unit discovery and
 * saves. While the page is shown, a poll timer sends paced GETs over an SNMP socket opened for the
 * shown device, and an info timer asks the console for that device's status over the pipe. Replies
 * arrive as WM_SNMP_REPLY; they are checked against the shown address and size limits, turned into
 * label texts and colours by the Sorvik rules, and the outlet columns are then re-fitted to their
 * text. The page scrolls its own children, with two scroll bars that feed their actions back as
 * WM_HSCROLL and WM_VSCROLL.
 */
#include "monitor/pages/Sorvik1200Dialog.h"

#include "monitor/core/AddressCompare.h"
#include "monitor/core/LangString2.h"
#include "monitor/core/OpenWebPage.h"
#include "monitor/core/QuorlaneIds.h"
#include "monitor/net/SocketMessages.h"
#include "monitor/pages/ContainerWindow.h"
#include "monitor/pages/DeviceSlots.h"
#include "monitor/pages/PageReply.h"
#include "monitor/pages/PageStatus.h"
#include "monitor/pages/SorvikColumns.h"
#include "monitor/params/DlgSorvik1200Para.h"
#include "platform/core/AnsiCodePage.h"
#include "platform/core/Trace.h"
#include "platform/framework/ComboBox.h"
#include "platform/framework/ControlNotify.h"

#include <QFontMetrics>
#include <QScrollBar>
#include <QWidget>
#include <cstring>

using namespace sorvik1200_dialog;
using namespace sorvik1200;

namespace {

constexpr COLORREF kHeaderBack = RGB(150, 150, 150);
constexpr COLORREF kCaptionBack = RGB(200, 200, 200);
constexpr COLORREF kValueBack = RGB(240, 240, 240);
constexpr COLORREF kBlack = RGB(0, 0, 0);
// Opened web addresses are cut to this many characters.
constexpr int kUrlLimit = 127;
constexpr UINT kHScroll = 0x0114; // WM_HSCROLL
constexpr UINT kVScroll = 0x0115; // WM_VSCROLL

// Each group of ids gets its own colouring in ResetValueLabels. Every id listed in these groups
// must also get a label in the constructor, because Label is dereferenced without a null check
// there.
constexpr UINT kHeaders[] = {IDC_INLET_G1_HEADER, IDC_INLET_G2_HEADER, IDC_SENSOR_HEADER};
constexpr UINT kCaptions[] = {IDC_INLET_VOLTAGE_CAPTION, IDC_INLET_CURRENT_CAPTION, IDC_INLET_FREQUENCY_CAPTION,
                              IDC_INLET_POWER_CAPTION,   IDC_INLET_KWH_CAPTION,     IDC_INLET_SINCE_CAPTION,
                              IDC_TEMPERATURE_CAPTION,   IDC_HUMIDITY_CAPTION,      IDC_ALARM1_CAPTION,
                              IDC_ALARM2_CAPTION};
constexpr UINT kOutletHeaders[] = {IDC_OUTLET_A_F_HEADER, IDC_OUTLET_G_L_HEADER};
constexpr UINT kRowCaptions[] = {
    IDC_A_F_NAME_CAPTION,    IDC_A_F_LOCATION_CAPTION, IDC_A_F_VOLTAGE_CAPTION,      IDC_A_F_CURRENT_CAPTION,
    IDC_A_F_POWER_CAPTION,   IDC_A_F_KWH_CAPTION,      IDC_A_F_SINCE_CAPTION,        IDC_A_F_POWER_FACTOR_CAPTION,
    IDC_A_F_ALARM_CAPTION,   IDC_G_L_NAME_CAPTION,     IDC_G_L_LOCATION_CAPTION,     IDC_G_L_VOLTAGE_CAPTION,
    IDC_G_L_CURRENT_CAPTION, IDC_G_L_POWER_CAPTION,    IDC_G_L_KWH_CAPTION,          IDC_G_L_SINCE_CAPTION,
    IDC_G_L_POWER_FACTOR_CAPTION, IDC_G_L_ALARM_CAPTION};
constexpr UINT kInletValues[] = {IDC_G1_VOLTAGE, IDC_G1_CURRENT, IDC_G1_FREQUENCY, IDC_G1_POWER, IDC_G1_KWH,
                                 IDC_G1_SINCE,   IDC_G2_VOLTAGE, IDC_G2_CURRENT,   IDC_G2_FREQUENCY, IDC_G2_POWER,
                                 IDC_G2_KWH,     IDC_G2_SINCE,   IDC_TEMPERATURE,  IDC_HUMIDITY,  IDC_ALARM1,
                                 IDC_ALARM2,     IDC_VOLTAGE_A_F, IDC_VOLTAGE_G_L};

// Translated texts set in OnInitDialog; a control missing from the template is skipped.
constexpr struct
{
    UINT control;
    UINT text;
} kTexts[] = {
    {IDC_INLET_VOLTAGE_CAPTION, IDS_SV_INPUT_VOLTAGE}, {IDC_INLET_CURRENT_CAPTION, IDS_SV_INPUT_CURRENT},
    {IDC_INLET_FREQUENCY_CAPTION, IDS_SV_INPUT_FREQUENCY}, {IDC_INLET_POWER_CAPTION, IDS_SV_POWER},
    {IDC_INLET_KWH_CAPTION, IDS_SV_KWH}, {IDC_INLET_SINCE_CAPTION, IDS_SV_SINCE},
    {IDC_TEMPERATURE_CAPTION, IDS_SV_TEMPERATURE}, {IDC_HUMIDITY_CAPTION, IDS_T2_HUMIDITY},
    {IDC_ALARM1_CAPTION, IDS_SV_ALARM1}, {IDC_ALARM2_CAPTION, IDS_SV_ALARM2},
    {IDC_INLET_G1_HEADER, IDS_SV_INLET_G1}, {IDC_INLET_G2_HEADER, IDS_SV_INLET_G2},
    {IDC_SENSOR_HEADER, IDS_SV_MASTER_EMD}, {IDC_OUTLET_A_F_HEADER, IDS_SV_OUTLET_A_F},
    {IDC_OUTLET_G_L_HEADER, IDS_SV_OUTLET_G_L}, {IDC_STATUS_CAPTION, IDS_SV_STATUS}, {IDC_WEBPAGE, IDS_SV_WEBPAGE},
    {IDC_A_F_NAME_CAPTION, IDS_SV_NAME}, {IDC_G_L_NAME_CAPTION, IDS_SV_NAME},
    {IDC_A_F_LOCATION_CAPTION, IDS_SV_LOCATION}, {IDC_G_L_LOCATION_CAPTION, IDS_SV_LOCATION},
    {IDC_A_F_VOLTAGE_CAPTION, IDS_SV_VOLTAGE}, {IDC_G_L_VOLTAGE_CAPTION, IDS_SV_VOLTAGE},
    {IDC_A_F_CURRENT_CAPTION, IDS_SV_CURRENT}, {IDC_G_L_CURRENT_CAPTION, IDS_SV_CURRENT},
    {IDC_A_F_POWER_CAPTION, IDS_SV_POWER}, {IDC_G_L_POWER_CAPTION, IDS_SV_POWER},
    {IDC_A_F_KWH_CAPTION, IDS_SV_KWH}, {IDC_G_L_KWH_CAPTION, IDS_SV_KWH},
    {IDC_A_F_SINCE_CAPTION, IDS_SV_SINCE}, {IDC_G_L_SINCE_CAPTION, IDS_SV_SINCE},
    {IDC_A_F_POWER_FACTOR_CAPTION, IDS_SV_POWER_FACTOR}, {IDC_G_L_POWER_FACTOR_CAPTION, IDS_SV_POWER_FACTOR},
    {IDC_A_F_ALARM_CAPTION, IDS_SV_OUTLET_ALARM}, {IDC_G_L_ALARM_CAPTION, IDS_SV_OUTLET_ALARM},
};

// A missing label or widget gives an empty rectangle, so the layout sees it as having no size.
QRect rectOf(CLabel *label)
{
    return label && label->GetWidget() ? label->GetWidget()->geometry() : QRect();
}

void place(CLabel *label, const QRect &rect)
{
    // The widget is moved and repainted only when its rectangle actually changes, so an unchanged
    // layout costs nothing.
    if (label && label->GetWidget() && label->GetWidget()->geometry() != rect) {
        label->GetWidget()->setGeometry(rect);
        label->GetWidget()->update();
    }
}

// The outlet value rows that follow a column.
constexpr OutletRow kValueRows[Sorvik1200Columns::kValueRows] = {CURRENT, POWER, KWH, SINCE, POWER_FACTOR, ALARM};

} // namespace

// After each pause, the pacer checks that the shown address still equals the address the plan was
// started for. Once another device is shown, the rest of the old plan is dropped.
CSorvik1200Dialog::CSorvik1200Dialog(MonitorContext &context)
    : framework::CDialog(IDD_SORVIK1200, nullptr), m_context(context),
      // Another device chosen meanwhile: the rest of the poll is not its.
      m_pace([this](const Request &r) { sendRequest(r); }, [this] { return m_device.m_strIP == m_pendingFor; })
{
    // Labels exist before the window does. DoDataExchange later attaches each one to the dialog
    // control with the same id, which is its key in m_labels.
    m_labels[int(device_page::IDC_NAME)] = std::make_unique<CLabel>();
    m_labels[int(IDC_STATUS)] = std::make_unique<CLabel>();
    for (UINT id : kHeaders)
        m_labels[int(id)] = std::make_unique<CLabel>();
    for (UINT id : kCaptions)
        m_labels[int(id)] = std::make_unique<CLabel>();
    for (UINT id : kOutletHeaders)
        m_labels[int(id)] = std::make_unique<CLabel>();
    for (UINT id : kRowCaptions)
        m_labels[int(id)] = std::make_unique<CLabel>();
    for (UINT id : kInletValues)
        m_labels[int(id)] = std::make_unique<CLabel>();
    // One label per outlet and row, keyed by OutletControl, giving OUTLETS × OUTLET_ROWS value
    // labels.
    for (int outlet = 0; outlet < OUTLETS; ++outlet) {
        for (int row = 0; row < OUTLET_ROWS; ++row)
            m_labels[OutletControl(outlet, row)] = std::make_unique<CLabel>();
    }
    MapControl(device_page::IDC_DEVICE_COMBO, framework::CBN_SELCHANGE, [this] { OnSelchangeDeviceCombo(); });
    MapControl(IDC_UNIT_COMBO, framework::CBN_SELCHANGE, [this] { OnSelchangeUnitCombo(); });
    MapCommand(IDC_WEBPAGE, [this] { OnBnClickedWebpage(); });
    MapCommand(device_page::IDC_DELETE, [this] { OnDelete(); });
}

CSorvik1200Dialog::~CSorvik1200Dialog()
{
    // Any timer still set is killed with the page.
    StopTimers();
}

BOOL CSorvik1200Dialog::Create(framework::CWnd *parent)
{
    return framework::CDialog::Create(IDD_SORVIK1200, parent);
}

BOOL CSorvik1200Dialog::OnInitDialog()
{
    framework::CDialog::OnInitDialog();
    for (const auto &t : kTexts) {
        if (framework::CWnd *control = GetDlgItem(int(t.control)))
            control->SetWindowText(LoadLangString2(t.text));
    }
    // Either combo may be missing, so every later use checks the pointer first.
    m_pDeviceCombo = qobject_cast<CComboBox *>(framework::findControl(GetWidget(), device_page::IDC_DEVICE_COMBO));
    m_pUnitCombo = qobject_cast<CComboBox *>(framework::findControl(GetWidget(), IDC_UNIT_COMBO));
    ResetValueLabels(TRUE);
    // The gap between outlet A's and outlet B's name labels, and the width of the A–F name caption
    // as the narrowest a column may be. Both are measured from the template before any re-layout
    // and reused by LayoutOutletColumns.
    const QRect a = rectOf(Label(int(IDC_OUTLET_A_NAME)));
    m_nGap = rectOf(Label(int(IDC_OUTLET_B_NAME))).x() - RightEdge(a);
    m_nMinWidth = rectOf(Label(int(IDC_A_F_NAME_CAPTION))).width();
    makeBars();
    m_showWatch = std::make_unique<ShowToParentWatch>(*this);
    GetWidget()->installEventFilter(m_showWatch.get());
    // Content starts at the initial client size; OnSize later moves only the right edge.
    const QRect client = GetWidget()->rect();
    m_nContentRight = client.width();
    m_nContentBottom = client.height();
    return TRUE;
}

void CSorvik1200Dialog::DoDataExchange(framework::CDataExchange *dx)
{
    framework::CDialog::DoDataExchange(dx);
    for (auto &[id, label] : m_labels) {
        // Only labels not yet attached are subclassed, so a repeated data exchange leaves attached
        // ones alone.
        if (!label->GetWidget())
            label->SubclassDlgItem(UINT(id), this);
    }
}

BOOL CSorvik1200Dialog::PreTranslateMessage(MSG *msg)
{
    // Enter in any keyboard message is swallowed, so it never reaches the dialog's default key
    // handling.
    if (msg->message >= 0x0100 && msg->message <= 0x0109 && msg->wParam == VK_RETURN)
        return TRUE;
    return framework::CDialog::PreTranslateMessage(msg);
}

CLabel *CSorvik1200Dialog::Label(int id)
{
    const auto it = m_labels.find(id);
    // Null for an id without a label; ResetValueLabels relies on every listed id having one.
    return it == m_labels.end() ? nullptr : it->second.get();
}

CGroupDeviceData *CSorvik1200Dialog::slot() const
{
    // The slot at m_nSlot in the document's current group for this kind; it may be null.
    return CurrentGroupSlot(m_context.Doc(), KIND_SORVIK1200, m_nSlot);
}

// Value labels always go back to "N/A". With full FALSE, the name and status keep their text and
// only their background is reset.
void CSorvik1200Dialog::ResetValueLabels(BOOL full)
{
    const QString na = QStringLiteral("N/A");
    for (auto &[id, label] : m_labels)
        label->SetBorder(TRUE);
    for (UINT id : {device_page::IDC_NAME, IDC_STATUS}) {
        Label(int(id))->SetBkColor(kValueBack);
        if (full)
            Label(int(id))->SetText(na);
    }
    for (UINT id : kHeaders)
        Label(int(id))->SetBkColor(kHeaderBack);
    for (UINT id : kCaptions)
        Label(int(id))->SetBkColor(kCaptionBack);
    for (UINT id : kOutletHeaders)
        Label(int(id))->SetBkColor(kHeaderBack).SetTextColor(kBlack);
    for (UINT id : kRowCaptions)
        Label(int(id))->SetBkColor(kCaptionBack).SetTextColor(kBlack);
    for (UINT id : kInletValues)
        Label(int(id))->SetBkColor(kValueBack).SetText(na).SetTextColor(kBlack);
    for (int outlet = 0; outlet < OUTLETS; ++outlet) {
        for (int row = 0; row < OUTLET_ROWS; ++row)
            Label(OutletControl(outlet, row))->SetBkColor(kValueBack).SetText(na).SetTextColor(kBlack);
    }
}

void CSorvik1200Dialog::ShowConnectionStatus(uint8_t code)
{
    // Only transitions act. Entering Disconnect stops polling and clears values but keeps the name
    // and status. Leaving Disconnect restarts polling if the page is visible. Code 9 resets
    // everything. Because the branches are tried in order, a 9 that arrives while in Disconnect
    // takes the second branch and resets nothing.
    if (code == PAGE_STATE_DISCONNECT && m_nState != PAGE_STATE_DISCONNECT) {
        StopPollTimer();
        ResetValueLabels(FALSE);
    } else if (code != PAGE_STATE_DISCONNECT && m_nState == PAGE_STATE_DISCONNECT) {
        // Back from Disconnect: polling resumes only while the page is shown.
        if (GetWidget() && GetWidget()->isVisible())
            StartPollTimer();
    } else if (code == 9) {
        qCDebug(platform::lcMonitor) << "the console no longer knows the shown Sorvik 1200 device";
        ResetValueLabels(TRUE);
    }
    m_nState = code;
    // The state is always recorded, but a code without a look (for example 9) leaves the status
    // label as it was.
    if (const auto look = StatusLookOf(code))
        Label(int(IDC_STATUS))->SetText(QString::fromLatin1(look->text)).SetTextColor(look->colour);
}

int CSorvik1200Dialog::AddDevice(PipeDeviceRecord record)
{
    const CIPC_DEVICE device = DeviceFromRecord(record);
    // An empty address, or the device already shown, adds nothing and returns 0.
    if (device.m_strIP.isEmpty() || device.m_strIP == m_device.m_strIP)
        return 0;
    // The labels are reset before the duplicate check, so a device already listed still clears the
    // shown values.
    ResetValueLabels(TRUE);
    CGroupDeviceData *devices = slot();
    if (!devices)
        return 0;
    for (const CIPC_DEVICE &listed : devices->m_arrDevices) {
        if (listed.m_strIP == device.m_strIP)
            return 0;
    }
    devices->m_arrDevices.append(device);
    if (m_pDeviceCombo)
        m_pDeviceCombo->AddString(device.m_strIP);
    return 1;
}

void CSorvik1200Dialog::SelectGroup(int n)
{
    ResetValueLabels(TRUE);
    ShowConnectionStatus(PAGE_STATE_NONE);
    if (m_pDeviceCombo)
        m_pDeviceCombo->ResetContent();
    if (m_pUnitCombo)
        m_pUnitCombo->ResetContent();
    // An out-of-range group leaves the page emptied and the document's current group unchanged.
    if (n < 0 || n >= CFG_GROUPS)
        return;
    // Written before slot() is called, because slot() reads the current group.
    m_context.Doc().m_nCurGroup[KIND_SORVIK1200] = n;
    CGroupDeviceData *devices = slot();
    if (!devices || devices->m_arrDevices.isEmpty()) {
        if (m_pDeviceCombo)
            m_pDeviceCombo->SetCurSel(-1);
        setShownDevice(CIPC_DEVICE());
        return;
    }
    // The unit stored on the first device by OnSelchangeUnitCombo is restored as the selected
    // entry.
    if (!devices->m_arrDevices.first().m_strUnit.isEmpty())
        AddUnitEntry(devices->m_arrDevices.first().m_strUnit, TRUE);
    for (const CIPC_DEVICE &device : devices->m_arrDevices) {
        // FindStringExact keeps an address from being listed twice.
        if (m_pDeviceCombo && m_pDeviceCombo->FindStringExact(-1, device.m_strIP) < 0)
            m_pDeviceCombo->AddString(device.m_strIP);
    }
    // The slot's m_strName holds the address last chosen in OnSelchangeDeviceCombo. If it is empty
    // or not in the combo, nothing is selected.
    const int index = m_pDeviceCombo && !devices->m_strName.isEmpty()
                          ? m_pDeviceCombo->FindStringExact(-1, devices->m_strName)
                          : -1;
    if (index < 0)
        return;
    m_pDeviceCombo->SetCurSel(index);
    CIPC_DEVICE found;
    if (!LookUpSlotDevice(m_context.Doc(), KIND_SORVIK1200, devices->m_strName, m_nSlot, found))
        found = CIPC_DEVICE();
    Label(int(device_page::IDC_NAME))->SetText(found.m_strName);
    setShownDevice(found);
    // Shown as Normal until an echoed device record reports otherwise.
    ShowConnectionStatus(0);
}

void CSorvik1200Dialog::OnSelchangeDeviceCombo()
{
    if (!m_pDeviceCombo)
        return;
    const QString address = m_pDeviceCombo->GetWindowText();
    CGroupDeviceData *devices = slot();
    if (!devices)
        return;
    // Stored before the lookup, so the choice is kept in the slot even when the lookup fails.
    devices->m_strName = address;
    CIPC_DEVICE found;
    if (!LookUpSlotDevice(m_context.Doc(), KIND_SORVIK1200, address, m_nSlot, found))
        return;
    setShownDevice(found);
    if (m_pUnitCombo)
        m_pUnitCombo->ResetContent();
    // The unit list restarts with "Master" (not selected); slaves are added as discovery replies
    // report them.
    AddUnitEntry(QStringLiteral("Master"), FALSE);
    // Runs after setShownDevice, so the socket opens for the newly chosen device.
    DiscoverUnits();
    ResetValueLabels(TRUE);
    Label(int(device_page::IDC_NAME))->SetText(found.m_strName);
    ShowConnectionStatus(0);
    m_context.SaveDocument();
}

int CSorvik1200Dialog::AddUnitEntry(const QString &text, BOOL select)
{
    if (!m_pUnitCombo)
        return 0;
    // If SelectString finds the text, that entry is selected and nothing is added, whatever
    // `select` says; 0 is returned.
    if (m_pUnitCombo->SelectString(0, text) >= 0)
        return 0;
    const int index = m_pUnitCombo->AddString(text);
    if (select)
        m_pUnitCombo->SetCurSel(index);
    return 1;
}

void CSorvik1200Dialog::OnSelchangeUnitCombo()
{
    if (!m_pUnitCombo)
        return;
    const QString text = m_pUnitCombo->GetWindowText();
    // "Master" is unit 0, and "SlaveNN" with two digits gives NN ("Slave03" is 3). Any other text
    // leaves the selected unit unchanged.
    if (text == QLatin1String("Master")) {
        m_readings.selectedUnit = 0;
    } else {
        for (int u = 1; u <= SLAVES; ++u) {
            if (text == QStringLiteral("Slave%1").arg(u, 2, 10, QLatin1Char('0')))
                m_readings.selectedUnit = u;
        }
    }
    CGroupDeviceData *devices = slot();
    // Kept on the slot's first device, where SelectGroup reads it back.
    if (devices && !devices->m_arrDevices.isEmpty())
        devices->m_arrDevices.first().m_strUnit = text;
    // Old unit's values are cleared, then the new unit is polled at once.
    ResetValueLabels(FALSE);
    PollDevice();
}

void CSorvik1200Dialog::EchoDevice(const PipeDeviceRecord *record)
{
    if (!record || !m_pDeviceCombo)
        return;
    const QString shown = m_pDeviceCombo->GetWindowText();
    if (shown.isEmpty())
        return;
    // The record's fixed-size field is read within its own size.
    const QString address = platform::readAnsiField(record->ipc_szIP, sizeof record->ipc_szIP);
    // Only records for the address shown in the combo are used. Code 9 removes the device, code 2
    // marks it disconnected, and any other code also refreshes the name.
    if (!IsSameIP(address, shown))
        return;
    if (record->ipc_cStatus == 9) {
        RemoveDevice(address);
        ShowConnectionStatus(9);
    } else if (record->ipc_cStatus == PAGE_STATE_DISCONNECT) {
        ShowConnectionStatus(PAGE_STATE_DISCONNECT);
    } else {
        ShowConnectionStatus(record->ipc_cStatus);
        Label(int(device_page::IDC_NAME))->SetText(platform::readAnsiField(record->ipc_szName, sizeof record->ipc_szName));
    }
}

int CSorvik1200Dialog::RemoveDevice(const QString &address)
{
    CGroupDeviceData *devices = slot();
    if (!devices)
        return 0;
    for (qsizetype i = 0; i < devices->m_arrDevices.size(); ++i) {
        // The slot is matched by exact string and the combo through IsSameIP; the return is 1 only
        // when a device was removed.
        if (devices->m_arrDevices[i].m_strIP == address) {
            devices->m_arrDevices.removeAt(i);
            RemoveComboEntry(address);
            ResetValueLabels(TRUE);
            setShownDevice(CIPC_DEVICE());
            return 1;
        }
    }
    return 0;
}

void CSorvik1200Dialog::RemoveComboEntry(const QString &address)
{
    if (!m_pDeviceCombo)
        return;
    for (int i = 0; i < m_pDeviceCombo->GetCount(); ++i) {
        // Only the first matching entry goes. The selection is cleared and the unit list emptied
        // with it.
        if (IsSameIP(m_pDeviceCombo->GetLBText(i), address)) {
            m_pDeviceCombo->DeleteString(UINT(i));
            m_pDeviceCombo->SetCurSel(-1);
            if (m_pUnitCombo)
                m_pUnitCombo->ResetContent();
            return;
        }
    }
}

void CSorvik1200Dialog::OnDelete()
{
    // The address comes from the combo's text. Even when the slot does not list it and
    // RemoveDevice returns 0, the shown device is still cleared and the document saved.
    const QString address = m_pDeviceCombo ? m_pDeviceCombo->GetWindowText() : QString();
    Label(int(device_page::IDC_NAME))->SetText(QString());
    if (CGroupDeviceData *devices = slot())
        devices->m_strName.clear();
    ShowConnectionStatus(PAGE_STATE_NONE);
    RemoveDevice(address);
    setShownDevice(CIPC_DEVICE());
    m_context.SaveDocument();
}

void CSorvik1200Dialog::OnParameter()
{
    CDlgSorvik1200Para dialog(m_context, this);
    dialog.SetNotifyWindow(GetSafeHwnd());
    dialog.DoModal();
}

void CSorvik1200Dialog::DeleteAll()
{
    // Only the page is emptied; the document's device lists are not touched here.
    ResetValueLabels(TRUE);
    if (m_pDeviceCombo)
        m_pDeviceCombo->ResetContent();
    if (m_pUnitCombo)
        m_pUnitCombo->ResetContent();
    // Nothing the combos no longer offer is polled.
    setShownDevice(CIPC_DEVICE());
}

void CSorvik1200Dialog::StartTimers()
{
    SetTimer(pollId(), SORVIK1200_POLL_MS);
    // A nonzero m_nPollPeriod and m_bInfoTimer record which timers are set, so StopTimers kills
    // only those.
    m_nPollPeriod = SORVIK1200_POLL_MS;
    SetTimer(infoId(), SORVIK1200_INFO_MS);
    m_bInfoTimer = true;
}

void CSorvik1200Dialog::StopTimers()
{
    StopPollTimer();
    if (m_bInfoTimer)
        KillTimer(infoId());
    m_bInfoTimer = false;
}

void CSorvik1200Dialog::StartPollTimer()
{
    // The device is back: the usual period, not a faster one.
    SetTimer(pollId(), SORVIK1200_POLL_MS);
    m_nPollPeriod = SORVIK1200_POLL_MS;
}

void CSorvik1200Dialog::StopPollTimer()
{
    // The poll timer is killed only if it was set.
    if (m_nPollPeriod)
        KillTimer(pollId());
    m_nPollPeriod = 0;
    // Requests still waiting from the current poll are dropped too.
    m_pace.Stop();
}

void CSorvik1200Dialog::OnTimer(UINT_PTR id)
{
    if (id == pollId()) {
        PollDevice();
    } else if (id == infoId() && !m_device.m_strIP.isEmpty()) {
        // The record starts with its own length, as the pipe's command records must.
        PipeAddressRecord record {};
        record.ipc_dwLen = sizeof record;
        platform::writeAnsiField(record.ipc_szIP, sizeof record.ipc_szIP, m_device.m_strIP);
        if (m_context.writeCommand)
            m_context.writeCommand("GET_DEVICE_INFO", &record);
    }
}

void CSorvik1200Dialog::openSocket()
{
    const CIPC_DEVICE &d = m_device;
    m_socket.Open(int(d.m_strIP.indexOf(u':')), d.m_strIP, d.m_strReadCommunity, GetSafeHwnd(), d.m_strV3User,
                  d.m_strV3AuthPass, d.m_strV3PrivPass, d.m_nV3Setting1, d.m_nV3Setting2, d.m_nV3Setting3,
                  d.m_nV3Setting4, d.m_nV3Setting5);
}

void CSorvik1200Dialog::PollDevice()
{
    // A negative unit means no unit is chosen yet. The plan depends on the unit, the SNMP version
    // and the inlet groups learned so far, and the socket is reopened on every poll.
    if (m_readings.selectedUnit < 0 || m_device.m_strIP.isEmpty())
        return;
    openSocket();
    send(PollPlan(m_readings.selectedUnit, m_device.m_nSnmpVersionIpc, m_readings.inletGroups));
}

void CSorvik1200Dialog::DiscoverUnits()
{
    if (m_device.m_strIP.isEmpty())
        return;
    openSocket();
    // Discovery goes ahead of what a poll still has to send.
    QList<Request> plan = DiscoveryPlan(m_device.m_nSnmpVersionIpc);
    if (m_pendingFor == m_device.m_strIP)
        plan.append(m_pace.Remaining());
    send(plan);
}

void CSorvik1200Dialog::send(QList<Request> plan)
{
    // Recorded for the pacer's check, so the plan is dropped as soon as another device is shown.
    m_pendingFor = m_device.m_strIP;
    m_pace.Start(std::move(plan));
}

void CSorvik1200Dialog::sendRequest(const Request &r)
{
    // Precondition: every plan indexes only into Table(); the index is not checked here.
    const OidEntry &entry = Table()[size_t(r.entry)];
    // arcs 2 appends two index arcs to the entry's OID and arcs 1 appends one; otherwise the
    // request goes through SendSnmpGetText with the entry alone.
    if (r.arcs == 2)
        m_socket.SendSnmpGetIndexed2(entry.bytes.data(), entry.length, r.arc1, r.arc2, r.version);
    else if (r.arcs == 1)
        m_socket.SendSnmpGet(entry.bytes.data(), entry.length, r.arc1, r.version);
    else
        m_socket.SendSnmpGetText(entry.bytes.data(), entry.length, r.version);
}

void CSorvik1200Dialog::setShownDevice(const CIPC_DEVICE &device)
{
    // The pacer stops only when the address changes, so setting the same device again keeps its
    // poll going.
    if (device.m_strIP != m_device.m_strIP)
        m_pace.Stop();
    m_device = device;
}

void CSorvik1200Dialog::OnReply(const CInfoSnmp &info)
{
    // A late answer of the device shown before is not this device's value.
    if (m_device.m_strIP.isEmpty() || !IsSameIP(info.address, m_device.m_strIP)) {
        qCDebug(platform::lcMonitor) << "reply from" << info.address << "is not for the shown device";
        return;
    }
    if (info.tag == SNMP_TAG_NULL)
        return;
    // An INTEGER must have 1 to 4 value bytes to fit int32; text must have at most 31 bytes. A
    // 5-byte INTEGER, for example, is traced and dropped.
    const bool integer = info.tag == SNMP_TAG_INTEGER && info.value.size() >= 1 && info.value.size() <= 4;
    const bool text = info.tag == SNMP_TAG_OCTET_STRING && info.value.size() <= PAGE_REPLY_TEXT_LIMIT;
    if (info.oid.size() > PAGE_REPLY_MAX_OID || (!integer && !text)) {
        qCDebug(platform::lcMonitor) << "reply from" << info.address << "dropped: tag" << info.tag << "of"
                                     << info.value.size() << "bytes, OID of" << info.oid.size() << "bytes";
        return;
    }
    const QByteArrayView oid(info.oid);
    if (integer) {
        // The callback lets the rules read a label's current text. A missing label reads as empty.
        const IntegerResult result = ShowReplyValue(oid, int32_t(info.Number().value_or(0)), m_readings,
                                                    m_context.Doc().m_setSorvik1200, [this](int control) {
                                                        CLabel *label = Label(control);
                                                        return label ? label->GetWindowText() : QString();
                                                    });
        for (const SorvikValue &value : result.values) {
            if (CLabel *label = Label(value.control))
                label->SetText(value.text).SetTextColor(value.colour);
        }
        // A slave reported by a reply joins the unit combo without being selected.
        if (!result.unitFound.isEmpty())
            AddUnitEntry(result.unitFound, FALSE);
        return;
    }
    const TextTarget target = ApplyStringValue(oid, m_readings);
    // A control of 0 means no label takes this text; the outlet columns are laid out again all the
    // same.
    if (target.control) {
        QByteArray bytes = info.Text(PAGE_REPLY_TEXT_LIMIT);
        const qsizetype nul = bytes.indexOf('\0');
        if (nul >= 0)
            bytes.truncate(nul);
        Label(target.control)->SetText(QString::fromLatin1(bytes));
    }
    LayoutOutletColumns(target.outlet);
}

void CSorvik1200Dialog::LayoutOutletColumns(int index)
{
    QWidget *page = GetWidget();
    if (!page)
        return;
    // Current rectangles and texts are gathered, new ones are computed from the page font's text
    // widths, the minimum width and the gap, and only rectangles that changed are written back.
    Sorvik1200Columns c;
    for (int k = 0; k < OUTLETS; ++k) {
        const size_t i = size_t(k);
        c.name[i] = rectOf(Label(OutletControl(k, NAME)));
        c.location[i] = rectOf(Label(OutletControl(k, LOCATION)));
        c.nameText[i] = Label(OutletControl(k, NAME))->GetWindowText();
        c.locationText[i] = Label(OutletControl(k, LOCATION))->GetWindowText();
        for (size_t r = 0; r < Sorvik1200Columns::kValueRows; ++r)
            c.values[i][r] = rectOf(Label(OutletControl(k, kValueRows[r])));
    }
    c.headers = {rectOf(Label(int(IDC_OUTLET_A_F_HEADER))), rectOf(Label(int(IDC_OUTLET_G_L_HEADER)))};
    c.voltages = {rectOf(Label(int(IDC_VOLTAGE_A_F))), rectOf(Label(int(IDC_VOLTAGE_G_L)))};
    const QFontMetrics metrics(page->font());
    ::LayoutOutletColumns(c, index, [&](const QString &t) { return metrics.horizontalAdvance(t); }, m_nMinWidth,
                          m_nGap);
    for (int k = 0; k < OUTLETS; ++k) {
        const size_t i = size_t(k);
        place(Label(OutletControl(k, NAME)), c.name[i]);
        place(Label(OutletControl(k, LOCATION)), c.location[i]);
        for (size_t r = 0; r < Sorvik1200Columns::kValueRows; ++r)
            place(Label(OutletControl(k, kValueRows[r])), c.values[i][r]);
    }
    place(Label(int(IDC_OUTLET_A_F_HEADER)), c.headers[0]);
    place(Label(int(IDC_OUTLET_G_L_HEADER)), c.headers[1]);
    place(Label(int(IDC_VOLTAGE_A_F)), c.voltages[0]);
    place(Label(int(IDC_VOLTAGE_G_L)), c.voltages[1]);
}

void CSorvik1200Dialog::OnBnClickedWebpage()
{
    const QString &ip = m_device.m_strIP;
    if (ip.isEmpty())
        return;
    const QString host = ip.contains(u':') ? u'[' + ip + u']' : ip;
    OpenDeviceWebPage((QStringLiteral("http://") + host).left(kUrlLimit));
}

void CSorvik1200Dialog::makeBars()
{
    // Both bars start hidden with the full range. Each action is re-sent as the page's own scroll
    // message, and the slider then snaps to the position that handling left. m_writingBars stops
    // writeBars' own updates from echoing back as actions.
    m_hBar = new QScrollBar(Qt::Horizontal, GetWidget());
    m_vBar = new QScrollBar(Qt::Vertical, GetWidget());
    for (QScrollBar *bar : {m_hBar, m_vBar}) {
        bar->setRange(0, SCROLL_RANGE);
        bar->hide();
        const UINT message = bar == m_hBar ? kHScroll : kVScroll;
        const ScrollAxis &axis = bar == m_hBar ? m_h : m_v;
        QObject::connect(bar, &QAbstractSlider::actionTriggered, bar, [this, bar, message, &axis](int action) {
            if (m_writingBars)
                return;
            // Only a drag (SliderMove) carries a new position; other actions pass the current one.
            const int pos = action == QAbstractSlider::SliderMove ? bar->sliderPosition() : axis.bar.pos;
            SendMessage(message, MAKEWPARAM(WORD(ScrollCodeOfAction(action)), WORD(pos)), 0);
            bar->setSliderPosition(std::min(axis.bar.pos, bar->maximum()));
        });
    }
}

void CSorvik1200Dialog::writeBars()
{
    if (!m_hBar || !m_vBar)
        return;
    m_writingBars = true;
    const QSize size = GetWidget()->size();
    const int thickH = m_hBar->sizeHint().height();
    const int thickV = m_vBar->sizeHint().width();
    const bool showH = m_h.bar.Visible();
    const bool showV = m_v.bar.Visible();
    for (auto [bar, info] : {std::pair {m_hBar, m_h.bar}, std::pair {m_vBar, m_v.bar}}) {
        // Range shrinks by page − 1, so with a page of 40 the highest position is SCROLL_RANGE −
        // 39.
        bar->setRange(0, std::max(0, SCROLL_RANGE - std::max(info.page - 1, 0)));
        bar->setPageStep(std::max(info.page, 1));
        bar->setValue(std::min(info.pos, bar->maximum()));
    }
    // The bars run along the bottom and right edges. Each is shortened by the other's thickness
    // while the other is visible, so they never overlap in the corner; raise keeps them above the
    // labels.
    m_hBar->setGeometry(0, size.height() - thickH, size.width() - (showV ? thickV : 0), thickH);
    m_vBar->setGeometry(size.width() - thickV, 0, thickV, size.height() - (showH ? thickH : 0));
    m_hBar->setVisible(showH);
    m_vBar->setVisible(showV);
    m_hBar->raise();
    m_vBar->raise();
    m_writingBars = false;
}

void CSorvik1200Dialog::scrollContent(int dx, int dy)
{
    if ((dx == 0 && dy == 0) || !GetWidget())
        return;
    for (QObject *child : GetWidget()->children()) {
        auto *widget = qobject_cast<QWidget *>(child);
        // Every direct child widget moves except the two bars and top-level windows.
        if (widget && widget != m_hBar && widget != m_vBar && !widget->isWindow())
            widget->move(widget->pos() + QPoint(dx, dy));
    }
}

void CSorvik1200Dialog::OnSize(UINT, int cx, int cy)
{
    // The content ends 10 pixels after outlet F's name, where it was laid
    // out (not where it is scrolled to).
    if (CLabel *f = Label(int(IDC_OUTLET_F_NAME)); f && f->GetWidget())
        m_nContentRight = RightEdge(f->GetWidget()->geometry()) + m_h.offset + 10;
    // Resize returns how far the content must move to fit the new client size; the bottom stays at
    // the initial client height.
    scrollContent(m_h.Resize(m_nContentRight, cx), 0);
    scrollContent(0, m_v.Resize(m_nContentBottom, cy));
    writeBars();
}

void CSorvik1200Dialog::OnHScroll(UINT code, UINT pos)
{
    // An empty result means nothing moved, so no widget or bar is touched.
    if (const std::optional<int> moved = m_h.Scroll(int(code), int(pos), false)) {
        scrollContent(*moved, 0);
        writeBars();
    }
}

void CSorvik1200Dialog::OnVScroll(UINT code, UINT pos)
{
    if (const std::optional<int> moved = m_v.Scroll(int(code), int(pos), true)) {
        scrollContent(0, *moved);
        writeBars();
    }
}

LRESULT CSorvik1200Dialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_SNMP_REPLY:
        // wParam holds the address of a CInfoSnmp; a zero wParam is ignored. The message still
        // goes on to the base afterwards.
        if (wParam)
            OnReply(*reinterpret_cast<const CInfoSnmp *>(wParam));
        break;
    case WM_TIMER:
        // No shown device: the poll tick does nothing more.
        if (UINT_PTR(wParam) == pollId() && m_device.m_strIP.isEmpty())
            return 0;
        OnTimer(UINT_PTR(wParam));
        break;
    case WM_SHOWWINDOW: {
        // The base handles the message first; a nonzero wParam means shown (timers start), zero
        // means hidden (timers stop).
        const LRESULT result = framework::CDialog::WindowProc(message, wParam, lParam);
        if (wParam)
            StartTimers();
        else
            StopTimers();
        return result;
    }
    case WM_SIZE: {
        const LRESULT result = framework::CDialog::WindowProc(message, wParam, lParam);
        // OnSize runs only once OnInitDialog has made the bars, since a size message may arrive
        // before that.
        if (GetWidget() && m_hBar)
            OnSize(UINT(wParam), LOWORD(lParam), HIWORD(lParam));
        return result;
    }
    case kHScroll: OnHScroll(LOWORD(wParam), HIWORD(wParam)); break;
    case kVScroll: OnVScroll(LOWORD(wParam), HIWORD(wParam)); break;
    default: break;
    }
    return framework::CDialog::WindowProc(message, wParam, lParam);
}

Sorvik1200KindPage::Sorvik1200KindPage(MonitorContext &context, framework::CWnd &parent) : m_page(context)
{
    // The page is created under `parent` and hidden at once; m_created keeps whether Create
    // succeeded.
    m_created = m_page.Create(&parent);
    if (m_created)
        m_page.ShowWindow(framework::SW_HIDE);
}
