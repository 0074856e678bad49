/*
 * Shows one device's SNMP values on a page whose device list and selected address live in the
 * configuration document's slot for this page. LoadGroup and the combo choose the shown device;
 * the poll timer, or a new selection, calls PollDevice, which opens the socket and hands the
 * rules' plan to m_pace, and m_pace calls sendStep once per step to send one GET from the rules'
 * table. Answers arrive as WM_SNMP_REPLY, pass OnReply's address check and the kind's reply rules,
 * and the rules turn them into label texts that ShowValues writes. Console records set the status
 * through HandleDeviceRecord and SetState.
 */
#include "monitor/pages/DevicePage.h"

#include "monitor/core/AddressCompare.h"
#include "monitor/core/OpenWebPage.h"
#include "monitor/pages/DeviceSlots.h"
#include "monitor/pages/PageStatus.h"
#include "platform/core/AnsiCodePage.h"
#include "platform/core/Trace.h"
#include "platform/framework/ComboBox.h"
#include "platform/framework/ControlNotify.h"


using namespace device_page;

namespace {

constexpr COLORREF kValueBack = RGB(240, 240, 240);
constexpr COLORREF kCaptionBack = RGB(200, 200, 200);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr int kUrlLimit = 127;

} // namespace

CDevicePage::CDevicePage(DevicePageKind kind, std::unique_ptr<PageValueRules> rules, MonitorContext &context,
                         framework::CWnd *parent)
    : framework::CDialog(kind.templateId, parent), m_kind(std::move(kind)), m_rules(std::move(rules)),
      m_context(context), m_pace([this](const PollStep &step) { sendStep(step); })
{
    // Labels are made here, before the window exists; DoDataExchange binds them to the template's
    // controls, and ResetDisplay finds them by id.
    for (int id : m_kind.captionLabels)
        m_labels[id] = std::make_unique<CLabel>();
    for (int id : m_kind.valueLabels)
        m_labels[id] = std::make_unique<CLabel>();
    MapControl(UINT(m_kind.comboId), framework::CBN_SELCHANGE, [this] { OnCbnSelchangeDevice(); });
    MapCommand(IDC_DELETE, [this] { OnBnClickedDelete(); });
    // The Webpage command is mapped only for kinds that have the button.
    if (m_kind.webpageButton)
        MapCommand(m_kind.webpageButton, [this] { OnBnClickedWebpage(); });
}

CDevicePage::~CDevicePage()
{
    StopPollTimer();
}

BOOL CDevicePage::Create(framework::CWnd *parent)
{
    return framework::CDialog::Create(m_kind.templateId, parent);
}

BOOL CDevicePage::OnInitDialog()
{
    framework::CDialog::OnInitDialog();
    ResetDisplay();
    // Null when the template has no such control or it is not a CComboBox, so the combo is checked
    // before use.
    m_pCombo = qobject_cast<CComboBox *>(framework::findControl(GetWidget(), m_kind.comboId));
    return TRUE;
}

void CDevicePage::DoDataExchange(framework::CDataExchange *dx)
{
    framework::CDialog::DoDataExchange(dx);
    const auto bind = [this](CLabel &label, int id) {
        // Each label is bound only once, so a second exchange does not subclass it again.
        if (!label.GetWidget())
            label.SubclassDlgItem(UINT(id), this);
    };
    bind(m_name, IDC_NAME);
    bind(m_status, m_kind.statusId);
    for (auto &[id, label] : m_labels)
        bind(*label, id);
}

BOOL CDevicePage::PreTranslateMessage(MSG *msg)
{
    if (msg->message >= 0x0100 && msg->message <= 0x0109 && msg->wParam == VK_RETURN)
        return TRUE;
    return framework::CDialog::PreTranslateMessage(msg);
}

CLabel *CDevicePage::Label(int id)
{
    // The name and status labels come first; an id outside the kind's lists gives null.
    if (id == int(IDC_NAME))
        return &m_name;
    if (id == m_kind.statusId)
        return &m_status;
    const auto it = m_labels.find(id);
    return it == m_labels.end() ? nullptr : it->second.get();
}

int CDevicePage::SetSlotIndex(int k)
{
    if (m_nSlot != -1)
        return 0;
    m_nSlot = k;
    return 1;
}

void CDevicePage::ResetDisplay()
{
    m_status.SetBorder(TRUE).SetBkColor(kValueBack).SetText(QStringLiteral("None"));
    for (int id : m_kind.captionLabels)
        m_labels[id]->SetBorder(TRUE).SetBkColor(kCaptionBack);
    for (int id : m_kind.valueLabels)
        m_labels[id]->SetBorder(TRUE).SetBkColor(kValueBack).SetText(QStringLiteral("N/A")).SetTextColor(kBlack);
}

void CDevicePage::SetState(uint8_t code)
{
    // The timer starts only while the page can be seen: a hidden kind's
    // pages poll nothing until their container is shown.
    const bool visible = GetWidget() && GetWidget()->isVisible();
    // Variant A stops and resets on every Disconnect and starts the timer when leaving None or
    // Disconnect; variant B acts only on a change into Disconnect and starts only when leaving it.
    // Example under A: None followed by 0 starts the timer if the page is visible.
    if (code == PAGE_STATE_DISCONNECT) {
        if (!m_kind.disconnectOnlyOnChange || m_nState != PAGE_STATE_DISCONNECT) {
            StopPollTimer();
            ResetDisplay();
        }
    } else if (m_nState == PAGE_STATE_DISCONNECT || (!m_kind.disconnectOnlyOnChange && m_nState == PAGE_STATE_NONE)) {
        if (visible)
            StartPollTimer();
    }
    m_nState = code;
    // A code without a look keeps the last status text.
    if (const auto look = StatusLookOf(code))
        m_status.SetText(QString::fromLatin1(look->text)).SetTextColor(look->colour);
}

CGroupDeviceData *CDevicePage::CurrentSlot() const
{
    return CurrentGroupSlot(m_context.Doc(), m_kind.kind, m_nSlot);
}

BOOL CDevicePage::LookUp(const QString &ip, CIPC_DEVICE &out) const
{
    return LookUpSlotDevice(m_context.Doc(), m_kind.kind, ip, m_nSlot, out);
}

int CDevicePage::AddDevice(PipeDeviceRecord record)
{
    CGroupDeviceData *slot = CurrentSlot();
    const CIPC_DEVICE device = DeviceFromRecord(record);
    // A page without a slot, or a record without an address, adds nothing.
    if (!slot || device.m_strIP.isEmpty())
        return 0;
    // One entry per address: a second one would never be shown.
    for (const CIPC_DEVICE &listed : slot->m_arrDevices) {
        if (IsSameIP(listed.m_strIP, device.m_strIP))
            return 0;
    }
    slot->m_arrDevices.append(device);
    if (m_pCombo)
        m_pCombo->AddString(device.m_strIP);
    return 1;
}

void CDevicePage::LoadGroup(int n)
{
    // Starts from an empty page, with default labels, no name, state None and an empty combo,
    // before reading group n.
    ResetDisplay();
    SetNameText(QString());
    SetState(PAGE_STATE_NONE);
    if (m_pCombo)
        m_pCombo->ResetContent();
    CGroupDeviceData *slot = GroupSlot(m_context.Doc(), m_kind.kind, n, m_nSlot);
    if (!slot || slot->m_arrDevices.isEmpty()) {
        if (m_pCombo)
            m_pCombo->SetCurSel(-1);
        SetShownDevice(CIPC_DEVICE());
        return;
    }
    for (const CIPC_DEVICE &device : slot->m_arrDevices) {
        // An address already in the combo is not added again.
        if (m_pCombo && m_pCombo->FindStringExact(-1, device.m_strIP) < 0)
            m_pCombo->AddString(device.m_strIP);
    }
    // The selected address names one entry exactly; no other device is
    // shown in its place.
    const int index = m_pCombo && !slot->m_strName.isEmpty() ? m_pCombo->FindStringExact(-1, slot->m_strName) : -1;
    if (index < 0) {
        SetShownDevice(CIPC_DEVICE());
        return;
    }
    m_pCombo->SetCurSel(index);
    // The kind's current group becomes n only when the slot's selected address is in the combo.
    m_context.Doc().m_nCurGroup[m_kind.kind] = n;
    CIPC_DEVICE found;
    // A failed lookup still ends in state 0, with an empty device and name shown.
    if (!LookUp(slot->m_strName, found))
        found = CIPC_DEVICE();
    SetNameText(found.m_strName);
    SetShownDevice(found);
    SetState(0);
}

int CDevicePage::GetDevice(CIPC_DEVICE *out) const
{
    // 0 before a slot index is set, for a null out, or when no address is selected.
    if (m_nSlot < 0 || !out)
        return 0;
    const CGroupDeviceData *slot = CurrentSlot();
    if (!slot || slot->m_strName.isEmpty())
        return 0;
    return LookUp(slot->m_strName, *out) ? 1 : 0;
}

void CDevicePage::HandleDeviceRecord(const PipeDeviceRecord *record)
{
    if (!record || !m_pCombo)
        return;
    // The combo text stands for the shown device; empty combo text, or a record for any other
    // address, is ignored.
    const QString shown = m_pCombo->GetWindowText();
    if (shown.isEmpty())
        return;
    const QString address = platform::readAnsiField(record->ipc_szIP, sizeof record->ipc_szIP);
    if (!IsSameIP(address, shown))
        return;
    if (record->ipc_cStatus == PAGE_STATE_DISCONNECT) {
        SetState(PAGE_STATE_DISCONNECT);
    } else if (record->ipc_cStatus == 9) {
        // The console no longer knows the device.
        RemoveDevice(address);
        SetNameText(QString());
    } else {
        SetState(record->ipc_cStatus);
        SetNameText(platform::readAnsiField(record->ipc_szName, sizeof record->ipc_szName));
    }
}

int CDevicePage::RemoveDevice(const QString &address)
{
    CGroupDeviceData *slot = CurrentSlot();
    if (!slot)
        return 0;
    for (qsizetype i = 0; i < slot->m_arrDevices.size(); ++i) {
        // The slot entry is matched as exact text, and its combo entry is then removed by
        // IsSameIP; the display and shown device are cleared.
        if (slot->m_arrDevices[i].m_strIP == address) {
            slot->m_arrDevices.removeAt(i);
            RemoveComboEntry(address);
            ResetDisplay();
            SetShownDevice(CIPC_DEVICE());
            return 1;
        }
    }
    return 0;
}

void CDevicePage::RemoveComboEntry(const QString &address)
{
    if (!m_pCombo)
        return;
    for (int i = 0; i < m_pCombo->GetCount(); ++i) {
        if (IsSameIP(m_pCombo->GetLBText(i), address)) {
            m_pCombo->DeleteString(UINT(i));
            m_pCombo->SetCurSel(-1);
            return;
        }
    }
}

void CDevicePage::OnBnClickedDelete()
{
    // The address is read before anything is cleared so RemoveDevice still gets it; the cleared
    // selection is then saved to the file.
    const QString address = m_pCombo ? m_pCombo->GetWindowText() : QString();
    SetNameText(QString());
    if (CGroupDeviceData *slot = CurrentSlot())
        slot->m_strName.clear();
    SetState(PAGE_STATE_NONE);
    RemoveDevice(address);
    SetShownDevice(CIPC_DEVICE());
    m_context.SaveDocument();
}

void CDevicePage::OnCbnSelchangeDevice()
{
    if (!m_pCombo)
        return;
    const QString address = m_pCombo->GetWindowText();
    CGroupDeviceData *slot = CurrentSlot();
    if (!slot)
        return;
    // The choice is stored in the slot even when the lookup below fails; in that case nothing is
    // shown, polled or saved.
    slot->m_strName = address;
    CIPC_DEVICE found;
    if (!LookUp(address, found))
        return;
    SetShownDevice(found);
    SetNameText(found.m_strName);
    ResetDisplay();
    SetState(0);
    // Polls at once instead of waiting up to 5000 ms for the timer, then saves the selection.
    PollDevice();
    m_context.SaveDocument();
}

void CDevicePage::StartPollTimer()
{
    // The timer id is the page's address, so each page's timer is its own.
    SetTimer(PollTimerId(), DEVICE_PAGE_POLL_MS);
    m_bTimer = true;
}

void CDevicePage::StopPollTimer()
{
    if (m_bTimer)
        KillTimer(PollTimerId());
    m_bTimer = false;
    // Stopping also drops GETs the pacer has not sent yet.
    m_pace.Stop();
}

void CDevicePage::PollDevice()
{
    if (m_device.m_strIP.isEmpty())
        return;
    const CIPC_DEVICE &d = m_device;
    // The first argument is the position of the first colon in the address, -1 when there is none;
    // the socket is opened on every poll.
    m_socket.Open(int(d.m_strIP.indexOf(u':')), d.m_strIP, d.m_strReadCommunity, GetSafeHwnd(), d.m_strV3User,
                  d.m_strV3AuthPass, d.m_strV3PrivPass, d.m_nV3Setting1, d.m_nV3Setting2, d.m_nV3Setting3,
                  d.m_nV3Setting4, d.m_nV3Setting5);
    // Only version values 1 and 2 start a plan; other values open the socket and send nothing.
    if (d.m_nSnmpVersionIpc != 1 && d.m_nSnmpVersionIpc != 2)
        return;
    // A poll still pacing its GETs gives way to this one.
    m_pace.Start(m_rules->PollPlan(d));
}

void CDevicePage::sendStep(const PollStep &step)
{
    const OidTable table = m_rules->Table();
    // A step whose entry lies outside the rules' table sends nothing.
    if (step.entry >= 0 && size_t(step.entry) < table.size())
        m_socket.SendSnmpGetText(table[size_t(step.entry)].bytes.data(), table[size_t(step.entry)].length,
                                 m_device.m_nSnmpVersionIpc);
}

LRESULT CDevicePage::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // wParam carries the reply's address, and a zero wParam is ignored; every message still
    // reaches the base dialog.
    if (message == WM_SNMP_REPLY && wParam)
        OnReply(*reinterpret_cast<const CInfoSnmp *>(wParam));
    else if (message == WM_TIMER)
        OnTimer(UINT_PTR(wParam));
    return framework::CDialog::WindowProc(message, wParam, lParam);
}

void CDevicePage::OnTimer(UINT_PTR id)
{
    if (id == PollTimerId())
        PollDevice();
}

void CDevicePage::OnReply(const CInfoSnmp &info)
{
    // A late answer of the device shown before is not this device's value.
    if (m_device.m_strIP.isEmpty() || !IsSameIP(info.address, m_device.m_strIP)) {
        qCDebug(platform::lcMonitor) << "reply from" << info.address << "is not for the shown device";
        return;
    }
    // A reply the kind's rules cannot decode changes nothing.
    const std::optional<PageReply> reply = DecodePageReply(info, m_kind.replyRules);
    if (!reply)
        return;
    if (reply->kind == PageReply::Kind::Integer)
        ApplyIntegerValue(QByteArrayView(info.oid), reply->number);
    else
        ApplyStringValue(QByteArrayView(info.oid), reply->text);
}

void CDevicePage::ApplyIntegerValue(QByteArrayView oid, int64_t value)
{
    ShowValues(m_rules->ApplyInteger(oid, value));
}

void CDevicePage::ApplyStringValue(QByteArrayView oid, const QByteArray &text)
{
    ShowValues(m_rules->ApplyText(oid, text));
}

void CDevicePage::ShowValues(const QList<LabelValue> &values)
{
    for (const LabelValue &value : values) {
        // m_strText keeps the last text written; a control id without a label is skipped.
        m_strText = value.text;
        if (CLabel *label = Label(value.control))
            label->SetTextColor(kBlack).SetText(m_strText);
    }
}

void CDevicePage::OnBnClickedWebpage()
{
    const QString &ip = m_device.m_strIP;
    if (ip.isEmpty())
        return;
    const QString host = ip.contains(u':') ? u'[' + ip + u']' : ip;
    OpenDeviceWebPage((QStringLiteral("http://") + host).left(kUrlLimit));
}

void CDevicePage::Clear()
{
    ResetDisplay();
    // Only the display and combo are emptied; the document's slot keeps its devices.
    if (m_pCombo)
        m_pCombo->ResetContent();
}

void CDevicePage::SetShownDevice(const CIPC_DEVICE &device)
{
    // Compared by address only, so the same address with other settings keeps the rules' memory
    // and the waiting GETs.
    if (device.m_strIP != m_device.m_strIP) {
        m_rules->ForgetDevice();
        m_pace.Stop();
    }
    m_device = device;
}

void CDevicePage::SetNameText(const QString &text)
{
    m_name.SetText(text);
}
