// The console's start-up in this process, in a private network where port
// 162 is free and 198.18.0.1 is this computer's address.
#include "console/MainFrameWnd.h"
#include "engine/AppGlobals.h"
#include "console/MainApp.h"
#include "platform/core/ShowRequest.h"
#include "platform/framework/Document.h"
#include "platform/framework/FrameWnd.h"
#include "platform/core/MessageIds.h"
#include "platform/core/ProgramFolder.h"
#include "resources/Resources.h"
#include "tests/harness/EventWait.h"
#include "tests/harness/NetNamespace.h"
#include "tests/harness/TempDir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

class StartupGuiTest : public harness::NetNamespaceTest
{
protected:
    void SetUp() override
    {
        harness::NetNamespaceTest::SetUp();
        if (IsSkipped())
            return;
        const std::string runtime = m_folder.file("run");
        mkdir(runtime.c_str(), 0700);
        qputenv("XDG_RUNTIME_DIR", QByteArray::fromStdString(runtime));
        qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(m_folder.file("config")));
        platform::overrideProgramFolder(QString::fromStdString(m_folder.path()));
        resources::initialize();
    }

    harness::TempDir m_folder;
};

} // namespace

TEST_F(StartupGuiTest, ShowsTheFrameAsksForTheDefaultMapAndComesBackOnRequest)
{
    CMainApp app([] { return new CMainFrameWnd; }, [] { return new framework::CView; });
    ASSERT_TRUE(app.InitInstance());
    framework::CWnd *frame = app.m_pMainWnd;
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->GetWindowText(), QStringLiteral("Velmora"));
    EXPECT_TRUE(frame->IsWindowVisible());
    EXPECT_EQ(app.m_hMainWnd, frame->GetSafeHwnd());
    EXPECT_EQ(g_hMainFrame.load(), frame->GetSafeHwnd());
    EXPECT_EQ(g_strLocalAddress, QStringLiteral("198.18.0.1"));

    // Auto-load is off in a fresh registry: the new map beside the program.
    const QString newMap = QString::fromStdString(m_folder.file("NewMap.mapv4"));
    framework::CDocument *map = static_cast<framework::CFrameWnd *>(frame)->GetActiveDocument();
    ASSERT_NE(map, nullptr);
    EXPECT_TRUE(harness::pumpUntil([&] { return map->GetPathName() == newMap; })) << qPrintable(map->GetPathName());
    EXPECT_EQ(g_strNewMapTitle, QStringLiteral("NewMap"));

    // Without a system tray the close box only minimises it; a second
    // copy's request brings it back.
    frame->SendMessage(WM_CLOSE);
    EXPECT_TRUE(frame->IsIconic());
    EXPECT_TRUE(AskWindowToShow(QStringLiteral("Velmora")));
    EXPECT_TRUE(harness::pumpUntil([&] { return frame->IsWindowVisible() && !frame->IsIconic(); }));
}
