/*
 * Shows one Tervalon Pro box. The page asks nothing itself, so its rules are NoPageValues; an
 * embedded CTervalonProEMDDlg, put where the placeholder control was, polls and shows the
 * readings, and timer, poll and reset calls are forwarded to it. The device combo picks the
 * address kept in the current group slot, and the unit combo picks a unit 0 to 2 kept in the
 * slot's m_nId. Each choice is passed to the sensor page and saved with the document. Console
 * records for the shown address set the status and name, or remove the device.
 */
#include "monitor/pages/TervalonProDevice.h"

#include "monitor/core/AddressCompare.h"
#include "monitor/core/LangString2.h"
#include "monitor/pages/DeviceSlots.h"
#include "monitor/pages/PageStatus.h"
#include "platform/core/AnsiCodePage.h"
#include "platform/framework/ComboBox.h"
#include "platform/framework/ControlNotify.h"

#include <algorithm>

using namespace tervalon_pro_device;

namespace {

constexpr COLORREF kLabelBack = RGB(240, 240, 240);

// The page asks nothing itself: its values are its sensor page's.
class NoPageValues final : public PageValueRules
{
public:
    OidTable Table() const override { return {}; }
    QList<LabelValue> ApplyInteger(QByteArrayView, int64_t) override { return {}; }
    QList<LabelValue> ApplyText(QByteArrayView, const QByteArray &) override { return {}; }
};

} // namespace

CTervalonProDeviceDialog::CTervalonProDeviceDialog(MonitorContext &context, framework::CWnd *parent)
    : CDevicePage(PageKind(), std::make_unique<NoPageValues>(), context, parent)
{
    // A selection change in the unit combo goes to OnCbnSelchange1096.
    MapControl(IDC_UNIT_COMBO, framework::CBN_SELCHANGE, [this] { OnCbnSelchange1096(); });
}

CTervalonProDeviceDialog::~CTervalonProDeviceDialog()
{
    // m_sensor is null if OnInitDialog never ran; otherwise its polling is stopped before it is
    // destroyed with the page.
    if (m_sensor)
        m_sensor->StopPollTimer();
}

DevicePageKind CTervalonProDeviceDialog::PageKind()
{
    DevicePageKind kind;
    kind.templateId = IDD_TERVALON_PRO_DEVICE;
    kind.kind = KIND_TERVALON_PRO;
    kind.disconnectOnlyOnChange = true;
    kind.webpageButton = IDC_WEBPAGE;
    kind.comboId = int(IDC_DEVICE_COMBO);
    kind.statusId = int(IDC_STATUS);
    return kind;
}

void CTervalonProDeviceDialog::DoDataExchange(framework::CDataExchange *dx)
{
    CDevicePage::DoDataExchange(dx);
    if (!m_caption.GetWidget())
        m_caption.SubclassDlgItem(IDC_STATUS_CAPTION, this);
}

BOOL CTervalonProDeviceDialog::OnInitDialog()
{
    CDevicePage::OnInitDialog();
    m_pUnitCombo = qobject_cast<CComboBox *>(framework::findControl(GetWidget(), int(IDC_UNIT_COMBO)));
    if (m_pUnitCombo) {
        // Three entries, so a selection index is a unit 0 to 2, the range that LoadGroup and
        // OnCbnSelchange1096 accept.
        for (UINT text : {IDS_TPRO_UNIT1, IDS_TPRO_UNIT2, IDS_TPRO_UNIT3})
            m_pUnitCombo->AddString(LoadLangString2(text));
        m_pUnitCombo->SetCurSel(0);
    }
    SetDlgItemText(int(IDC_DELETE), LoadLangString2(IDS_TPRO_DELETE));
    SetDlgItemText(int(IDC_WEBPAGE), LoadLangString2(IDS_TPRO_WEBPAGE));
    m_caption.SetText(LoadLangString2(IDS_TPRO_STATUS_CAPTION));

    // The sensor page takes the placeholder's place.
    QRect place;
    if (QWidget *placeholder = framework::findControl(GetWidget(), int(IDC_SENSOR_PLACE))) {
        // Without the placeholder, place stays an empty QRect.
        place = placeholder->geometry();
        delete placeholder;
    }
    // Bound to the document's EMD settings by address.
    m_sensor = std::make_unique<CTervalonProEMDDlg>(&Context().Doc().m_setEmd);
    if (m_sensor->Create(IDD_TERVALON_PRO_EMD, this)) {
        m_sensor->MoveWindow(place);
        m_sensor->ShowWindow(framework::SW_SHOW);
    }
    Label(int(IDC_STATUS))->SetBorder(TRUE).SetBkColor(kLabelBack).SetText(QStringLiteral("None"));
    Label(int(IDC_NAME))->SetBorder(TRUE).SetBkColor(kLabelBack);
    return TRUE;
}

// Only the sensor page's readings are reset; the status and name are set separately, through
// SetState and SetNameText.
void CTervalonProDeviceDialog::ResetDisplay()
{
    if (m_sensor)
        m_sensor->ResetDisplay();
}

void CTervalonProDeviceDialog::StartPollTimer()
{
    if (m_sensor)
        m_sensor->StartPollTimer();
}

void CTervalonProDeviceDialog::StopPollTimer()
{
    if (m_sensor)
        m_sensor->StopPollTimer();
}

void CTervalonProDeviceDialog::PollDevice()
{
    if (m_sensor)
        m_sensor->PollDevice();
}

void CTervalonProDeviceDialog::LoadGroup(int n)
{
    // Everything is cleared first, so any early return below leaves a blank page in
    // PAGE_STATE_NONE.
    ResetDisplay();
    SetNameText(QString());
    SetState(PAGE_STATE_NONE);
    CComboBox *combo = DeviceCombo();
    if (!combo || !m_sensor)
        return;
    combo->ResetContent();
    CGroupDeviceData *slot = GroupSlot(Context().Doc(), KIND_TERVALON_PRO, n, SlotIndex());
    // A missing or empty slot also clears the shown device and the sensor page's device.
    if (!slot || slot->m_arrDevices.isEmpty()) {
        combo->SetCurSel(-1);
        SetShownDevice(CIPC_DEVICE());
        m_sensor->SetDevice(CIPC_DEVICE());
        return;
    }
    // Each address is added once, compared exactly.
    for (const CIPC_DEVICE &device : slot->m_arrDevices) {
        if (combo->FindStringExact(-1, device.m_strIP) < 0)
            combo->AddString(device.m_strIP);
    }
    // The selected address names one entry exactly; no other device is
    // shown in its place.
    const int index = slot->m_strName.isEmpty() ? -1 : combo->FindStringExact(-1, slot->m_strName);
    // With no stored address, or one no longer in the list, the combo keeps no selection and the
    // current group is left unchanged.
    if (index < 0)
        return;
    combo->SetCurSel(index);
    Context().Doc().m_nCurGroup[KIND_TERVALON_PRO] = n;
    CIPC_DEVICE found;
    // An unknown address still becomes the shown device, as an empty record.
    if (!LookUp(slot->m_strName, found))
        found = CIPC_DEVICE();
    SetNameText(found.m_strName);
    SetShownDevice(found);
    m_sensor->SetDevice(found);
    // A slot never shown before waits for a choice.
    const int unit = slot->m_nId;
    // An out-of-range unit leaves the page in PAGE_STATE_NONE with nothing polled.
    if (unit < 0 || unit > 2)
        return;
    if (m_pUnitCombo)
        m_pUnitCombo->SetCurSel(unit);
    m_sensor->SetEmdUnit(unit);
    // A hidden kind asks its devices nothing; showing it starts the polling.
    if (GetWidget() && GetWidget()->isVisible())
        m_sensor->PollDevice();
    SetState(0);
}

void CTervalonProDeviceDialog::OnCbnSelchangeDevice()
{
    CComboBox *combo = DeviceCombo();
    CGroupDeviceData *slot = CurrentSlot();
    if (!combo || !slot || !m_sensor)
        return;
    const QString address = combo->GetWindowText();
    // The slot keeps the new address even when the lookup below fails; in that case the display
    // and the document are left as they were.
    slot->m_strName = address;
    CIPC_DEVICE found;
    if (!LookUp(address, found))
        return;
    SetNameText(found.m_strName);
    ResetDisplay();
    SetState(0);
    SetShownDevice(found);
    m_sensor->SetDevice(found);
    // No selection (-1) counts as unit 0, and that unit is stored in the slot.
    const int unit = m_pUnitCombo ? std::max(0, m_pUnitCombo->GetCurSel()) : 0;
    slot->m_nId = unit;
    m_sensor->SetEmdUnit(unit);
    m_sensor->PollDevice();
    Context().SaveDocument();
}

void CTervalonProDeviceDialog::OnCbnSelchange1096()
{
    if (!m_pUnitCombo || !m_sensor)
        return;
    const int unit = m_pUnitCombo->GetCurSel();
    if (unit < 0 || unit > 2)
        return;
    m_sensor->SetEmdUnit(unit);
    // The sensor page is reset before it is asked again, so no reading of the previous unit stays
    // on screen.
    m_sensor->ResetDisplay();
    m_sensor->PollDevice();
    // Without a current slot, the unit is applied but not saved.
    if (CGroupDeviceData *slot = CurrentSlot()) {
        slot->m_nId = unit;
        Context().SaveDocument();
    }
}

void CTervalonProDeviceDialog::OnBnClickedDelete()
{
    // The address is read before anything is cleared, so removeShownDevice gets the address that
    // was shown.
    const QString address = DeviceCombo() ? DeviceCombo()->GetWindowText() : QString();
    SetNameText(QString());
    if (CGroupDeviceData *slot = CurrentSlot())
        slot->m_strName.clear();
    SetState(PAGE_STATE_NONE);
    removeShownDevice(address);
    SetShownDevice(CIPC_DEVICE());
    if (m_sensor)
        m_sensor->ClearDevice();
    Context().SaveDocument();
}

void CTervalonProDeviceDialog::removeShownDevice(const QString &address)
{
    // Nothing is cleared when RemoveDevice reports false.
    if (!RemoveDevice(address))
        return;
    ShowNoDevice();
    if (m_sensor)
        m_sensor->ClearDevice();
}

void CTervalonProDeviceDialog::ShowNoDevice()
{
    SetState(PAGE_STATE_NONE);
    SetNameText(QString());
    ResetDisplay();
}

void CTervalonProDeviceDialog::HandleDeviceRecord(const PipeDeviceRecord *record)
{
    if (!record || !DeviceCombo())
        return;
    // Records are matched against the combo's text; with nothing shown, every record is ignored.
    const QString shown = DeviceCombo()->GetWindowText();
    if (shown.isEmpty())
        return;
    // The read is bounded by the field's size.
    const QString address = platform::readAnsiField(record->ipc_szIP, sizeof record->ipc_szIP);
    if (!IsSameIP(address, shown))
        return;
    if (record->ipc_cStatus == PAGE_STATE_DISCONNECT) {
        // The console lost the device; the sensor page goes on asking it.
        ResetDisplay();
    } else if (record->ipc_cStatus == 9) {
        // The console no longer knows the device.
        removeShownDevice(address);
        SetNameText(QString());
    } else {
        SetState(record->ipc_cStatus);
        SetNameText(platform::readAnsiField(record->ipc_szName, sizeof record->ipc_szName));
    }
}

void CTervalonProDeviceDialog::UpdateStatus(const PipeStatusRecord *record)
{
    if (!record || !DeviceCombo())
        return;
    const QString shown = DeviceCombo()->GetWindowText();
    if (shown.isEmpty())
        return;
    // Only the status changes here; the name is left alone.
    if (IsSameIP(platform::readAnsiField(record->ipc_szIP, sizeof record->ipc_szIP), shown))
        SetState(record->ipc_cStatus);
}

void CTervalonProDeviceDialog::Clear()
{
    // Taken before the timer is stopped, so the restart below follows the state the page had.
    const bool polling = m_sensor && m_sensor->PollTimerRunning();
    StopPollTimer();
    CComboBox *combo = DeviceCombo();
    if (combo && combo->GetCurSel() >= 0)
        removeShownDevice(combo->GetWindowText());
    if (combo)
        combo->ResetContent();
    // Nothing is shown now, so the timer asks nothing; a hidden page's stays off.
    if (polling)
        StartPollTimer();
}
