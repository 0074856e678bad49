#pragma once
// What the page tests share: a namespace per test, a configuration document
// saved into a private folder, a top-level window that hosts the pages as
// their container would, device records as the console sends them, and a
// way to wait for a label's text.
#include "engine/PipeRecords.h"
#include "monitor/core/CfgDocument.h"
#include "monitor/core/MonitorContext.h"
#include "monitor/common/Label.h"
#include "platform/framework/Dialog.h"
#include "tests/harness/NetNamespace.h"
#include "tests/harness/TempDir.h"
#include "tests/support/DialogDriver.h"

#include <QString>
#include <memory>
#include <string>

class PageHostTest : public harness::NetNamespaceTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // A window of `width` x `height` dialog units to create pages in.
    framework::CDialog &host(int width, int height);
    static PipeDeviceRecord record(const char *address, const char *name, int version = 2,
                                   const char *community = "public");
    // Runs events until the label shows `text` (true) or 5 s have passed.
    static bool waitForText(CLabel *label, const QString &text);
    static std::string textOf(const CLabel *label)
    {
        return label ? label->GetWindowText().toStdString() : std::string("<none>");
    }

    harness::TempDir dir;
    CCfgDocument doc;
    MonitorContext context {.document = &doc};
    std::unique_ptr<dialogdriver::ScriptedMessageBoxes> boxes;

private:
    std::unique_ptr<framework::CDialog> m_host;
    QString m_appName;
};
