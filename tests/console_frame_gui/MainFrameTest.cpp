// The main window around the two views: its bars and texts, the settings it
// keeps in the registry, the commands of its menus and the router's share
// of the notification thread's messages.
#include "MainFrameFixture.h"
#include "engine/ConsoleMessages.h"
#include "engine/LangString.h"
#include "engine/PelwickIds.h"
#include "engine/TrapEventQueue.h"
#include "engine/ThreadNamedPipe.h"
#include "engine/TrapLog.h"
#include "platform/framework/StatusBar.h"
#include "platform/framework/ToolBar.h"
#include "tests/harness/OtherUser.h"
#include "tests/support/MapNodes.h"

#include <QAction>
#include <QCoreApplication>
#include <QFileInfo>
#include <QLabel>
#include <QFile>
#include <QMainWindow>
#include <QMenu>
#include <QTest>
#include <QSplitter>
#include <sys/stat.h>
#include <filesystem>
#include <future>
#include <memory>

using mainframe::readValue;
using mainframe::utf16;
using mainframe::writeValue;

namespace {

// Returns the text of one item of one popup, found by position. A missing menu or popup gives an
// empty string, so the comparison fails instead of dereferencing null.
QString menuText(framework::CMenu *menu, int popup, int position)
{
    framework::CMenu *sub = menu ? menu->GetSubMenu(popup) : nullptr;
    return sub ? sub->GetMenuString(UINT(position), framework::MF_BYPOSITION) : QString();
}

// Three nodes: a group named "Server room", the device UPS-A and the device UPS-B. Later checks
// count these three to tell whether a map was emptied.
QList<Node> sampleMap()
{
    return {mapnodes::treeNode(NodeKind::Group, 10, 0, 1, "Server room"),
            mapnodes::treeNode(NodeKind::Device, 11, 10, 2, "UPS-A", "127.0.0.2"),
            mapnodes::treeNode(NodeKind::Device, 12, 0, 1, "UPS-B", "127.0.0.3")};
}

} // namespace

// A map file of the sample map, written by the console's own document: a
// document of its own would start worker threads that outlive it.
#define writeMap(path)                                                                                                 \
    do {                                                                                                               \
        {                                                                                                              \
            platform::CAutoCriticalSection lock(&g_csDocument);                                                       \
            m_document->m_nodeList = sampleMap();                                                                      \
        }                                                                                                              \
        ASSERT_TRUE(m_document->WriteMapFile(path));                                                                   \
    } while (false)

TEST_F(MainFrame, WindowShowsItsBarsPanesAndMenusInTheTableTexts)
{
    // This is installed before the console starts, so every time-of-day reading gives 15:07 today.
    // That fixes the clock pane's text below as "PM 15:07".
    const mainframe::TimeOfDayClock afternoon(QTime(15, 7));
    startConsole();

    CToolBar *toolBar = frame()->GetToolBar();
    ASSERT_NE(toolBar, nullptr);
    // Twenty-two entries, separators included; the second entry is a separator.
    EXPECT_EQ(toolBar->GetCount(), 22);
    EXPECT_EQ(toolBar->GetItemID(1), ID_SEPARATOR);
    EXPECT_EQ(toolBar->GetToolTipText(framework::ID_FILE_NEW), "New");
    EXPECT_EQ(toolBar->GetToolTipText(ID_JUMP_TO_PARENT_GROUP), "Jump to parent group");
    EXPECT_EQ(toolBar->GetToolTipText(ID_HELP_CONTENT), "Help");

    CStatusBar *status = frame()->GetStatusBar();
    ASSERT_NE(status, nullptr);
    // Asserted rather than expected, because the loop reads panes 1 to 6, which must exist.
    ASSERT_EQ(status->GetCount(), 7);
    const QStringList texts = {"Date:", "Time:", "IP:", "Trap:", "Severity"};
    // Both arrays are indexed by pane minus one: pane 1 wants id 50004 and at least 80 pixels, and
    // pane 6 wants 50000 and 50. Only panes 1 to 5 have a fixed text; pane 6 is the clock's.
    const UINT ids[] = {50004, 50005, 50002, 50001, 50003, 50000};
    const int widths[] = {80, 80, 200, 380, 120, 50};
    for (int pane = 1; pane < 7; ++pane) {
        UINT id = 0, style = 0;
        int width = 0;
        status->GetPaneInfo(pane, id, style, width);
        EXPECT_EQ(id, ids[pane - 1]);
        EXPECT_GE(width, widths[pane - 1]) << "the panes' texts fit";
        if (pane < 6) {
            EXPECT_EQ(status->GetPaneText(pane), texts[pane - 1]);
        }
    }
    // The clock pane is filled some time after start, not at once, hence the pumping until it
    // holds text.
    EXPECT_TRUE(harness::pumpUntil([&] { return !status->GetPaneText(6).isEmpty(); }));
    EXPECT_EQ(status->GetPaneText(6), "PM 15:07");

    framework::CMenu *menu = m_frame->GetMenu();
    EXPECT_EQ(menuText(menu, 0, 0), "&New   Ctrl+N");
    EXPECT_EQ(menuText(menu, 0, 7), "E&xit");
    EXPECT_EQ(menuText(menu, 2, 10), "ATS Log");
    EXPECT_EQ(menuText(menu, 3, 11), "IP version Selection");
    EXPECT_EQ(menuText(menu, 4, 3), "About Velmora");
    EXPECT_EQ(menu->GetMenuState(ID_VIEW_ICON_STYLE, framework::MF_BYCOMMAND) & framework::MF_CHECKED, framework::MF_CHECKED);
    EXPECT_EQ(menu->GetMenuState(ID_AUTOLOAD_MAP, framework::MF_BYCOMMAND) & framework::MF_CHECKED, 0u);
    EXPECT_EQ(menuText(frame()->GetTrayMenu(), 0, 0), "Open Velmora");
    EXPECT_EQ(menuText(frame()->GetTrayMenu(), 0, 3), "Exit");
    // No system tray under the test's platform: the icon is kept, not shown.
    EXPECT_TRUE(framework::trayIconExists(m_frame->GetSafeHwnd(), 103));

    // With a map open, as the operator sees it.
    const QString path = inFolder("Site.mapv4");
    // writeMap fills the console's own document under g_csDocument and writes it, so the file
    // opened next holds the sample map.
    writeMap(path);
    ASSERT_TRUE(m_document->OnOpenDocument(path));
    m_document->UpdateAllViews(nullptr);
    m_frame->GetWidget()->resize(1100, 600);
    auto *splitter = m_frame->GetMainWindow()->findChild<QSplitter *>();
    ASSERT_NE(splitter, nullptr);
    // The splitter's sizes settle through the event loop after the resize. The left view is
    // expected at 250 pixels before the screenshot.
    harness::pumpUntil([&] { return splitter->sizes().value(0) == 250; });
    EXPECT_EQ(splitter->sizes().value(0), 250);
    dialogdriver::DialogDriver(m_frame->GetWidget()).screenshot("w13-main-window");
}

TEST_F(MainFrame, OpeningAMapEmptiesTheDeviceMonitorAndStoresTheMapAsTheOneToLoad)
{
    startConsole();
    const QString path = inFolder("Site.mapv4");
    writeMap(path);
    {
        // The stale value, set under g_csSnmp, lets the next check show that opening the map
        // replaced it rather than leaving what was there.
        platform::CAutoCriticalSection lock(&g_csSnmp);
        g_strLocalAddress = QStringLiteral("stale");
    }
    ASSERT_TRUE(m_document->OnOpenDocument(path));
    EXPECT_EQ(g_strLocalAddress, "198.18.0.1") << "the load collects this computer's addresses itself";
    // Opening a map clears the device monitor over its pipe.
    EXPECT_TRUE(monitorReceives(pipetest::message("DELETE_ALL_DEVICE")));
    // value_or gives an empty Stored when the value is missing, so a missing value fails the
    // comparison. text() cuts the UTF-16 bytes at their first NUL.
    EXPECT_EQ(readValue("LoadMap", "MapFilePath").value_or(mainframe::Stored{}).text(), path);
    // The stored word has no terminating NUL, hence utf16 with withNul false. Opening a map stores
    // autoload as "disable".
    EXPECT_EQ(readValue("LoadMap", "EnableAutoLoad").value_or(mainframe::Stored{}).bytes, utf16("disable", false));
}

TEST_F(MainFrame, ForeignFileKeepsTheListSortAndStyleItCarries)
{
    startConsole();
    QByteArray foreign = QByteArray::fromHex("11111111" "00ff0000" "fffeff00" "03000000" "02000000" "09020000");
    const QString path = inFolder("foreign.mapv4");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(foreign);
    file.close();
    // The open's result is not checked. What counts is one format-error box, and that the document
    // keeps the sort column, order, list style and white background it read while its node list
    // stays empty.
    m_document->OnOpenDocument(path);
    EXPECT_EQ(m_boxes.texts().filter("The Map File Format Error !").size(), 1);
    EXPECT_EQ(m_document->m_nSortColumn, 3);
    EXPECT_EQ(m_document->m_nSortOrder, 2);
    EXPECT_EQ(m_document->m_dwListStyle, 521u);
    EXPECT_EQ(m_document->m_dwBackColor, 0xFFFFFFu);
    EXPECT_TRUE(m_document->m_nodeList.isEmpty());
}

TEST_F(MainFrame, SaveAsAddsTheExactExtensionAndAsksBeforeReplacingAFile)
{
    startConsole();
    // Each Save As takes the next queued path, and an empty queue answers as cancelled.
    mainframe::ScriptedFileDialogs dialogs;
    struct Case
    {
        QString chosen;
        QString saved;
    };
    // The extension is added unless the name ends in exactly ".mapv4". So "site" becomes
    // "site.mapv4", "site.MAPV4" differs in case and becomes "site.MAPV4.mapv4", and "hall.mapv4"
    // stays as chosen.
    const Case cases[] = {{inFolder("site"), inFolder("site.mapv4")},
                          {inFolder("site.MAPV4"), inFolder("site.MAPV4.mapv4")},
                          {inFolder("hall.mapv4"), inFolder("hall.mapv4")}};
    for (const Case &c : cases) {
        dialogs.answers = {c.chosen};
        command(ID_FILE_SAVE_MAP_AS);
        EXPECT_TRUE(QFile::exists(c.saved)) << qPrintable(c.chosen);
        // The mask selects the group and other read, write and execute bits of QFile's
        // permissions; all of them must be clear.
        EXPECT_EQ(QFile::permissions(c.saved) & 0x0077, 0) << "owner-only";
        EXPECT_EQ(readValue("LoadMap", "MapFilePath").value_or(mainframe::Stored{}).text(), c.saved);
    }
    // The dialog receives one filter string in the bar-separated form, checked on the first
    // request.
    EXPECT_EQ(dialogs.requests.value(0).filter, "Map Files(*.mapv4)|*.mapv4||");

    // An existing file: No keeps it, Yes replaces it.
    {
        platform::CAutoCriticalSection lock(&g_csDocument);
        // With nodes in the document, a replacing save writes a larger file than the one saved
        // before, so the file's size tells a kept file from a replaced one.
        m_document->m_nodeList = sampleMap();
    }
    const QString existing = inFolder("hall.mapv4");
    const qint64 before = QFileInfo(existing).size();
    // The next message box, the question about the existing file, is answered No.
    m_boxes.answerNext(IDNO);
    dialogs.answers = {existing};
    command(ID_FILE_SAVE_MAP_AS);
    EXPECT_EQ(QFileInfo(existing).size(), before);
    EXPECT_TRUE(m_boxes.texts().last().contains("already exists"));
    m_boxes.answerNext(IDYES);
    dialogs.answers = {existing};
    command(ID_FILE_SAVE_MAP_AS);
    EXPECT_GT(QFileInfo(existing).size(), before);

    // Cancelled: nothing written.
    dialogs.answers = {QString()};
    command(ID_FILE_SAVE_MAP_AS);
    // A cancelled dialog leaves the stored map path at the file saved last.
    EXPECT_EQ(g_strMapFilePath, existing);
}

TEST_F(MainFrame, MessagePaneTellsWhatTheMenuItemOrButtonUnderTheMouseDoes)
{
    startConsole();
    CStatusBar *status = frame()->GetStatusBar();
    EXPECT_EQ(status->GetPaneText(0), "Ready");
    QMenu *file = m_frame->GetMenu()->GetSubMenu(0)->GetQMenu();
    // The File menu is opened as a popup, then the pointer rests on its fifth action. The prompt
    // reaches pane 0 through the event loop.
    file->popup(m_frame->GetWidget()->mapToGlobal(QPoint(10, 10)));
    ASSERT_TRUE(harness::pumpUntil([&] { return file->isVisible(); }));
    const QList<QAction *> items = file->actions();
    QTest::mouseMove(file, file->actionGeometry(items.value(4)).center()); // Save
    EXPECT_TRUE(harness::pumpUntil([&] { return status->GetPaneText(0) == "Save the map to its file"; }))
        << qPrintable(status->GetPaneText(0));
    file->hide();
    // Hiding the menu puts the idle text back at once.
    EXPECT_EQ(status->GetPaneText(0), "Ready");

    // The toolbar's buttons fly by with the same prompts.
    QWidget *button = frame()->GetToolBar()->widgetForAction(frame()->GetToolBar()->action(ID_VIEW_OPEN_QUORLANE));
    ASSERT_NE(button, nullptr);
    // Hovering the device monitor's toolbar button gives its prompt in pane 0.
    QTest::mouseMove(button, button->rect().center());
    EXPECT_TRUE(harness::pumpUntil([&] { return status->GetPaneText(0) == "Open the device monitor"; }))
        << qPrintable(status->GetPaneText(0));
}

TEST_F(MainFrame, CtrlSSavesOnItsFirstPressOnly)
{
    startConsole();
    // Named here, not by the start-up's posted NewMap step, which a busy
    // machine may not have reached yet.
    const QString path = inFolder("keys.mapv4");
    // With a path set, a save has a file to write, so the file appearing is the sign that the key
    // saved.
    m_document->SetPathName(path);
    // Character 19 is Ctrl+S, and the high word carries scan code 31. The 0x4000 in it sets
    // lParam's bit 30, meaning the key was already down, and that must not save.
    m_frame->SendMessage(WM_CHAR, 19, MAKELPARAM(1, 31 | 0x4000)); // held key repeating
    EXPECT_FALSE(QFile::exists(path));
    // The same key without bit 30 is a first press and writes the file.
    m_frame->SendMessage(WM_CHAR, 19, MAKELPARAM(1, 31));
    EXPECT_TRUE(QFile::exists(path));
}

TEST_F(MainFrame, AutoloadMapWritesItsWordAndFollowsTheCheckMark)
{
    startConsole();
    framework::CMenu *menu = m_frame->GetMenu();
    // Each command flips the setting: the registry word and the check mark change together, first
    // "enable" then "disable", stored without a NUL.
    command(ID_AUTOLOAD_MAP);
    EXPECT_EQ(readValue("LoadMap", "EnableAutoLoad").value_or(mainframe::Stored{}).bytes, utf16("enable", false));
    EXPECT_EQ(menu->GetMenuState(ID_AUTOLOAD_MAP, framework::MF_BYCOMMAND) & framework::MF_CHECKED, framework::MF_CHECKED);
    command(ID_AUTOLOAD_MAP);
    EXPECT_EQ(readValue("LoadMap", "EnableAutoLoad").value_or(mainframe::Stored{}).bytes, utf16("disable", false));
    EXPECT_EQ(menu->GetMenuState(ID_AUTOLOAD_MAP, framework::MF_BYCOMMAND) & framework::MF_CHECKED, 0u);
}

TEST_F(MainFrame, StartKeepsEveryStoredSettingAndWritesOnlyTheMissingDefaults)
{
    // The user's log folder, a damaged wait time, and load-map values that
    // cannot be read (too long, of the wrong type).
    writeValue("LogView", "Log View Path", platform::REG_SZ, utf16("/srv/ups-logs", true));
    // Stored as REG_DWORD; start must keep it as it is rather than rewrite it as a default.
    writeValue("ATSLog", "WaitTime", platform::REG_DWORD, QByteArray("\x05\x00\x00\x00", 4));
    writeValue("LoadMap", "EnableAutoLoad", platform::REG_DWORD, QByteArray("\x01\x00\x00\x00", 4));
    // 300 characters plus the NUL come to 602 bytes. Start must keep them byte for byte, even
    // though the console cannot read them.
    const QByteArray longPath = utf16(QString(300, u'x'), true);
    writeValue("LoadMap", "MapFilePath", platform::REG_SZ, longPath);
    startConsole();

    EXPECT_EQ(readValue("LogView", "Log View Path")->text(), "/srv/ups-logs");
    // Missing values get their defaults: SaveLog "enable" and WaitTime "60", each stored without a
    // NUL.
    EXPECT_EQ(readValue("LogView", "SaveLog")->bytes, utf16("enable", false));
    EXPECT_EQ(readValue("LogView", "WaitTime")->bytes, utf16("60", false));
    EXPECT_EQ(readValue("ATSLog", "WaitTime")->type, platform::REG_DWORD);
    // The ATS log folder defaults to the program folder, stored with its terminating NUL.
    EXPECT_EQ(readValue("ATSLog", "ATS Log Path")->bytes, utf16(platform::programFolder(), true));
    EXPECT_TRUE(readValue("E-Mail", "x") == std::nullopt && readValue("SMS", "x") == std::nullopt);
    // The unreadable autoload value leaves autoload off.
    EXPECT_EQ(g_bAutoLoadMap, 0);
    EXPECT_EQ(readValue("LoadMap", "EnableAutoLoad")->type, platform::REG_DWORD);
    EXPECT_EQ(readValue("LoadMap", "MapFilePath")->bytes, longPath);
    // Start shows no message box for any of these values.
    EXPECT_TRUE(m_boxes.boxes().isEmpty()) << qPrintable(m_boxes.texts().join('\n'));
}

TEST_F(MainFrame, OpenQuorlaneShowsTheDeviceMonitor)
{
    startConsole();
    command(ID_VIEW_OPEN_QUORLANE);
    // The menu command sends SHOW_QUORLANE to the device monitor over the pipe.
    EXPECT_TRUE(monitorReceives(pipetest::message("SHOW_QUORLANE")));
    // The toolbar's button is the same command, offered once the map holds a device.
    QAction *button = frame()->GetToolBar()->action(ID_VIEW_OPEN_QUORLANE);
    // With no device in the map the button is disabled. The update that enables it runs in the
    // event loop, hence the pumping.
    EXPECT_TRUE(harness::pumpUntil([&] { return !button->isEnabled(); }));
    {
        platform::CAutoCriticalSection lock(&g_csDocument);
        // A device node at level 1, added under g_csDocument, is enough to enable the button.
        Node device;
        device.m_cKind = NodeKind::Device;
        device.m_cLevel = 1;
        device.m_strIP = QStringLiteral("127.0.0.2");
        m_document->m_nodeList << device;
    }
    ASSERT_TRUE(harness::pumpUntil([&] { return button->isEnabled(); }));
    // Triggering the button sends the same message as the menu command.
    button->trigger();
    EXPECT_TRUE(monitorReceives(pipetest::message("SHOW_QUORLANE")));
}

// A device monitor that has ended is started again from the program's
// folder and asked to show itself once it has connected; with none there,
// a box says why.
TEST_F(MainFrame, OpenQuorlaneStartsAnEndedMonitorAgainOrSaysWhy)
{
    startConsole();
    CThreadNamedPipe *link = MonitorPipe();
    ASSERT_TRUE(link);
    // Closing the test's client makes the link see the monitor gone. The wait makes sure it has
    // done so before the command.
    m_monitor.close();
    ASSERT_TRUE(harness::pumpUntil([&] { return !link->HasClient(); }));

    const QString path = QString::fromStdString(m_folder.file("Quorlane"));
    command(ID_VIEW_OPEN_QUORLANE);
    // With no program at the path there is exactly one box, naming the path and the system's error
    // text.
    ASSERT_EQ(m_boxes.texts().size(), 1);
    EXPECT_EQ(m_boxes.texts()[0],
              QStringLiteral("Quorlane cannot be started from %1: No such file or directory").arg(path));

    // The real device monitor beside the program: it starts, makes its
    // configuration beside itself and takes the pipe.
    std::filesystem::copy_file(QUORLANE_PROGRAM, path.toStdString());
    // Set in the console's environment before the start, so the started program inherits it; it is
    // unset again at the end.
    qputenv("VELMORA_MESSAGE_BOXES", "stderr");
    command(ID_VIEW_OPEN_QUORLANE);
    EXPECT_TRUE(ConsoleApp()->DeviceMonitorRunning());
    // A real process must start and connect, so the wait allows up to 20 seconds.
    ASSERT_TRUE(harness::pumpUntil([&] { return link->HasClient(); }, std::chrono::seconds(20)));
    EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(m_folder.file("Quorlane.cfg"))));
    // Still one box: the successful start added none.
    EXPECT_EQ(m_boxes.texts().size(), 1);
    // Its orderly end, as at the console's: it goes, and the console sees it.
    link->WriteCommand(PIPE_CLOSE_QUORLANE);
    // The console must both lose the pipe client and see the process end before the test goes on.
    ASSERT_TRUE(harness::pumpUntil([&] { return !link->HasClient() && !ConsoleApp()->DeviceMonitorRunning(); },
                                   std::chrono::seconds(20)));
    qunsetenv("VELMORA_MESSAGE_BOXES");
}

// "Open Quorlane" just as the device monitor ends: while the link still
// counts it, and once the link has let it go but its process still runs.
// Either way a new one is started and shows itself; a second click while
// that one starts starts no other.
TEST_F(MainFrame, OpenQuorlaneAsTheMonitorEndsStartsANewOneThatShows)
{
    // A device monitor that counts its starts and runs for a while, so the
    // program sees it running after it has left the link.
    const QString path = inFolder(QStringLiteral("Quorlane"));
    const QString starts = inFolder(QStringLiteral("starts"));
    {
        QFile script(path);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        // Each start appends one line to the starts file, then the script sleeps ten seconds. Its
        // process therefore keeps running after its pipe client is closed.
        script.write(QStringLiteral("#!/bin/sh\necho started >> '%1'\nexec sleep 10\n").arg(starts).toUtf8());
        script.setPermissions(script.permissions() | QFileDevice::ExeOwner);
    }
    // Counts the lines of the starts file, giving 0 while the file does not exist yet.
    const auto startCount = [&] {
        QFile file(starts);
        return file.open(QIODevice::ReadOnly) ? int(file.readAll().count('\n')) : 0;
    };
    startConsole();
    // The console starts one device monitor of its own at start-up, so the count reaches 1.
    ASSERT_TRUE(harness::pumpUntil([&] { return startCount() == 1; }));
    CThreadNamedPipe *link = MonitorPipe();
    ASSERT_TRUE(link);
    const QString pipe = m_runtime.path(QStringLiteral("Velmora"));

    // The client that leaves in each round: first the fixture's, then the client connected in the
    // round before.
    pipetest::RawClient *leaving = &m_monitor;
    // Kept outside the loop, so each round's client stays connected until the next round closes
    // it.
    pipetest::RawClient next[2];
    for (const bool linkStillCountsIt : {true, false}) {
        SCOPED_TRACE(linkStillCountsIt);
        const int before = startCount();
        // Shared, so the hook keeps both promises alive for as long as it holds them, whichever
        // thread runs it.
        auto seenGone = std::make_shared<std::promise<void>>();
        auto clicked = std::make_shared<std::promise<void>>();
        std::future<void> gone = seenGone->get_future();
        if (linkStillCountsIt)
            link->SetClientGoneHook([link, seenGone, done = clicked->get_future().share()] {
                link->SetClientGoneHook({});
                seenGone->set_value();
                done.wait();
            });
        leaving->close();
        if (linkStillCountsIt) {
            // Waits until the hook is running, so the link still reports a client when the command
            // comes.
            gone.wait();
            ASSERT_TRUE(link->HasClient());
        } else {
            // In the second round the link has let the client go, yet the sleeping script is still
            // running.
            ASSERT_TRUE(harness::pumpUntil([&] { return !link->HasClient(); }));
            ASSERT_TRUE(ConsoleApp()->DeviceMonitorRunning());
        }
        command(ID_VIEW_OPEN_QUORLANE);
        // The blocked hook is released only after the command, so the command met a link that
        // still counted the old client.
        clicked->set_value();
        // Either way there is exactly one new start.
        EXPECT_TRUE(harness::pumpUntil([&] { return startCount() == before + 1; }));
        // Not yet connected, the new one is not started twice.
        command(ID_VIEW_OPEN_QUORLANE);
        // Posted work and 300 ms are given for any second start to show up in the count.
        harness::pumpPosted();
        harness::pumpFor(std::chrono::milliseconds(300));
        EXPECT_EQ(startCount(), before + 1);

        pipetest::RawClient &started = next[linkStillCountsIt ? 0 : 1];
        // Connects to the pipe once it exists. The first message the console sends on this new
        // connection must be SHOW_QUORLANE.
        ASSERT_TRUE(harness::pumpUntil([&] { return QFileInfo::exists(pipe) && started.connectTo(pipe); }));
        std::string first;
        ASSERT_TRUE(started.receive(&first));
        EXPECT_EQ(first, pipetest::message("SHOW_QUORLANE"));
        // The next round closes this client.
        leaving = &started;
    }
    EXPECT_TRUE(m_boxes.boxes().isEmpty()) << qPrintable(m_boxes.texts().join('\n'));
}

TEST_F(MainFrame, WrongPinNoticeSwitchesPinAuthenticationOffAndOtherNoticesDoNot)
{
    writeValue("SMS", "Authentication", platform::REG_SZ, utf16("Enable", false));
    startConsole();
    // An ordinary notice posted as WM_SHOW_MESSAGE, its text owned by the message. It is shown
    // with the caption "Message" and leaves authentication on.
    platform::PostMessage(m_frame->GetSafeHwnd(), WM_SHOW_MESSAGE, std::make_unique<QString>("Test SMS was sent."),
                          MB_ICONINFORMATION);
    ASSERT_TRUE(harness::pumpUntil([&] { return m_boxes.boxes().size() == 1; }));
    EXPECT_EQ(readValue("SMS", "Authentication")->bytes, utf16("Enable", false));
    EXPECT_EQ(m_boxes.boxes()[0].caption, "Message");

    platform::PostMessage(m_frame->GetSafeHwnd(), WM_SHOW_MESSAGE,
                          std::make_unique<QString>(LoadLangString(IDS_PIN_WRONG)), MB_ICONERROR);
    ASSERT_TRUE(harness::pumpUntil([&] { return m_boxes.boxes().size() == 2; }));
    EXPECT_EQ(readValue("SMS", "Authentication")->bytes, utf16("Disable", false));
    // The box keeps the icon style the message carried.
    EXPECT_EQ(m_boxes.boxes()[1].style, UINT(MB_ICONERROR));
}

TEST_F(MainFrame, WrongPinNoticeInTheLoadedLanguageCountsToo)
{
    // The doubled backslash puts a literal backslash and n into the text, as written in the
    // language file.
    const QString translated = QStringLiteral("PIN 碼錯誤！\\n簡訊服務已停止。");
    QFile library(inFolder("0404.Dll"));
    ASSERT_TRUE(library.open(QIODevice::WriteOnly));
    // The language file is written as id, tab and text lines. Its texts are the ones the console
    // shows below.
    library.write(QStringLiteral("60549\t%1\n60830\t訊息\n").arg(translated).toUtf8());
    library.close();
    writeValue("SMS", "Authentication", platform::REG_SZ, utf16("Enable", false));
    startConsole();

    platform::PostMessage(m_frame->GetSafeHwnd(), WM_SHOW_MESSAGE, std::make_unique<QString>(LoadLangString(IDS_PIN_WRONG)),
                          MB_ICONERROR);
    ASSERT_TRUE(harness::pumpUntil([&] { return m_boxes.boxes().size() == 1; }));
    // The translated wrong-PIN text is recognised too and disables authentication. The caption
    // also comes from the loaded file.
    EXPECT_EQ(readValue("SMS", "Authentication")->bytes, utf16("Disable", false));
    EXPECT_EQ(m_boxes.boxes()[0].caption, QStringLiteral("訊息"));
}

TEST_F(MainFrame, IpVersionSwitchEmptiesTheMapAndStartsANewTrapLogPeriod)
{
    startConsole();
    {
        platform::CAutoCriticalSection lock(&g_csDocument);
        m_document->m_nodeList = sampleMap();
    }
    // Taken before the switch, so the period stamp can be compared after it.
    const QString periodBefore = g_strPeriodDate + g_strPeriodTime;
    // A new second for the new start record.
    const QString startedAt = GetDateTimeText();
    // Waits into a new second, so the new period's start stamp cannot equal the old one.
    ASSERT_TRUE(harness::pumpUntil([&] { return GetDateTimeText() != startedAt; }));
    dialogdriver::NextModal choose([](dialogdriver::DialogDriver &d) {
        // The dialog opens with 1206 checked. Choosing 1207 and then OK sets g_nIpMode to 0.
        EXPECT_TRUE(d.isChecked(1206));
        d.setChecked(1207, true);
        d.screenshot("w13-ip-version-selection");
        d.click(IDOK);
    });
    command(ID_IP_VERSION_SELECTION);
    EXPECT_EQ(g_nIpMode, 0);
    // The switch clears the device monitor and empties the map.
    EXPECT_TRUE(monitorReceives(pipetest::message("DELETE_ALL_DEVICE")));
    EXPECT_TRUE(m_document->m_nodeList.isEmpty());
    // The new map's name, ending in ".mapv6", is set later through the event loop.
    harness::pumpUntil([&] { return m_document->GetPathName().endsWith("NewMap.mapv6"); });
    EXPECT_TRUE(m_document->GetPathName().endsWith("/NewMap.mapv6")) << qPrintable(m_document->GetPathName());
    EXPECT_NE(g_strPeriodDate + g_strPeriodTime, periodBefore);
    QStringList period;
    // The current period holds only its start-up record.
    ReadTrapLog(TrapLogScope::CurrentPeriod, [&](const TrapLogLine &l) { period << l.text; });
    ASSERT_EQ(period.size(), 1);
    EXPECT_TRUE(period[0].contains("^Velmora^Velmora^Velmora Start Up !!^")) << qPrintable(period[0]);
}

TEST_F(MainFrame, IpVersionSwitchOfAModifiedMapIsCancelledByTheSaveQuestion)
{
    startConsole();
    {
        platform::CAutoCriticalSection lock(&g_csDocument);
        m_document->m_nodeList = sampleMap();
    }
    m_document->SetModifiedFlag(TRUE);
    // Cancel answers the save question for the modified map, and that cancels the whole switch:
    // the mode stays 1 and the three nodes stay.
    m_boxes.answerNext(IDCANCEL);
    dialogdriver::NextModal choose([](dialogdriver::DialogDriver &d) {
        d.setChecked(1207, true);
        d.click(IDOK);
    });
    command(ID_IP_VERSION_SELECTION);
    EXPECT_EQ(m_boxes.texts(), QStringList{"Save changes to file?"});
    EXPECT_EQ(g_nIpMode, 1);
    EXPECT_EQ(m_document->m_nodeList.size(), 3);

    // The same version again does nothing at all.
    dialogdriver::NextModal same([](dialogdriver::DialogDriver &d) { d.click(IDOK); });
    // OK with the current choice left unchanged.
    command(ID_IP_VERSION_SELECTION);
    EXPECT_EQ(m_document->m_nodeList.size(), 3);
    std::string message;
    // No pipe message arrives within 300 ms, so nothing was sent to the device monitor.
    EXPECT_FALSE(m_monitor.receive(&message, 300)) << message;
}

TEST_F(MainFrame, StatusBarShowsTheLastTrapUntilThatVeryTrapIsAcknowledged)
{
    startConsole();
    TrapSet trap;
    trap.m_strDate = "05/03/2026";
    trap.m_strTime = "07:08:09";
    trap.m_strIP = "127.0.0.2";
    trap.m_strMessage = "The UPS has switched to battery backup power.";
    trap.m_cSeverity = 4;
    // Taken in one go, the traps leave the bar as if shown one by one: the
    // last trap's texts, and the last severity the pane has a word for.
    TrapSet earlier = trap;
    earlier.m_strIP = "127.0.0.9";
    earlier.m_cSeverity = 5;
    TrapSet unnamed = trap;
    unnamed.m_cSeverity = 9;
    const TrapSet traps[] = {earlier, trap, unnamed};
    // All three traps are queued at once and handled by one WM_TRAP_EVENTS. Severity 9 has no
    // word, so the pane keeps Warning from severity 4, while the date and IP come from the last
    // trap.
    TrapEventQueue::instance().add(traps);
    platform::PostMessage(m_frame->GetSafeHwnd(), WM_TRAP_EVENTS, 0, 0);
    CStatusBar *status = frame()->GetStatusBar();
    ASSERT_TRUE(harness::pumpUntil([&] { return status->GetPaneText(5) == "Severity:Warning"; }));
    EXPECT_EQ(status->GetPaneText(1), "Date:05/03/2026");
    EXPECT_EQ(status->GetPaneText(3), "IP:127.0.0.2");
    // Handling the message drains the queue.
    EXPECT_EQ(TrapEventQueue::instance().size(), 0u);
    // The date, time and severity panes show their whole texts, the longest severity too.
    trap.m_cSeverity = 3;
    const TrapSet information[] = {trap};
    TrapEventQueue::instance().add(information);
    platform::PostMessage(m_frame->GetSafeHwnd(), WM_TRAP_EVENTS, 0, 0);
    ASSERT_TRUE(harness::pumpUntil([&] { return status->GetPaneText(5) == "Severity:Information"; }));
    // The date, time and severity labels are as wide as their texts need. This is checked with
    // Information, the longest severity word.
    for (int pane : {1, 2, 5}) {
        QLabel *label = status->paneLabel(pane);
        EXPECT_LE(label->sizeHint().width(), label->width()) << qPrintable(label->text());
    }

    TrapSet other = trap;
    other.m_strTime = "07:08:10";
    // An acknowledgement for a trap one second later does not match the trap shown, so the panes
    // stay.
    platform::SendMessage(m_frame->GetSafeHwnd(), WM_TRAP_ACKNOWLEDGED, std::make_unique<TrapSet>(other));
    EXPECT_EQ(status->GetPaneText(2), "Time:07:08:09");
    // Acknowledging the very trap shown returns the panes to their bare captions.
    platform::SendMessage(m_frame->GetSafeHwnd(), WM_TRAP_ACKNOWLEDGED, std::make_unique<TrapSet>(trap));
    EXPECT_EQ(status->GetPaneText(2), "Time:");
    EXPECT_EQ(status->GetPaneText(5), "Severity");
}

// A toolbar prompt is read whole: one that the message pane cannot hold, at
// the window's first size, takes the whole bar while it shows; one that fits
// leaves the other panes in place; the idle text gives them back.
TEST_F(MainFrame, ToolbarPromptsShowWholeAndGiveThePanesBack)
{
    startConsole();
    QMainWindow *window = frame()->GetMainWindow();
    ASSERT_TRUE(window->isVisible());
    CStatusBar *status = frame()->GetStatusBar();
    QLabel *message = status->paneLabel(0);
    QAction *addGroup = frame()->GetToolBar()->action(ID_EDIT_ADD_GROUP);
    const QString prompt = LoadLangString(ID_EDIT_ADD_GROUP);
    // Delivers posted events and processes pending ones, then reads the message pane, so updates
    // from a hover or leave are in place.
    const auto settled = [&] {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        return message->text();
    };
    const auto promptReadWhole = [&] {
        return message->fontMetrics().horizontalAdvance(prompt) <= message->contentsRect().width();
    };
    // Whatever the pointer of earlier tests rests on is left first.
    QEvent leave(QEvent::Leave);
    // A Leave sent to the toolbar ends any hover left by earlier tests.
    QCoreApplication::sendEvent(frame()->GetToolBar(), &leave);
    ASSERT_EQ(settled(), "Ready");
    // At the window's first size the prompt is wider than the message pane.
    EXPECT_LT(message->width(), message->fontMetrics().horizontalAdvance(prompt)) << "the first size leaves no room";

    addGroup->hover();
    ASSERT_EQ(settled(), prompt);
    // The prompt fits because every other pane is hidden while it shows.
    EXPECT_TRUE(promptReadWhole()) << message->width();
    for (int pane = 1; pane < status->GetCount(); ++pane)
        EXPECT_FALSE(status->paneLabel(pane)->isVisible()) << pane;

    QCoreApplication::sendEvent(frame()->GetToolBar(), &leave);
    ASSERT_EQ(settled(), "Ready");
    for (int pane = 1; pane < status->GetCount(); ++pane)
        EXPECT_TRUE(status->paneLabel(pane)->isVisible()) << pane;
    EXPECT_EQ(status->GetPaneText(4), "Trap:");

    // Wide enough for the prompt to fit beside the other panes.
    window->resize(2400, 700);
    settled();
    addGroup->hover();
    ASSERT_EQ(settled(), prompt);
    EXPECT_TRUE(promptReadWhole());
    EXPECT_TRUE(status->paneLabel(4)->isVisible()) << "a prompt that fits leaves the panes";
}

TEST_F(MainFrame, HelpContentOpensTheLanguagesHelpFileOrSaysItIsMissing)
{
    startConsole();
    mainframe::RecordingShell shell;
    // With no help file the shell is not asked, and one box names the missing file.
    command(ID_HELP_CONTENT);
    EXPECT_TRUE(shell.opened.isEmpty());
    ASSERT_EQ(m_boxes.texts().size(), 1);
    EXPECT_TRUE(m_boxes.texts()[0].contains("htmlhelp.chm")) << qPrintable(m_boxes.texts()[0]);

    // An empty file of that name is enough to be opened through the shell.
    QFile help(inFolder("htmlhelp.chm"));
    ASSERT_TRUE(help.open(QIODevice::WriteOnly));
    help.close();
    command(ID_HELP_CONTENT);
    EXPECT_EQ(shell.opened, QStringList{inFolder("htmlhelp.chm")});
}

// The program's folder may be one others write in (sticky here): another
// user's help file there, or their link, is not opened, and a box says why.
// Root's own link to the help kept elsewhere, as a package may make it, is.
TEST_F(MainFrame, HelpContentOpensNoHelpFileAnotherUserPutBesideTheProgram)
{
    startConsole();
    mainframe::RecordingShell shell;
    // World-writable with the sticky bit, like a shared folder.
    ASSERT_EQ(::chmod(m_folder.path().c_str(), 01777), 0);
    const std::string help = m_folder.file("htmlhelp.chm");
    const std::string packaged = m_folder.write("doc/htmlhelp.chm", "ITSF");
    // Two cases: a file another user owns, and a link another user made to the packaged help.
    // Neither is opened.
    const harness::PlantedFile cases[] = {harness::theirFile(help, "ITSF"), harness::theirLink(packaged, help)};
    qsizetype boxes = 0;
    for (const harness::PlantedFile &planted : cases) {
        SCOPED_TRACE(planted.name);
        // Each case starts with no file at the help's path.
        std::filesystem::remove(help);
        planted.plant();
        command(ID_HELP_CONTENT);
        EXPECT_TRUE(shell.opened.isEmpty());
        ASSERT_EQ(m_boxes.texts().size(), ++boxes);
        // Each refusal adds one box, which starts with the text the planted case expects.
        EXPECT_TRUE(m_boxes.texts().back().startsWith(QString::fromStdString(planted.told)))
            << qPrintable(m_boxes.texts().back());
    }

    std::filesystem::remove(help);
    // A link made by the test's own user to the packaged help is followed and opened, with no new
    // box.
    std::filesystem::create_symlink(packaged, help);
    command(ID_HELP_CONTENT);
    EXPECT_EQ(shell.opened, QStringList{QString::fromStdString(help)});
    EXPECT_EQ(m_boxes.texts().size(), boxes);
}

TEST_F(MainFrame, CloseWithoutATrayMinimisesTheWindowAndExitClosesTheMonitor)
{
    startConsole();
    // The test's platform has no system tray: the icon is kept but nobody
    // could click it, so closing leaves the window on the task bar.
    ASSERT_FALSE(framework::trayIconShown(m_frame->GetSafeHwnd(), 103));
    // Three ways of closing: WM_CLOSE, the close-window command and the tray's hide. Each only
    // minimises while no tray is shown, and the window is restored before the next.
    for (const auto &close : {std::function<void()>([&] { m_frame->SendMessage(WM_CLOSE, 0, 0); }),
                             std::function<void()>([&] { command(ID_FILE_CLOSE_WINDOW); }),
                             std::function<void()>([&] { command(ID_TRAY_HIDE); })}) {
        close();
        EXPECT_TRUE(m_frame->IsWindowVisible());
        EXPECT_TRUE(m_frame->IsIconic());
        m_frame->ShowWindow(framework::SW_RESTORE);
        EXPECT_FALSE(m_frame->IsIconic());
    }
    EXPECT_TRUE(framework::trayIconExists(m_frame->GetSafeHwnd(), 103));
    // Hidden, the tray's double click and Open show it again.
    m_frame->ShowWindow(framework::SW_HIDE);
    // The tray notification for icon 103 with a left double click shows the hidden window.
    m_frame->SendMessage(WM_TRAY_NOTIFY, 103, WM_LBUTTONDBLCLK);
    EXPECT_TRUE(m_frame->IsWindowVisible());
    m_frame->ShowWindow(framework::SW_HIDE);
    command(ID_TRAY_OPEN);
    EXPECT_TRUE(m_frame->IsWindowVisible());

    // A modified map: No keeps everything running.
    m_document->SetModifiedFlag(TRUE);
    // The modified document is set as g_pMapDocument before exiting from the tray.
    g_pMapDocument = m_document;
    m_boxes.answerNext(IDNO);
    // Kept so the tray icon can be looked up by the same handle after the exit.
    const HWND hwnd = m_frame->GetSafeHwnd();
    // The first exit's box is answered No, so the main window and tray icon remain.
    command(ID_TRAY_EXIT);
    EXPECT_NE(m_app->m_pMainWnd, nullptr);
    EXPECT_TRUE(framework::trayIconExists(hwnd, 103));
    m_boxes.answerNext(IDYES);
    // Answered Yes: the icon is removed and the device monitor is told to close.
    command(ID_TRAY_EXIT);
    EXPECT_FALSE(framework::trayIconExists(hwnd, 103));
    EXPECT_TRUE(monitorReceives(pipetest::message("CLOSE_QUORLANE")));
}
