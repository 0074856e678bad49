/*
 * Lets the operator pick ON or OFF for each of four digital outputs, then sends one request built
 * from all four to every listed device. The combo boxes sit at consecutive ids from IDC_DO1.
 * OnInitDialog fills each box with ON and OFF and preselects from the grid's cell texts. Set turns
 * the selections into codes 1 and 2 and sends them. The devices' answers arrive as WM_SNMP_REPLY
 * and are only traced.
 */
#include "monitor/params/SetDODialog.h"

#include "monitor/core/LangString2.h"
#include "monitor/core/QuorlaneIds.h"
#include "monitor/params/DeviceSetSender.h"
#include "platform/core/Trace.h"
#include "platform/framework/ComboBox.h"
#include "platform/framework/ControlNotify.h"
#include "platform/framework/WinApp.h"

using namespace set_do_dialog;

namespace {

const char *const kOn = "ON";
const char *const kOff = "OFF";

CComboBox *comboOf(const framework::CWnd &dialog, int output)
{
    // Output 0 to 3 is the control at IDC_DO1 plus that number; null when the control is missing
    // or is no combo box.
    framework::CWnd *control = dialog.GetDlgItem(int(IDC_DO1) + output);
    return control ? qobject_cast<CComboBox *>(control->GetWidget()) : nullptr;
}

} // namespace

CSetDODialog::CSetDODialog(const QString &do1, const QString &do2, const QString &do3, const QString &do4,
                           framework::CWnd *parent)
    : CDialog(IDD_SET_DO, parent), m_strCell{do1, do2, do3, do4}
{
    MapControl(IDC_SET, framework::BN_CLICKED, [this] { OnBnClickedSet(); });
    MapMessage(WM_SNMP_REPLY, &CSetDODialog::OnSnmpReply);
}

BOOL CSetDODialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    // With no devices, the line holds only the label and an empty address.
    m_strFirstIP = m_arrDevices.isEmpty() ? QString() : m_arrDevices.first().m_strIP;
    QString line = QStringLiteral("Device IP : ") + m_strFirstIP;
    if (m_arrDevices.size() > 1)
        line += QStringLiteral("  ...");
    SetDlgItemText(IDC_DEVICE_LINE, line);
    for (int i = 0; i < 4; ++i) {
        CComboBox *combo = comboOf(*this, i);
        if (!combo)
            continue;
        combo->AddString(QString::fromLatin1(kOn));
        combo->AddString(QString::fromLatin1(kOff));
        // Only the grid's own texts preselect; anything else asks the operator.
        if (m_strCell[i] == QLatin1String(kOn))
            combo->SetCurSel(0);
        else if (m_strCell[i] == QLatin1String(kOff))
            combo->SetCurSel(1);
        else
            combo->SetCurSel(-1);
    }
    return TRUE;
}

void CSetDODialog::OnBnClickedSet()
{
    for (int i = 0; i < 4; ++i) {
        const CComboBox *combo = comboOf(*this, i);
        // A missing combo counts as unselected and stops Set, like an unpicked one.
        const int selection = combo ? combo->GetCurSel() : -1;
        if (selection < 0) {
            framework::AfxMessageBox(LoadLangString2(IDS_SELECT_DO).arg(i + 1), MB_OK | MB_ICONERROR);
            return;
        }
        // Index 0 is ON and stores 1; index 1 is OFF and stores 2.
        m_nDO[i] = selection == 0 ? 1 : 2;
    }
    // Every device gets the same request, and the loop goes on after a device fails; the report
    // gathers each result and is shown once, after the loop.
    const std::vector<SnmpSetRequest> request{SetDoRequest(m_nDO)};
    SetReport report;
    for (const CDeviceData &device : m_arrDevices)
        report.add(device, SendDeviceSets(m_socket, GetSafeHwnd(), device, request));
    report.show();
}

LRESULT CSetDODialog::OnSnmpReply(WPARAM wParam, LPARAM)
{
    // What a device answers is only traced: network input raises no box.
    if (const auto *reply = reinterpret_cast<const CInfoSnmp *>(wParam))
        qCDebug(platform::lcSnmp) << "Set DO answer from" << reply->address << "OID" << reply->oid.toHex(' ') << "value"
                        << reply->Number().value_or(-1);
    return 0;
}

void RunSetDoDialog(const QStringList &doTexts, const QList<CDeviceData> &devices)
{
    // Texts past the end of the list count as empty, so those outputs start unselected.
    const auto text = [&doTexts](int i) { return i < doTexts.size() ? doTexts.at(i) : QString(); };
    CSetDODialog dialog(text(0), text(1), text(2), text(3));
    dialog.m_arrDevices = devices;
    dialog.DoModal();
}
