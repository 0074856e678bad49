#pragma once
// Enters one device by hand, or changes one candidate of the Add Device
// dialog: its OK identifies the device over the network (TFTP status read,
// storage-box get-info, storage-server SNMP read, in this order) and stores
// it as a candidate in g_addDeviceList.
#include "platform/framework/Dialog.h"

#include <QString>

class Node;

class NewDeviceDlg : public framework::CDialog
{
public:
    // A new entry; on IDOK a candidate has been appended.
    explicit NewDeviceDlg(framework::CWnd *parent);
    // A change of the candidate with `address`; on IDOK it has been replaced
    // at its place in the list.
    NewDeviceDlg(framework::CWnd *parent, const QString &address, const QString &name, const QString &readCommunity,
                 const QString &writeCommunity, const QString &authPassword, const QString &privPassword,
                 const QString &userName, int securityLevel, int authProtocol, int snmpVersion);

    BOOL OnInitDialog() override;

    static void StripLeadingZeros(QString &address);

private:
    void mapControls();
    void OnVersion12();
    void OnVersion3();
    void OnLevelChanged();
    void OnOk();
    void enableV3(bool enable);
    void enablePasswordsByLevel(int level);
    // Identifies the device and stores `candidate`; false when the dialog stays open.
    bool identify(Node &candidate, int &endCode);
    void store(const Node &candidate);

    QString m_strAddress;
    QString m_strName;
    QString m_strReadCommunity;
    QString m_strWriteCommunity;
    int m_nModify = 0;
    QString m_strAuthPassword;
    QString m_strPrivPassword;
    QString m_strUserName;
    int m_nSecurityLevel = 1;
    int m_nAuthProtocol = 0;
    int m_nSnmpVersion = 1;
    int m_nReplaceIndex = -1;
};
