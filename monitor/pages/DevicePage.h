#pragma once
// A device page: a child dialog that shows the live SNMP values of one
// device of a kind, chosen in its device combo from the devices of its slot
// in the kind's current group. It owns its SNMP socket, polls every 5000 ms
// while its container is shown and writes each answer into a label.
//
// Every kind's page is this class with the kind's data: its template and
// labels (DevicePageKind) and its GETs and value rules (PageValueRules). A
// kind whose page does more derives and overrides the virtual steps.
#include "engine/PipeRecords.h"
#include "monitor/core/IpcDevice.h"
#include "monitor/core/QuorlaneIds.h"
#include "monitor/net/SnmpSocket.h"
#include "monitor/pages/PacedRequests.h"
#include "monitor/core/MonitorContext.h"
#include "monitor/pages/PageReply.h"
#include "monitor/pages/PageValueRules.h"
#include "monitor/common/Label.h"
#include "platform/framework/Dialog.h"

#include <QList>
#include <QString>
#include <map>
#include <memory>
#include <vector>

class CComboBox;

constexpr UINT DEVICE_PAGE_POLL_MS = 5000;

// What differs between the kinds' pages apart from their value rules.
struct DevicePageKind
{
    UINT templateId = 0;
    MonitorKind kind = KIND_DREVAN;
    std::vector<int> captionLabels;
    std::vector<int> valueLabels;
    // Variant B of the state rule: Disconnect stops and resets only when
    // the state is not Disconnect already, and only leaving Disconnect
    // starts the timer.
    bool disconnectOnlyOnChange = false;
    PageReplyRules replyRules;
    // The Webpage button, 0 for none.
    UINT webpageButton = 0;
    // The device combo and status label, where a template numbers them apart.
    int comboId = int(device_page::IDC_DEVICE_COMBO);
    int statusId = int(device_page::IDC_STATUS);
};

class CDevicePage : public framework::CDialog
{
public:
    CDevicePage(DevicePageKind kind, std::unique_ptr<PageValueRules> rules, MonitorContext &context,
                framework::CWnd *parent = nullptr);
    ~CDevicePage() override;

    // The window from the kind's template, a child of `parent`.
    BOOL Create(framework::CWnd *parent);
    BOOL OnInitDialog() override;
    void DoDataExchange(framework::CDataExchange *dx) override;
    // Enter (down, up, character) never reaches the page.
    BOOL PreTranslateMessage(MSG *msg) override;
    void OnOK() override {}
    void OnCancel() override {}

    // 1 when set, 0 when the page had its slot already.
    int SetSlotIndex(int k);
    // Status "None", captions grey, values "N/A" in black; the name stays.
    virtual void ResetDisplay();
    virtual void SetState(uint8_t code);
    // Appends the record's device to the page's slot and combo: 1; 0 when
    // the slot lists that address already.
    int AddDevice(PipeDeviceRecord record);
    // Fills the combo from the page's slot in group `n` and shows the slot's
    // selected device.
    virtual void LoadGroup(int n);
    // The slot's selected device: 1 when found.
    int GetDevice(CIPC_DEVICE *out) const;
    // An ECHO_DEVICE_INFO answer for the shown device: its status and name.
    virtual void HandleDeviceRecord(const PipeDeviceRecord *record);
    // Removes the first device with exactly this address from the slot: 1.
    int RemoveDevice(const QString &address);
    void RemoveComboEntry(const QString &address);
    virtual void OnBnClickedDelete();
    virtual void OnCbnSelchangeDevice();
    // A page whose polling lives elsewhere (the Tervalon Pro sensor page) starts and stops that.
    virtual void StartPollTimer();
    virtual void StopPollTimer();
    // One round of GETs to the shown device.
    virtual void PollDevice();
    virtual void ApplyIntegerValue(QByteArrayView oid, int64_t value);
    virtual void ApplyStringValue(QByteArrayView oid, const QByteArray &text);
    // Opens the shown device's web page.
    void OnBnClickedWebpage();
    // Tervalon Pro pages take status records and are emptied whole on
    // DELETE_ALL_DEVICE; other pages take no status records, and Clear
    // resets their labels and empties their combo.
    virtual void UpdateStatus(const PipeStatusRecord *) {}
    virtual void Clear();

    int SlotIndex() const { return m_nSlot; }
    int State() const { return m_nState; }
    const CIPC_DEVICE &ShownDevice() const { return m_device; }
    bool PollTimerRunning() const { return m_bTimer; }
    CLabel *Label(int id);
    CComboBox *DeviceCombo() const { return m_pCombo; }
    const DevicePageKind &Kind() const { return m_kind; }
    PageValueRules &Rules() { return *m_rules; }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    virtual void OnTimer(UINT_PTR id);
    // An answer from the socket; taken only from the shown device.
    virtual void OnReply(const CInfoSnmp &info);
    void ShowValues(const QList<LabelValue> &values);

    // The page's slot in the kind's current group; null before SetSlotIndex.
    CGroupDeviceData *CurrentSlot() const;
    BOOL LookUp(const QString &ip, CIPC_DEVICE &out) const;
    // Makes `device` the shown one; a different device forgets what the
    // rules kept of the last one and any GETs still waiting for it.
    void SetShownDevice(const CIPC_DEVICE &device);
    void SetNameText(const QString &text);
    MonitorContext &Context() const { return m_context; }
    CSocketIPv6 &Socket() { return m_socket; }
    UINT_PTR PollTimerId() const { return reinterpret_cast<UINT_PTR>(this); }

private:
    void sendStep(const PollStep &step);

    DevicePageKind m_kind;
    std::unique_ptr<PageValueRules> m_rules;
    MonitorContext &m_context;
    CComboBox *m_pCombo = nullptr;
    int m_nSlot = -1;
    int m_nState = -1;
    CIPC_DEVICE m_device;
    CSocketIPv6 m_socket;
    CLabel m_name;
    CLabel m_status;
    std::map<int, std::unique_ptr<CLabel>> m_labels;
    QString m_strText;
    bool m_bTimer = false;
    // GETs of the current poll not sent yet; a pause is a timer, never a
    // sleep of the user-interface thread.
    PacedRequests<PollStep> m_pace;
};
