/*
 * Drives the framework's bar, splitter, progress and common controls directly, without a dialog,
 * checking that their Windows-style calls keep the expected indices, styles and return values. The
 * status bar and toolbar map command ids to positions. The factory test creates controls from
 * class names and template styles. The last test translates Qt key events into Windows virtual
 * keys, flags and character codes.
 */
#include "platform/framework/CommonControls.h"
#include "platform/framework/CommonControlsInput.h"
#include "platform/framework/ComboBox.h"
#include "platform/framework/ControlFactory.h"
#include "platform/framework/Edit.h"
#include "platform/framework/ListCtrl.h"
#include "platform/framework/ProgressCtrl.h"
#include "platform/framework/SplitterWnd.h"
#include "platform/framework/StatusBar.h"
#include "platform/framework/ToolBar.h"
#include "platform/framework/TreeCtrl.h"
#include "platform/framework/Wnd.h"

#include <QAction>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <gtest/gtest.h>
#include <memory>

TEST(StatusBar, PanesByIdWithTexts)
{
    CStatusBar bar;
    // There are seven panes, the first a separator. CommandToIndex returns an id's position in
    // this array, so 50002 is at 3 and an unknown id gives -1.
    const UINT ids[] = {ID_SEPARATOR, 50004, 50005, 50002, 50001, 50003, 50000};
    ASSERT_TRUE(bar.SetIndicators(ids, 7));
    EXPECT_EQ(bar.GetCount(), 7);
    EXPECT_EQ(bar.CommandToIndex(50002), 3);
    EXPECT_EQ(bar.CommandToIndex(12345), -1);
    // The width set for pane 6 is applied to that pane's label widget.
    bar.SetPaneInfo(6, 50000, SBPS_POPOUT, 50);
    UINT id = 0, style = 0;
    int width = 0;
    bar.GetPaneInfo(6, id, style, width);
    EXPECT_EQ(id, 50000u);
    EXPECT_EQ(style, SBPS_POPOUT);
    EXPECT_EQ(width, 50);
    EXPECT_EQ(bar.paneLabel(6)->width(), 50);
    EXPECT_TRUE(bar.SetPaneText(bar.CommandToIndex(50004), "Date:"));
    EXPECT_EQ(bar.GetPaneText(1), "Date:");
    // Indices run from 0 to 6, so pane 7 is refused.
    EXPECT_FALSE(bar.SetPaneText(7, "x"));
}

TEST(ToolBar, ButtonsReportCommandsAndKeepStates)
{
    CToolBar bar;
    const UINT ids[] = {57600, ID_SEPARATOR, 57601, 40077};
    ASSERT_TRUE(bar.SetButtons(ids, 4));
    EXPECT_EQ(bar.GetCount(), 4);
    EXPECT_EQ(bar.CommandToIndex(40077), 3);
    EXPECT_EQ(bar.GetItemID(1), ID_SEPARATOR);
    // A separator entry keeps ID_SEPARATOR as its id and gets the TBBS_SEPARATOR style.
    EXPECT_EQ(bar.GetButtonStyle(1), TBBS_SEPARATOR);

    QSignalSpy commands(&bar, &CToolBar::command);
    bar.action(57601)->trigger();
    ASSERT_EQ(commands.size(), 1);
    EXPECT_EQ(commands[0][0].toUInt(), 57601u);

    // Triggering a disabled button's action emits nothing, so the command count stays at 1.
    bar.EnableButton(40077, FALSE);
    EXPECT_FALSE(bar.IsButtonEnabled(40077));
    bar.action(40077)->trigger();
    EXPECT_EQ(commands.size(), 1);
    bar.CheckButton(57600);
    EXPECT_TRUE(bar.IsButtonChecked(57600));
    EXPECT_TRUE(bar.SetToolTipText(40077, "Jump to parent group"));
    EXPECT_EQ(bar.GetToolTipText(40077), "Jump to parent group");
    // An id not on the bar makes EnableButton fail.
    EXPECT_FALSE(bar.EnableButton(99999, TRUE));

    // A 48-by-15 strip holds three 16-pixel images, one for each of the three non-separator
    // buttons, so the last button, 40077, gets an icon.
    QPixmap strip(16 * 3, 15);
    strip.fill(Qt::gray);
    EXPECT_TRUE(bar.SetBitmap(strip));
    EXPECT_FALSE(bar.action(40077)->icon().isNull());
}

TEST(SplitterAndProgress, SizesAndSteps)
{
    QWidget frame;
    frame.resize(800, 600);
    CSplitterWnd splitter;
    ASSERT_TRUE(splitter.CreateStatic(&frame, 1, 2));
    // A splitter is created once; a second CreateStatic fails.
    EXPECT_FALSE(splitter.CreateStatic(&frame, 2, 2));
    auto *left = new QLabel("tree");
    auto *right = new QLabel("list");
    ASSERT_TRUE(splitter.CreateView(0, 0, left, QSize(250, 1000)));
    ASSERT_TRUE(splitter.CreateView(0, 1, right, QSize(100, 100)));
    splitter.resize(800, 600);
    // After layout, column 0 keeps the 250 width requested for its view. A row outside the 1-by-2
    // grid has no pane.
    splitter.RecalcLayout();
    EXPECT_EQ(splitter.GetPane(0, 0), left);
    EXPECT_EQ(splitter.GetPane(0, 1), right);
    EXPECT_EQ(splitter.GetPane(1, 0), nullptr);
    int current = 0, minimum = -1;
    splitter.GetColumnInfo(0, current, minimum);
    EXPECT_EQ(current, 250);
    EXPECT_EQ(splitter.IdFromRowCol(0, 1), 0xE901);

    // StepIt returns the old position, 80. Adding the step of 30 gives 110, past the top of 100,
    // so the position starts over and lands on 10. SetPos also returns the old position and clamps
    // 500 to 100.
    CProgressCtrl progress;
    progress.SetRange32(0, 100);
    progress.SetStep(30);
    progress.SetPos(80);
    EXPECT_EQ(progress.StepIt(), 80);
    EXPECT_EQ(progress.GetPos(), 10); // past the end it starts over
    EXPECT_EQ(progress.SetPos(500), 10);
    EXPECT_EQ(progress.GetPos(), 100);
}

TEST(CommonControls, TemplateClassesMakeTheirControls)
{
    // Fills the class-name table that controlMaker reads; without it, no maker is found.
    framework::registerCommonControls();
    QWidget dialog;
    framework::ControlTemplate t;
    t.id = 1032;
    t.className = "EDIT";
    t.text = "keyword";
    // WS_DISABLED makes the edit start disabled, and ES_NUMBER stays visible through GetStyle.
    t.style = WS_VISIBLE | WS_TABSTOP | ES_NUMBER | WS_DISABLED;
    auto maker = framework::controlMaker(t.className);
    ASSERT_TRUE(maker);
    auto *edit = qobject_cast<CEdit *>(maker(&dialog, t));
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(framework::controlId(edit), 1032);
    EXPECT_EQ(edit->GetWindowText(), "keyword");
    EXPECT_FALSE(edit->isEnabled());
    EXPECT_EQ(edit->GetStyle() & ES_NUMBER, ES_NUMBER);

    t.className = "SysListView32";
    t.style = LVS_REPORT | LVS_SHOWSELALWAYS;
    auto *list = qobject_cast<CListCtrl *>(framework::controlMaker(t.className)(&dialog, t));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetStyle() & LVS_TYPEMASK, LVS_REPORT);
    // Without WS_VISIBLE in the template style, the control is made hidden.
    EXPECT_TRUE(list->isHidden()); // no WS_VISIBLE

    const std::pair<const char *, const char *> classes[] = {
        {"SysTreeView32", "CTreeCtrl"},      {"ComboBox", "CComboBox"},
        {"ListBox", "CListBox"},             {"msctls_progress32", "CProgressCtrl"},
        {"msctls_statusbar32", "CStatusBar"}, {"ToolbarWindow32", "CToolBar"},
    };
    // Each Windows class name must yield a widget of the matching framework class, compared by its
    // Qt class name.
    for (const auto &[name, cls] : classes) {
        t.className = name;
        auto make = framework::controlMaker(t.className);
        ASSERT_TRUE(make) << name;
        QWidget *w = make(&dialog, t);
        EXPECT_STREQ(w->metaObject()->className(), cls);
    }
}

// winKeyFromQt fills the Windows virtual key, key flags and character code. Ctrl with a letter
// gives that letter's position in the alphabet, so Ctrl+N is 14 and Ctrl+A is 1. Delete off the
// keypad differs from keypad Delete only by 0x100 in its flags.
TEST(KeyCodes, WindowsFlagsFromQtKeys)
{
    struct Case
    {
        int key;
        Qt::KeyboardModifiers mods;
        UINT vk, flags, ch;
    };
    const Case cases[] = {
        {Qt::Key_N, Qt::ControlModifier, 'N', 0x31, 14},
        {Qt::Key_O, Qt::ControlModifier, 'O', 0x18, 15},
        {Qt::Key_S, Qt::ControlModifier, 'S', 0x1F, 19},
        {Qt::Key_A, Qt::ControlModifier, 'A', 0x1E, 1},
        {Qt::Key_Delete, Qt::NoModifier, VK_DELETE, 0x153, 0},
        {Qt::Key_Delete, Qt::KeypadModifier, VK_DELETE, 0x53, 0},
        {Qt::Key_Return, Qt::NoModifier, 0x0D, 0x1C, '\r'},
        {Qt::Key_F2, Qt::NoModifier, VK_F1 + 1, 0x3C, 0},
        {Qt::Key_Tab, Qt::NoModifier, VK_TAB, 0x0F, '\t'},
    };
    for (const Case &c : cases) {
        QKeyEvent e(QEvent::KeyPress, c.key, c.mods, QString());
        const framework::WinKey k = framework::winKeyFromQt(e);
        EXPECT_EQ(k.vk, c.vk) << c.key;
        EXPECT_EQ(k.flags, c.flags) << c.key;
        EXPECT_EQ(k.charCode, c.ch) << c.key;
    }
    // An auto-repeated press keeps the same flags and adds KF_REPEAT.
    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_N, Qt::ControlModifier, QString(), true);
    EXPECT_EQ(framework::winKeyFromQt(repeat).flags, 0x31u | KF_REPEAT);
}
