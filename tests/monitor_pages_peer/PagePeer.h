#pragma once
// A kind's container in a window of its own, its pages polling snmpd devices
// of the test's network namespace.
#include "engine/PipeRecords.h"
#include "monitor/core/CfgDocument.h"
#include "monitor/core/QuorlaneIds.h"
#include "monitor/pages/DeviceContainer.h"
#include "monitor/core/MonitorContext.h"
#include "tests/harness/EventWait.h"
#include "tests/harness/NetNamespace.h"
#include "tests/harness/SimulatedDevice.h"
#include "tests/support/DialogDriver.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>

namespace pagepeer {

inline PipeDeviceRecord device(const QString &name, const QString &ip, uint32_t version = 2, uint32_t interfaceNo = 0)
{
    PipeDeviceRecord record = MakePipeDeviceRecord();
    SetPipeText(record.ipc_szName, name);
    SetPipeText(record.ipc_szIP, ip);
    SetPipeText(record.ipc_szReadCommunity, QStringLiteral("public"));
    record.ipc_dwSnmpVersion = version;
    record.ipc_dwInterfaceIndex = interfaceNo;
    return record;
}

class PagePeer : public harness::NetNamespaceTest
{
protected:
    void SetUp() override
    {
        harness::NetNamespaceTest::SetUp();
        if (IsSkipped())
            return;
        QCoreApplication::setApplicationName(QStringLiteral("Quorlane"));
        auto *window = new QWidget;
        window->resize(1300, 900);
        host.Attach(window, true);
        window->show();
    }
    void TearDown() override { QCoreApplication::setApplicationName(QString()); }

    // Shows `container` and chooses `address` in the combo of page `k`,
    // which polls it at once.
    void choose(CDeviceContainer &container, int k, const QString &address)
    {
        container.ShowWindow(framework::SW_SHOW);
        dialogdriver::DialogDriver(container.Page(k)->GetWidget())
            .selectCombo(device_page::IDC_DEVICE_COMBO, address);
    }
    static QString label(CDeviceContainer &container, int k, int id)
    {
        return container.Page(k)->Label(id)->GetWindowText();
    }
    // Waits until label `id` of page `k` shows `text`; false if it never does.
    static bool shows(CDeviceContainer &container, int k, int id, const QString &text)
    {
        return harness::pumpUntil([&] { return label(container, k, id) == text; });
    }

    QTemporaryDir dir;
    CCfgDocument doc;
    MonitorContext context {.document = &doc, .configPath = dir.path() + QStringLiteral("/Quorlane.cfg")};
    framework::CWnd host;
};

} // namespace pagepeer
