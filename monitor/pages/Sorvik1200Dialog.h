#pragma once
// The Sorvik 1200 page: its own container and device page at once. It
// shows one device of slot 0 of the kind's current group and, within it,
// the master or one of its slaves: the inlet groups, the master's sensor and
// twelve outlets in two blocks, whose columns widen to the names and
// locations the unit reports. Polls while shown; asks the console for the
// shown device's record every 1200 ms.
#include "engine/PipeRecords.h"
#include "monitor/core/IpcDevice.h"
#include "monitor/net/SnmpSocket.h"
#include "monitor/pages/ContainerScroll.h"
#include "monitor/pages/PacedRequests.h"
#include "monitor/core/MonitorContext.h"
#include "monitor/pages/Sorvik1200Readings.h"
#include "monitor/common/KindPage.h"
#include "monitor/common/Label.h"
#include "platform/framework/Dialog.h"

#include <QList>
#include <map>
#include <memory>

class CComboBox;
class QScrollBar;

constexpr UINT SORVIK1200_POLL_MS = 5000;
constexpr UINT SORVIK1200_INFO_MS = 1200;

class CSorvik1200Dialog : public framework::CDialog
{
public:
    explicit CSorvik1200Dialog(MonitorContext &context);
    ~CSorvik1200Dialog() override;

    BOOL Create(framework::CWnd *parent);
    BOOL OnInitDialog() override;
    void DoDataExchange(framework::CDataExchange *dx) override;
    BOOL PreTranslateMessage(MSG *msg) override;
    void OnOK() override {}
    void OnCancel() override {}

    int AddDevice(PipeDeviceRecord record);
    void SelectGroup(int n);
    void EchoDevice(const PipeDeviceRecord *record);
    void OnDelete();
    void OnParameter();
    // DELETE_ALL_DEVICE: both combos emptied, the labels blanked and the
    // shown device no longer polled.
    void DeleteAll();
    void ResetValueLabels(BOOL full);
    void ShowConnectionStatus(uint8_t code);
    void OnSelchangeDeviceCombo();
    void OnSelchangeUnitCombo();
    int AddUnitEntry(const QString &text, BOOL select);
    int RemoveDevice(const QString &address);
    void RemoveComboEntry(const QString &address);
    void StartTimers();
    void StopTimers();
    void StartPollTimer();
    void StopPollTimer();
    void PollDevice();
    void DiscoverUnits();
    void OnBnClickedWebpage();
    void OnSize(UINT type, int cx, int cy);
    void OnHScroll(UINT code, UINT pos);
    void OnVScroll(UINT code, UINT pos);
    void LayoutOutletColumns(int index);

    CLabel *Label(int id);
    CComboBox *DeviceCombo() const { return m_pDeviceCombo; }
    CComboBox *UnitCombo() const { return m_pUnitCombo; }
    int State() const { return m_nState; }
    const sorvik1200::State &Readings() const { return m_readings; }
    const CIPC_DEVICE &ShownDevice() const { return m_device; }
    bool PollTimerRunning() const { return m_nPollPeriod != 0; }
    // A poll's requests are still being sent, one pause after another.
    bool PollSending() const { return m_pace.Running(); }
    UINT PollPeriod() const { return m_nPollPeriod; }
    bool InfoTimerRunning() const { return m_bInfoTimer; }
    int MinimumColumnWidth() const { return m_nMinWidth; }
    int ColumnGap() const { return m_nGap; }
    const ScrollAxis &Horizontal() const { return m_h; }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void OnTimer(UINT_PTR id);
    void OnReply(const CInfoSnmp &info);
    void openSocket();
    void send(QList<sorvik1200::Request> plan);
    void sendRequest(const sorvik1200::Request &r);
    void setShownDevice(const CIPC_DEVICE &device);
    CGroupDeviceData *slot() const;
    void makeBars();
    void writeBars();
    void scrollContent(int dx, int dy);
    UINT_PTR pollId() const { return reinterpret_cast<UINT_PTR>(this); }
    UINT_PTR infoId() const { return reinterpret_cast<UINT_PTR>(this) + 1; }

    MonitorContext &m_context;
    sorvik1200::State m_readings;
    CSocketIPv6 m_socket;
    int m_nSlot = 0;
    int m_nState = -1;
    CIPC_DEVICE m_device;
    CComboBox *m_pDeviceCombo = nullptr;
    CComboBox *m_pUnitCombo = nullptr;
    int m_nGap = 0;
    int m_nMinWidth = 0;
    int m_nContentRight = 0;
    int m_nContentBottom = 0;
    ScrollAxis m_h;
    ScrollAxis m_v;
    std::map<int, std::unique_ptr<CLabel>> m_labels;
    UINT m_nPollPeriod = 0;
    bool m_bInfoTimer = false;
    QString m_pendingFor;
    PacedRequests<sorvik1200::Request> m_pace;
    QScrollBar *m_hBar = nullptr;
    QScrollBar *m_vBar = nullptr;
    bool m_writingBars = false;
    std::unique_ptr<QObject> m_showWatch;
};

// The page as the main dialog sees the kind.
class Sorvik1200KindPage final : public KindPage
{
public:
    Sorvik1200KindPage(MonitorContext &context, framework::CWnd &parent);

    bool Valid() const { return m_created; }
    CSorvik1200Dialog &Page() { return m_page; }

    framework::CWnd &Window() override { return m_page; }
    void AddDevice(const PipeDeviceRecord &record) override { m_page.AddDevice(record); }
    void EchoDevice(const PipeDeviceRecord &record) override { m_page.EchoDevice(&record); }
    void DeleteAll() override { m_page.DeleteAll(); }
    void OnDelete() override { m_page.OnDelete(); }
    void OnParameter() override { m_page.OnParameter(); }
    void SelectGroup(int group) override { m_page.SelectGroup(group); }

private:
    CSorvik1200Dialog m_page;
    bool m_created = false;
};
