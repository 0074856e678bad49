#pragma once
// Enters one device by hand, or changes one candidate of the Add Device
// dialog: its OK identifies the device over the network (TFTP status read,
// storage-box get-info, storage-server SNMP read, in this order) and stores
// it as a candidate in g_addDeviceList.
#include "engine/Node.h"
#include "platform/framework/Dialog.h"

#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <thread>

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

    // An identification still running is given up, as Cancel does.
    ~NewDeviceDlg() override;

    BOOL OnInitDialog() override;
    // Also gives up the identification of the device: nothing is added.
    void OnCancel() override;

    static void StripLeadingZeros(QString &address);

    // How the typed address answered, found on a worker thread.
    struct Identification
    {
        enum Way { NoAnswer, StatusFile, StorageBox, StorageServer };
        Way way = NoAnswer;
        Node candidate;
    };
    // The network reads of the OK procedure in their order; `step` is told
    // of each way before it is tried (0 status file, 1 storage box, 2
    // storage server) and answers false to stop there, with no answer. No
    // window is touched.
    static Identification Identify(const QString &address, Node candidate, bool ipv4Map,
                                   const std::function<bool(int step)> &step);

private:
    void mapControls();
    void OnVersion12();
    void OnVersion3();
    void OnLevelChanged();
    void OnOk();
    void enableV3(bool enable);
    void enablePasswordsByLevel(int level);
    // The answer from the worker: stores the candidate and ends the
    // dialog, or tells why not and keeps it open.
    LRESULT OnIdentified(WPARAM result, LPARAM);
    LRESULT OnIdentifyStep(WPARAM step, LPARAM);
    // While identifying: every control but Cancel disabled, a busy cursor,
    // and the caption and the progress line telling which way the address
    // is asked.
    void setBusy(bool busy);
    // Tells the worker to stop after the read it is in; its answer is dropped.
    void giveUpIdentifying();
    void store(const Node &candidate);

    struct IdentifyRun;
    std::thread m_worker;
    std::shared_ptr<IdentifyRun> m_run;
    QString m_strCaption;
    QList<QPointer<QWidget>> m_disabledControls;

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
