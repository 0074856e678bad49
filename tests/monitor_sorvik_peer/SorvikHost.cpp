#include "SorvikHost.h"

#include "monitor/pages/DevicePage.h"
#include "monitor/pages/Sorvik1200Dialog.h"
#include "platform/framework/WindowStyles.h"
#include "tests/harness/EventWait.h"

#include <QCoreApplication>
#include <QWidget>
#include <algorithm>
#include <cstring>

void SorvikHostTest::SetUp()
{
    NetNamespaceTest::SetUp();
    if (IsSkipped())
        return;
    context.configPath = QString::fromStdString(dir.file("Quorlane.cfg"));
    m_appName = QCoreApplication::applicationName();
    QCoreApplication::setApplicationName(QStringLiteral("Quorlane"));
    // Network input never raises a box; any box shows up here.
    boxes = std::make_unique<dialogdriver::ScriptedMessageBoxes>();
}

void SorvikHostTest::TearDown()
{
    if (boxes) {
        EXPECT_TRUE(boxes->texts().isEmpty()) << qPrintable(boxes->texts().join(u'\n'));
    }
    m_host.reset();
    boxes.reset();
    QCoreApplication::setApplicationName(m_appName);
}

framework::CDialog &SorvikHostTest::host(int width, int height)
{
    framework::DialogTemplate t;
    t.id = 9101;
    t.style = WS_POPUP | WS_CAPTION;
    t.rect = QRect(0, 0, width, height);
    t.fontName = QStringLiteral("MS Shell Dlg");
    m_host = std::make_unique<framework::CDialog>();
    EXPECT_TRUE(m_host->CreateIndirect(t));
    m_host->ShowWindow(framework::SW_SHOW);
    return *m_host;
}

PipeDeviceRecord SorvikHostTest::record(const char *address, const char *name, int version)
{
    PipeDeviceRecord r {};
    r.ipc_dwLen = sizeof r;
    std::strncpy(r.ipc_szIP, address, sizeof r.ipc_szIP - 1);
    std::strncpy(r.ipc_szName, name, sizeof r.ipc_szName - 1);
    std::strncpy(r.ipc_szGroup, "Lab", sizeof r.ipc_szGroup - 1);
    std::strncpy(r.ipc_szReadCommunity, "public", sizeof r.ipc_szReadCommunity - 1);
    r.ipc_dwSnmpVersion = uint32_t(version);
    return r;
}

bool SorvikHostTest::waitForText(CLabel *label, const QString &text)
{
    // The pages poll every 5 s; an answer a busy machine made late, or one a
    // new poll overtook, comes with the next poll. Three periods leave room
    // for one such miss and a slow answer to the poll after it.
    const auto deadline = std::chrono::milliseconds(3 * std::max(SORVIK1200_POLL_MS, DEVICE_PAGE_POLL_MS));
    return label && harness::pumpUntil([&] { return label->GetWindowText() == text; }, deadline);
}

CInfoSnmp SorvikHostTest::reply(const char *address, const QByteArray &oid, uint8_t tag, const QByteArray &value)
{
    CInfoSnmp info;
    info.address = QString::fromLatin1(address);
    info.oid = oid;
    info.tag = tag;
    info.value = value;
    return info;
}

void SorvikHostTest::screenshot(const QString &name)
{
    if (m_host)
        dialogdriver::DialogDriver(m_host->GetWidget()).screenshot(name);
}
