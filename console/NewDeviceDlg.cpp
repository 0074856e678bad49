/*
 * Collects a device address, a name and SNMP v1/v2c or v3 settings, checks them on OK, and hands a
 * prepared Node to a worker thread that runs Identify. The worker posts WM_IDENTIFY_STEP before
 * each way it tries and WM_DEVICE_IDENTIFIED with its result. On the user-interface thread,
 * OnIdentified then joins the worker, undoes setBusy and stores the candidate in g_addDeviceList.
 * The dialog and its worker share an IdentifyRun. Cancel or destruction sets its stop flag and
 * passes the still-running thread to a process-wide list that joins it later. OnOk sets m_worker
 * and m_run together, and OnIdentified or giveUpIdentifying clears both.
 */
#include "console/NewDeviceDlg.h"

#include "console/DialogControls.h"
#include "console/NodeNames.h"
#include "engine/AppGlobals.h"
#include "engine/DeviceAddressText.h"
#include "engine/LangString.h"
#include "engine/Node.h"
#include "engine/PelwickIds.h"
#include "engine/SnmpRequests.h"
#include "engine/StorageBoxInfo.h"
#include "engine/TftpStatusRead.h"
#include "platform/core/MessagePayload.h"
#include "platform/framework/ComboBox.h"
#include "platform/framework/ControlNotify.h"
#include "platform/framework/Edit.h"

#include <arpa/inet.h>
#include <atomic>
#include <vector>

using namespace new_device_dialog;

namespace {

// Maximum text lengths given to LimitText on the matching edit controls.
constexpr int kAddressLimit = 40;
constexpr int kNameLimit = 29;
constexpr int kCommunityLimit = 20;
constexpr int kUserLimit = 19;
constexpr int kPasswordLimit = 31;

// Combo entries in order: selection index i stands for level or protocol i + 1, which is how
// OnInitDialog and OnOk convert.
const char *const kLevels[] = {"noAuthNOPriv", "AuthNOPriv", "AuthPriv"};
const char *const kProtocols[] = {"HMAC-MD5", "HMAC-SHA"};

// From the identifying worker to the dialog.
constexpr UINT WM_DEVICE_IDENTIFIED = WM_APP + 1; // an Identification payload
// The wParam values 0, 1 and 2 index the caption and progress tables in OnIdentifyStep.
constexpr UINT WM_IDENTIFY_STEP = WM_APP + 2;     // wParam the way now tried

// Only these models are accepted when the status-file way answers; OnIdentified refuses any other.
bool isSupportedByEntry(const QString &model)
{
    return model == QLatin1String("21010217") || model == QLatin1String("21080117");
}

} // namespace

// One identification: the dialog and its worker share it.
struct NewDeviceDlg::IdentifyRun
{
    // The user-interface thread sets stop; the worker reads it before each way and before posting
    // its result. The worker sets finished as its last act, so GivenUpRuns can tell which threads
    // may be joined without waiting on a read.
    std::atomic<bool> stop{false};
    std::atomic<bool> finished{false};
};

namespace {

// Identifications given up: each ends after the read it is in. The window
// waits for none of them; one still running when this list goes is waited
// for. User-interface thread only.
class GivenUpRuns
{
public:
    // Before appending, joins and drops every entry whose worker has set finished, so the list
    // holds only runs that may still be reading.
    void add(std::thread worker, std::shared_ptr<const std::atomic<bool>> finished)
    {
        std::erase_if(m_runs, [](Entry &entry) {
            if (!*entry.finished)
                return false;
            entry.worker.join();
            return true;
        });
        m_runs.push_back({std::move(worker), std::move(finished)});
    }
    // Runs at static destruction and blocks until each remaining worker's current network read has
    // ended.
    ~GivenUpRuns()
    {
        for (Entry &entry : m_runs)
            entry.worker.join();
    }

private:
    struct Entry
    {
        std::thread worker;
        // Shares ownership of the whole IdentifyRun while exposing only its finished flag.
        std::shared_ptr<const std::atomic<bool>> finished;
    };
    std::vector<Entry> m_runs;
};

GivenUpRuns &givenUpRuns()
{
    // Built on the first give-up and destroyed at program exit, after every dialog.
    static GivenUpRuns runs;
    return runs;
}

} // namespace

// A new entry: m_nModify stays 0, so OnOk refuses an address already listed.
NewDeviceDlg::NewDeviceDlg(framework::CWnd *parent) : CDialog(IDD_NEW_DEVICE, parent)
{
    mapControls();
}

// m_nModify 1 marks a change: OnOk lets the address match a listed candidate and store replaces
// that one.
NewDeviceDlg::NewDeviceDlg(framework::CWnd *parent, const QString &address, const QString &name,
                           const QString &readCommunity, const QString &writeCommunity, const QString &authPassword,
                           const QString &privPassword, const QString &userName, int securityLevel, int authProtocol,
                           int snmpVersion)
    : CDialog(IDD_NEW_DEVICE, parent), m_strAddress(address), m_strName(name), m_strReadCommunity(readCommunity),
      m_strWriteCommunity(writeCommunity), m_nModify(1), m_strAuthPassword(authPassword),
      m_strPrivPassword(privPassword), m_strUserName(userName), m_nSecurityLevel(securityLevel),
      m_nAuthProtocol(authProtocol), m_nSnmpVersion(snmpVersion)
{
    mapControls();
}

void NewDeviceDlg::mapControls()
{
    MapCommand(IDC_SNMP_V1, &NewDeviceDlg::OnVersion12);
    MapCommand(IDC_SNMP_V2C, &NewDeviceDlg::OnVersion12);
    MapCommand(IDC_SNMP_V3, &NewDeviceDlg::OnVersion3);
    MapControl(IDC_LEVEL, framework::CBN_SELCHANGE, &NewDeviceDlg::OnLevelChanged);
    MapCommand(IDC_OK, &NewDeviceDlg::OnOk);
    MapMessage(WM_DEVICE_IDENTIFIED, &NewDeviceDlg::OnIdentified);
    MapMessage(WM_IDENTIFY_STEP, &NewDeviceDlg::OnIdentifyStep);
}

NewDeviceDlg::~NewDeviceDlg()
{
    // Destroying a std::thread that is still joinable calls std::terminate, so a running worker is
    // handed off first.
    giveUpIdentifying();
}

void NewDeviceDlg::OnCancel()
{
    giveUpIdentifying();
    CDialog::OnCancel();
}

void NewDeviceDlg::giveUpIdentifying()
{
    // Nothing to give up: no run was started, or OnIdentified has already joined it.
    if (!m_worker.joinable())
        return;
    m_run->stop = true;
    // The aliasing constructor keeps the run alive through the list entry while pointing at its
    // finished flag.
    givenUpRuns().add(std::move(m_worker), std::shared_ptr<const std::atomic<bool>>(m_run, &m_run->finished));
    // The moved-from m_worker is no longer joinable, so OnIdentifyStep and OnIdentified ignore any
    // message still arriving from this run.
    m_run.reset();
}

void NewDeviceDlg::StripLeadingZeros(QString &address)
{
    StripAddressLeadingZeros(address);
}

BOOL NewDeviceDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetWindowText(LoadLangString(m_nModify ? IDS_ENTRY_MODIFY_CAPTION : IDS_ENTRY_NEW_CAPTION));
    const std::pair<UINT, UINT> texts[] = {{IDC_ADDRESS_LABEL, IDS_ENTRY_ADDRESS}, {IDC_NAME_LABEL, IDS_ENTRY_NAME},
                                           {IDC_CONTENT_FRAME, IDS_ENTRY_CONTENT}, {IDC_READ_LABEL, IDS_ENTRY_READ},
                                           {IDC_WRITE_LABEL, IDS_ENTRY_WRITE},     {IDC_OK, IDS_ENTRY_OK},
                                           {IDCANCEL, IDS_ENTRY_CANCEL}};
    for (const auto &[control, text] : texts)
        SetDlgItemText(int(control), LoadLangString(text));

    DialogControl<CEdit>(this, IDC_ADDRESS)->LimitText(kAddressLimit);
    // An address of more than five characters, as the changing constructor passes, is shown and
    // locked; a shorter or empty one leaves the field editable.
    if (m_strAddress.size() > 5) {
        // A candidate keeps its address.
        SetDlgItemText(IDC_ADDRESS, m_strAddress);
        GetDlgItem(IDC_ADDRESS)->EnableWindow(FALSE);
    }
    DialogControl<CEdit>(this, IDC_NAME)->LimitText(kNameLimit);
    if (!m_strName.isEmpty())
        SetDlgItemText(IDC_NAME, m_strName);
    const std::tuple<UINT, int, QString> edits[] = {{IDC_READ, kCommunityLimit, m_strReadCommunity},
                                                    {IDC_WRITE, kCommunityLimit, m_strWriteCommunity},
                                                    {IDC_USER, kUserLimit, m_strUserName},
                                                    {IDC_AUTH, kPasswordLimit, m_strAuthPassword},
                                                    {IDC_PRIV, kPasswordLimit, m_strPrivPassword}};
    for (const auto &[control, limit, text] : edits) {
        DialogControl<CEdit>(this, int(control))->LimitText(limit);
        SetDlgItemText(int(control), text);
    }

    auto *levels = DialogControl<CComboBox>(this, IDC_LEVEL);
    for (const char *level : kLevels)
        levels->AddString(QString::fromLatin1(level));
    // A stored level from 1 to 3 becomes index 0 to 2, e.g. 3 selects "AuthPriv". Zero or a
    // negative value selects the first entry.
    levels->SetCurSel(m_nSecurityLevel > 0 ? m_nSecurityLevel - 1 : 0);
    auto *protocols = DialogControl<CComboBox>(this, IDC_PROTOCOL);
    for (const char *protocol : kProtocols)
        protocols->AddString(QString::fromLatin1(protocol));
    protocols->SetCurSel(m_nAuthProtocol > 0 ? m_nAuthProtocol - 1 : 0);

    // Any version other than 1, 2 or 3 is treated as v1.
    if (m_nSnmpVersion != 1 && m_nSnmpVersion != 2 && m_nSnmpVersion != 3)
        m_nSnmpVersion = 1;
    const UINT radio = m_nSnmpVersion == 1 ? IDC_SNMP_V1 : m_nSnmpVersion == 2 ? IDC_SNMP_V2C : IDC_SNMP_V3;
    for (const UINT id : {IDC_SNMP_V1, IDC_SNMP_V2C, IDC_SNMP_V3})
        CheckDlgButton(int(id), id == radio);
    const bool v3 = m_nSnmpVersion == 3;
    GetDlgItem(IDC_READ)->EnableWindow(!v3);
    GetDlgItem(IDC_WRITE)->EnableWindow(!v3);
    enableV3(v3);
    // Password fields follow the level: 1 disables both, 2 enables authentication only, 3 enables
    // both.
    if (v3)
        enablePasswordsByLevel(m_nSecurityLevel);
    GetDlgItem(IDC_ADDRESS)->SetFocus();
    // FALSE because the focus has just been set to the address field.
    return FALSE;
}

void NewDeviceDlg::enableV3(bool enable)
{
    for (const UINT id : {IDC_USER, IDC_AUTH, IDC_PRIV, IDC_LEVEL, IDC_PROTOCOL})
        GetDlgItem(int(id))->EnableWindow(enable);
}

// `level` counts from 1, as in kLevels.
void NewDeviceDlg::enablePasswordsByLevel(int level)
{
    GetDlgItem(IDC_AUTH)->EnableWindow(level >= 2);
    GetDlgItem(IDC_PRIV)->EnableWindow(level >= 3);
}

void NewDeviceDlg::OnVersion12()
{
    // v2c counts as chosen when its button reads checked, otherwise v1. Exactly that one of the
    // three radio buttons is then left checked.
    const UINT checked = IsDlgButtonChecked(IDC_SNMP_V2C) ? IDC_SNMP_V2C : IDC_SNMP_V1;
    for (const UINT id : {IDC_SNMP_V1, IDC_SNMP_V2C, IDC_SNMP_V3})
        CheckDlgButton(int(id), id == checked);
    GetDlgItem(IDC_READ)->EnableWindow(TRUE);
    GetDlgItem(IDC_WRITE)->EnableWindow(TRUE);
    // Clears the v3 fields and resets both combos to their first entries, so a later switch to v3
    // starts from noAuthNOPriv.
    for (const UINT id : {IDC_USER, IDC_AUTH, IDC_PRIV})
        SetDlgItemText(int(id), QString());
    DialogControl<CComboBox>(this, IDC_LEVEL)->SetCurSel(0);
    DialogControl<CComboBox>(this, IDC_PROTOCOL)->SetCurSel(0);
    enableV3(false);
}

void NewDeviceDlg::OnVersion3()
{
    CheckDlgButton(IDC_SNMP_V1, 0);
    CheckDlgButton(IDC_SNMP_V2C, 0);
    SetDlgItemText(IDC_READ, QString());
    SetDlgItemText(IDC_WRITE, QString());
    GetDlgItem(IDC_READ)->EnableWindow(FALSE);
    GetDlgItem(IDC_WRITE)->EnableWindow(FALSE);
    for (const UINT id : {IDC_USER, IDC_LEVEL, IDC_PROTOCOL})
        GetDlgItem(int(id))->EnableWindow(TRUE);
    // Uses the level given at construction (m_nSecurityLevel), not the combo's current selection.
    enablePasswordsByLevel(m_nSecurityLevel);
}

void NewDeviceDlg::OnLevelChanged()
{
    // The combo index plus one gives the 1-based level.
    enablePasswordsByLevel(DialogControl<CComboBox>(this, IDC_LEVEL)->GetCurSel() + 1);
}

void NewDeviceDlg::OnOk()
{
    QString address = GetDlgItemText(IDC_ADDRESS);
    // The stripped form is what gets checked, compared with the list and stored.
    StripLeadingZeros(address);
    // A link-local address in either case: it names no device without its interface.
    if (IsLinkLocalPrefix(address)) {
        MessageBox(LoadLangString(IDS_ENTRY_NOT_GLOBAL_V6), QString(), MB_OK);
        return;
    }
    const QString name = GetDlgItemText(IDC_NAME);
    // An empty name, or one containing '^', '*' or '$', is refused and the dialog stays open.
    if (name.isEmpty() || name.contains(u'^') || name.contains(u'*') || name.contains(u'$')) {
        MessageBox(LoadLangString(IDS_ENTRY_ILLEGAL_NAME), LoadLangString(IDS_ENTRY_ILLEGAL_NAME_CAPTION),
                   MB_OK | MB_ICONERROR);
        return;
    }
    // RefuseUnheldName shows its own box when it refuses the name.
    if (RefuseUnheldName(this, name))
        return;
    m_strReadCommunity = GetDlgItemText(IDC_READ);
    m_strWriteCommunity = GetDlgItemText(IDC_WRITE);
    m_strUserName = GetDlgItemText(IDC_USER);
    m_strAuthPassword = GetDlgItemText(IDC_AUTH);
    m_strPrivPassword = GetDlgItemText(IDC_PRIV);
    const int level = DialogControl<CComboBox>(this, IDC_LEVEL)->GetCurSel() + 1;
    const int protocol = DialogControl<CComboBox>(this, IDC_PROTOCOL)->GetCurSel() + 1;
    // Level 1 keeps neither password and level 2 drops only the privacy one; e.g. level 2 with
    // both fields typed keeps the authentication password.
    if (level == 1)
        m_strAuthPassword.clear();
    if (level <= 2)
        m_strPrivPassword.clear();

    // Index of the first listed candidate whose address equals the typed one, ignoring case; -1
    // when none does.
    m_nReplaceIndex = -1;
    for (int i = 0; i < g_addDeviceList.size(); ++i) {
        if (g_addDeviceList.at(i).m_strIP.compare(address, Qt::CaseInsensitive) == 0) {
            m_nReplaceIndex = i;
            break;
        }
    }
    // A new entry may not repeat a listed address. A change with no match falls through and is
    // appended by store.
    if (m_nReplaceIndex >= 0 && !m_nModify) {
        MessageBox(address + LoadLangString(IDS_ENTRY_ALREADY_LISTED), QString(), MB_OK);
        return;
    }

    Node candidate;
    SnmpAccess &access = candidate.m_access.edit();
    // v1 and v2c carry only the communities; v3 carries the user, level, protocol and passwords
    // instead.
    if (IsDlgButtonChecked(IDC_SNMP_V1) || IsDlgButtonChecked(IDC_SNMP_V2C)) {
        access.m_nSnmpVersion = IsDlgButtonChecked(IDC_SNMP_V1) ? 1 : 2;
        access.m_strReadCommunity = m_strReadCommunity;
        access.m_strWriteCommunity = m_strWriteCommunity;
    } else {
        access.m_nSnmpVersion = 3;
        access.m_nV3SecurityLevel = uint32_t(level);
        access.m_nV3AuthProtocol = uint32_t(protocol);
        access.m_strV3User = m_strUserName;
        access.m_strV3AuthPassword = m_strAuthPassword;
        access.m_strV3PrivPassword = m_strPrivPassword;
    }
    m_strAddress = address;
    m_strName = name;
    // setBusy saves the current caption before the thread starts; OnIdentifyStep builds each step
    // caption on that saved text.
    setBusy(true);
    // The reads wait seconds for an address that does not answer: the
    // window goes on answering meanwhile. The thread is made here so that
    // it talks from this thread's network.
    const HWND window = GetSafeHwnd();
    // g_nIpMode is read here on the user-interface thread and passed to the worker by value.
    const bool ipv4Map = g_nIpMode != 0;
    auto run = std::make_shared<IdentifyRun>();
    m_run = run;
    // Everything is captured by value. The shared run keeps the flags alive even after the dialog
    // and its m_run are gone.
    m_worker = std::thread([window, address, candidate, ipv4Map, run] {
        // Returns false once stop is set, so Identify returns before its next read. Otherwise it
        // posts the step number for the progress line.
        const auto goOn = [&](int step) {
            if (run->stop)
                return false;
            platform::PostMessage(window, WM_IDENTIFY_STEP, step, 0);
            return true;
        };
        auto result = std::make_unique<Identification>(Identify(address, candidate, ipv4Map, goOn));
        // After a give-up no result is posted; the Identification is simply freed.
        if (!run->stop)
            platform::PostMessage(window, WM_DEVICE_IDENTIFIED, std::move(result));
        // Set last, so that a joiner in GivenUpRuns finds the thread already at its end.
        run->finished = true;
    });
}

NewDeviceDlg::Identification NewDeviceDlg::Identify(const QString &address, Node candidate, bool ipv4Map,
                                                    const std::function<bool(int)> &step)
{
    Identification result;
    // A refused step leaves the result at NoAnswer.
    if (!step(0))
        return result;
    // A return of 1 takes the candidate as this read left it.
    if (TftpUniReadReq(address, &candidate, 1) == 1) {
        result.way = Identification::StatusFile;
        result.candidate = candidate;
        return result;
    }
    // Storage boxes talk IPv4 only; an address of another form is no box.
    in_addr box{};
    // inet_pton returns 1 only for a dotted IPv4 address; any other form skips to the
    // storage-server way.
    if (inet_pton(AF_INET, address.toLatin1().constData(), &box) == 1) {
        if (!step(1))
            return result;
        // Host byte order, as stored in m_dwStorageAddress and compared with the record's
        // interface addresses.
        const uint32_t boxAddress = ntohl(box.s_addr);
        // Only the first of the three slots carries the box's address; the other two are zero.
        const uint32_t candidates[3] = {boxAddress, 0, 0};
        NAS_REC_IPV4_SVR_INFO record{};
        CRemoteNasInfo nas;
        // A non-negative return counts as the box answering.
        if (nas.NasApiGetRemoteInfo(candidates, record) >= 0) {
            candidate.m_strIP = address;
            candidate.m_cKind = NodeKind::StorageBox;
            candidate.m_extras.edit().m_dwStorageAddress = boxAddress;
            NodeProduct &product = candidate.m_product.edit();
            product.m_strModel = QStringLiteral("56788888");
            product.m_strFirmware = QString::asprintf("%u.%02u", record.firmwareMajor, record.firmwareMinor);
            candidate.m_extras.edit().m_nInterfaceIndex = 0;
            // The index is the last of the three interface addresses equal to the box address, or
            // 0 if none matches. E.g. a match in slots 0 and 2 gives 2.
            for (uint32_t i = 0; i < 3; ++i)
                if (record.interfaceAddress[i] == boxAddress)
                    candidate.m_extras.edit().m_nInterfaceIndex = i;
            // The MAC shown is that interface's, as six hex pairs joined by '-'.
            const uint8_t *mac = record.mac[candidate.m_extras->m_nInterfaceIndex];
            candidate.m_strMac = QString::asprintf("%02x-%02x-%02x-%02x-%02x-%02x", mac[0], mac[1], mac[2], mac[3],
                                                   mac[4], mac[5]);
            result.way = Identification::StorageBox;
            result.candidate = candidate;
            return result;
        }
    }
    // With ipv4Map false the && skips step(2), so no progress message is posted for this way.
    if (ipv4Map && step(2)) {
        const int version = int(candidate.m_access->m_nSnmpVersion);
        const QString firmware = SnmpGetStorageFirmware(address, candidate.m_access->m_strReadCommunity, version);
        // An empty firmware string counts as no answer, and the result stays NoAnswer.
        if (!firmware.isEmpty()) {
            candidate.m_product.edit().m_strFirmware = firmware;
            candidate.m_cKind = NodeKind::StorageServer;
            candidate.m_product.edit().m_strModel = QStringLiteral("56788899");
            candidate.m_strIP = address;
            candidate.m_strMac = SnmpGetStorageMac(address, candidate.m_access->m_strReadCommunity, version);
            result.way = Identification::StorageServer;
            result.candidate = candidate;
        }
    }
    return result;
}

LRESULT NewDeviceDlg::OnIdentifyStep(WPARAM step, LPARAM)
{
    const UINT captions[] = {IDS_ENTRY_ASKING_STATUS_FILE, IDS_ENTRY_ASKING_STORAGE_BOX, IDS_ENTRY_ASKING_STORAGE_SERVER};
    const UINT lines[] = {IDS_ENTRY_PROGRESS_STATUS_FILE, IDS_ENTRY_PROGRESS_STORAGE_BOX,
                          IDS_ENTRY_PROGRESS_STORAGE_SERVER};
    // Steps arriving after the run was given up or joined are ignored, as is any step outside the
    // three tables.
    if (!m_worker.joinable() || step >= std::size(captions))
        return 0;
    // A window manager may cut the caption short; the line inside shows it whole.
    SetWindowText(m_strCaption + LoadLangString(captions[step]).arg(m_strAddress));
    SetDlgItemText(IDC_PROGRESS, LoadLangString(lines[step]).arg(m_strAddress));
    return 0;
}

LRESULT NewDeviceDlg::OnIdentified(WPARAM wParam, LPARAM)
{
    // Taken first so the payload is freed even when the answer is ignored.
    const std::unique_ptr<Identification> result = platform::TakePayload<Identification>(wParam);
    // The answer of an identification given up comes too late.
    if (!m_worker.joinable())
        return 0;
    // Returns promptly: the worker's last steps after posting are setting finished and leaving.
    m_worker.join();
    m_run.reset();
    setBusy(false);
    if (!result)
        return 0;
    const QString &address = m_strAddress;
    Node candidate = result->candidate;
    // The name typed in the dialog replaces whatever the identification put in the candidate.
    candidate.m_strName = m_strName;
    switch (result->way) {
    case Identification::StatusFile:
        if (!isSupportedByEntry(candidate.m_product->m_strModel)) {
            MessageBox(address + LoadLangString(IDS_ENTRY_NOT_SUPPORTED), QString(), MB_OK | MB_ICONERROR);
            return 0;
        }
        store(candidate);
        EndDialog(IDOK);
        return 0;
    case Identification::StorageBox:
        // A storage box is stored only when g_nIpMode is non-zero.
        if (g_nIpMode != 0) {
            store(candidate);
            EndDialog(IDOK);
        } else {
            MessageBox(address + LoadLangString(IDS_ENTRY_NO_IPV6), QString(), MB_OK | MB_ICONERROR);
            // Nothing was stored: the Add Device dialog must not refill as if it had been.
            EndDialog(IDCANCEL);
        }
        return 0;
    case Identification::StorageServer:
        store(candidate);
        EndDialog(IDOK);
        return 0;
    case Identification::NoAnswer:
        break;
    }
    // NoAnswer, after a reported failure or a refused step, keeps the dialog open with its
    // controls re-enabled, so the user can correct the entry and press OK again.
    MessageBox(address + LoadLangString(IDS_ENTRY_NO_RESPONSE), QString(), MB_OK | MB_ICONERROR);
    return 0;
}

void NewDeviceDlg::setBusy(bool busy)
{
    QWidget *dialog = GetWidget();
    if (!dialog)
        return;
    if (busy) {
        m_strCaption = GetWindowText();
        m_disabledControls.clear();
        // Disables only direct children that are enabled now, leaving Cancel and the progress line
        // alone. Controls already disabled, such as the unused version's fields, are not recorded,
        // so they stay disabled afterwards.
        for (QWidget *control : dialog->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            if (control->isEnabled() && framework::controlId(control) != IDCANCEL
                && framework::controlId(control) != int(IDC_PROGRESS)) {
                control->setEnabled(false);
                m_disabledControls << control;
            }
        dialog->setCursor(Qt::BusyCursor);
        return;
    }
    // A QPointer is null once its control has been destroyed, so such entries are skipped.
    for (const QPointer<QWidget> &control : std::as_const(m_disabledControls))
        if (control)
            control->setEnabled(true);
    m_disabledControls.clear();
    dialog->unsetCursor();
    // Restores the caption saved when busy began, dropping the step text.
    SetWindowText(m_strCaption);
    SetDlgItemText(IDC_PROGRESS, QString());
}

void NewDeviceDlg::store(const Node &candidate)
{
    // Replaces only when changing a candidate whose address was found by OnOk; in every other case
    // the candidate is appended.
    if (m_nModify && m_nReplaceIndex >= 0)
        g_addDeviceList[m_nReplaceIndex] = candidate;
    else
        g_addDeviceList.append(candidate);
}
