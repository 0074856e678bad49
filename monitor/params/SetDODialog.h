#pragma once
// Switches the four digital outputs of Tervalon IO 2400 devices with one SNMP
// SET per device. The grid opens it from a digital-output cell, with that
// row's DO1 to DO4 cell texts, and fills the target devices before DoModal.
#include "monitor/core/DeviceData.h"
#include "monitor/net/SnmpSocket.h"
#include "platform/framework/Dialog.h"

#include <QList>
#include <QString>
#include <array>

class CSetDODialog : public framework::CDialog
{
public:
    CSetDODialog(const QString &do1, const QString &do2, const QString &do3, const QString &do4,
                 framework::CWnd *parent = nullptr);

    BOOL OnInitDialog() override;

    // The devices to write, in the grid's selection order.
    QList<CDeviceData> m_arrDevices;

private:
    void OnBnClickedSet();
    LRESULT OnSnmpReply(WPARAM wParam, LPARAM lParam);

    std::array<QString, 4> m_strCell;
    CSocketIPv6 m_socket;
    QString m_strFirstIP;
    std::array<int, 4> m_nDO = {1, 1, 1, 1}; // 1 ON, 2 OFF
};
