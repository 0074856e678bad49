#pragma once
// The Tervalon IO 2400 settings dialog: shows the first selected device's
// digital input modes, analog input types and thresholds and digital output
// settings, writes them to every selected device by SNMP SET, and keeps the
// kind's temperature and humidity levels in column set 2. The page's list
// view fills the two arrays before DoModal; on Set the page gets the column
// parameters below with WM_USER+5, sent, and saves the configuration.
#include "monitor/core/MonitorContext.h"
#include "monitor/core/DeviceData.h"
#include "monitor/grid/ColumnParameters.h"
#include "monitor/net/SnmpSocket.h"
#include "monitor/params/DeviceSetSender.h"
#include "monitor/params/ParamDialogSupport.h"
#include "platform/framework/DataExchange.h"
#include "platform/framework/Dialog.h"

#include <QList>
#include <array>

class CDlgTervalonIO2400Para : public framework::CDialog
{
public:
    // The list view's device rows are not needed: the two arrays below are.
    explicit CDlgTervalonIO2400Para(const MonitorContext &context, const QList<CDeviceData> *rows = nullptr,
                                    framework::CWnd *parent = nullptr);

    void SetNotifyWindow(HWND hwnd) { m_hNotifyWnd = hwnd; }
    BOOL OnInitDialog() override;

    // What Set hands the page (wParam of WM_USER+5): the direction of the
    // temperature and humidity levels as chosen, and copies of the levels
    // Set stored (0.0 until then, and for a column the set lacks).
    TervalonIo2400ColumnParameters m_columnParameters;
    // The selected rows and their settings, in selection order.
    QList<CDeviceData> m_arrDevices;
    QList<TervalonIO2400ParaInfo> m_arrDalbyData;

protected:
    void DoDataExchange(framework::CDataExchange *dx) override;

private:
    const MonitorContext &m_context;
    void ShowValues();
    void OnEditChange(int id);
    void OnEditKillFocus(int id);
    bool IsValidInput(int id);
    void OnBnClickedSet();
    SetOutcome SendSettings(const CDeviceData &device);

    HWND m_hNotifyWnd = 0;
    TervalonIO2400ParaInfo m_current;
    std::array<int, 4> m_nAIHigh = {};
    std::array<int, 4> m_nAILow = {};
    CSocketIPv6 m_socket;
    std::array<int, 4> m_nDO = {-1, -1, -1, -1};
    std::array<int, 8> m_nDI = {};
    std::array<int, 4> m_nAIType = {};
    // 0 Above, 1 Below.
    int m_nTempAlarm = 0;
    int m_nHumAlarm = 0;
    IllegalInputWarning m_illegalInput;
};
