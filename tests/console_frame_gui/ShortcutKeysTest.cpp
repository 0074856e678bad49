// The keyboard shortcuts of the main window, pressed as a person does in
// the group tree, the device list and the window itself: one press, one
// action.
#include "MainFrameFixture.h"
#include "engine/PelwickIds.h"
#include "platform/framework/KeyBridge.h"

#include <QAbstractItemView>
#include <QTest>
#include <QTreeView>
#include <functional>

namespace {

struct Pane
{
    const char *name;
    std::function<QWidget *(CMainFrameWnd *, OrbaTreeView *, OrbaFileView *)> widget;
};

const Pane kPanes[] = {
    {"tree", [](CMainFrameWnd *, OrbaTreeView *tree, OrbaFileView *) -> QWidget * {
         return tree->GetTreeCtrl().findChild<QTreeView *>();
     }},
    {"list", [](CMainFrameWnd *, OrbaTreeView *, OrbaFileView *list) -> QWidget * {
         return list->GetListCtrl().currentView();
     }},
    {"frame", [](CMainFrameWnd *frame, OrbaTreeView *, OrbaFileView *) { return frame->GetWidget(); }},
};

} // namespace

class ShortcutKeys : public MainFrame
{
protected:
    void SetUp() override
    {
        MainFrame::SetUp();
        framework::installKeyBridge(); // as the program's entry does
    }

    // Presses `key` with Ctrl on `widget` and waits until it has `acted`
    // and everything it posted has run; then a while passes, so that a
    // second act shows.
    void press(QWidget *widget, Qt::Key key, const std::function<bool()> &acted)
    {
        widget->setFocus();
        QTest::keyClick(widget, key, Qt::ControlModifier);
        harness::pumpUntil(acted);
        harness::pumpPosted();
        harness::pumpFor(std::chrono::milliseconds(100));
    }

    int boxesWith(const QString &words) const
    {
        int count = 0;
        for (const QString &text : m_boxes.texts())
            count += text.contains(words);
        return count;
    }
};

TEST_F(ShortcutKeys, EachShortcutActsOncePerPressInTheTreeTheListAndTheWindow)
{
    mainframe::ScriptedFileDialogs dialogs;
    startConsole();
    harness::pumpUntil([&] { return m_document->GetPathName().endsWith("NewMap.mapv4"); });
    for (const Pane &pane : kPanes) {
        SCOPED_TRACE(pane.name);
        QWidget *widget = pane.widget(frame(), m_tree, m_list);
        ASSERT_NE(widget, nullptr);

        // Ctrl+O: one file dialog (cancelled).
        dialogs.requests.clear();
        press(widget, Qt::Key_O, [&] { return !dialogs.requests.isEmpty(); });
        EXPECT_EQ(dialogs.requests.size(), 1);

        // Ctrl+S with a map path that cannot be written: one try, one failure.
        const int failuresBefore = boxesWith("Failed to save document");
        m_document->SetPathName(inFolder("no-such-folder/site.mapv4"));
        press(widget, Qt::Key_S, [&] { return boxesWith("Failed to save document") > failuresBefore; });
        EXPECT_EQ(boxesWith("Failed to save document") - failuresBefore, 1);

        // Ctrl+N on a modified map: one question (answered No).
        m_document->SetModifiedFlag(TRUE);
        const int questionsBefore = boxesWith("Save changes");
        m_boxes.answerNext(IDNO);
        press(widget, Qt::Key_N, [&] { return boxesWith("Save changes") > questionsBefore; });
        EXPECT_EQ(boxesWith("Save changes") - questionsBefore, 1);
        EXPECT_FALSE(m_document->IsModified()) << "the new map is there";
    }
}
