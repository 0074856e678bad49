#pragma once
// What the Sorvik page tests share: a namespace per test, the document and
// its file, a top-level window that hosts a page as the main dialog or a
// container would, device records as the console sends them, replies
// handed to a page as its socket hands them, and waiting for a label.
#include "engine/PipeRecords.h"
#include "monitor/core/CfgDocument.h"
#include "monitor/net/SnmpReply.h"
#include "monitor/core/MonitorContext.h"
#include "monitor/common/Label.h"
#include "platform/framework/Dialog.h"
#include "tests/harness/NetNamespace.h"
#include "tests/harness/TempDir.h"
#include "tests/support/DialogDriver.h"

#include <QString>
#include <memory>
#include <string>

class SorvikHostTest : public harness::NetNamespaceTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // A window of `width` x `height` dialog units to create pages in.
    framework::CDialog &host(int width, int height);
    static PipeDeviceRecord record(const char *address, const char *name, int version = 2);
    static bool waitForText(CLabel *label, const QString &text);
    static std::string textOf(const CLabel *label)
    {
        return label ? label->GetWindowText().toStdString() : std::string("<none>");
    }
    // A reply as the socket gives it to its owner.
    static CInfoSnmp reply(const char *address, const QByteArray &oid, uint8_t tag, const QByteArray &value);
    // Saves the host window as <name>.png when VELMORA_SCREENSHOTS is set.
    void screenshot(const QString &name);

    harness::TempDir dir;
    CCfgDocument doc;
    MonitorContext context {.document = &doc};
    std::unique_ptr<dialogdriver::ScriptedMessageBoxes> boxes;

private:
    std::unique_ptr<framework::CDialog> m_host;
    QString m_appName;
};
