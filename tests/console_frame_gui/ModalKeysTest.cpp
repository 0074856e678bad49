// Keys typed in a window that is modal over the main window, as a person
// types them: the real Qt file dialog, message and question boxes and a
// framework dialog. The main window's shortcuts act only in that window,
// Escape closes it, and the map behind it stays as it was, byte for byte.
#include "ConsoleFrameFixture.h"
#include "engine/PelwickIds.h"
#include "platform/core/MessageBoxService.h"
#include "platform/framework/CommonDialogs.h"
#include "platform/framework/Dialog.h"
#include "platform/framework/KeyBridge.h"
#include "platform/framework/MessageBoxes.h"
#include "tests/support/FileBytes.h"
#include "tests/support/MapFileBytes.h"
#include "tests/support/MapNodes.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QTreeView>

namespace {

QList<Node> siteMap()
{
    Node ups = mapnodes::treeNode(NodeKind::Device, 11, 10, 2, "UPS-A", "127.0.0.2");
    // Loaded statuses start afresh, so a save would change these bytes.
    ups.m_cStatus = 5;
    return {mapnodes::treeNode(NodeKind::Group, 10, 0, 1, "Hall"), ups,
            mapnodes::treeNode(NodeKind::Device, 12, 0, 1, "UPS-B", "127.0.0.3")};
}

// Closes a modal window that should never have come, the safe way: Cancel,
// else No, else as its close box does.
void dismiss(QWidget *window)
{
    if (auto *box = qobject_cast<QMessageBox *>(window)) {
        for (const QMessageBox::StandardButton button : {QMessageBox::Cancel, QMessageBox::No})
            if (QAbstractButton *found = box->button(button)) {
                found->click();
                return;
            }
    }
    // A framework dialog ends its own loop through its close box.
    auto *dialog = qobject_cast<QDialog *>(window);
    if (dialog && !dynamic_cast<framework::CDialog *>(framework::CWnd::OwnerOf(window)))
        dialog->reject();
    else
        window->close();
}

// What a person saw while typing into one modal window.
struct Typed
{
    QString kind;                 // the class of the window that came up
    int otherWindows = 0;         // modal windows that came up over it
    bool closedByEscape = false;
};

} // namespace

class ModalKeys : public ConsoleFrame
{
protected:
    void SetUp() override
    {
        ConsoleFrame::SetUp();
        if (IsSkipped())
            return;
        // The program's own dialogs and boxes, not a test's answers.
        framework::setCommonDialogService(nullptr);
        platform::setMessageBoxService(nullptr);
        framework::installQtMessageBoxes();
        framework::installKeyBridge();
    }
    void TearDown() override
    {
        platform::setMessageBoxService(nullptr);
        ConsoleFrame::TearDown();
    }

    QString inFolder(const QString &name) const { return QString::fromStdString(m_folder.file(name.toStdString())); }
    QWidget *treeWidget() const { return m_tree->GetTreeCtrl().findChild<QTreeView *>(); }
    qsizetype nodeCount()
    {
        platform::CAutoCriticalSection lock(&g_csDocument);
        return m_document->m_nodeList.size();
    }

    // `open` brings up one modal window; the person types the main window's
    // shortcuts into whatever has the focus there, then Escape.
    Typed typeInto(const std::function<void()> &open)
    {
        Typed typed;
        QPointer<QWidget> first;
        QElapsedTimer sinceEscape;
        QTimer person;
        person.setSingleShot(true);
        // Returns before the window ends: a modal loop ends once the code it
        // runs has returned.
        QObject::connect(&person, &QTimer::timeout, [&] {
            for (const Qt::Key key : {Qt::Key_O, Qt::Key_S, Qt::Key_N}) {
                // The key must act on nothing: it is handled when the click
                // returns, then a while passes.
                QTest::keyClick(focusIn(first), key, Qt::ControlModifier);
                harness::pumpFor(std::chrono::milliseconds(150));
            }
            if (first)
                QTest::keyClick(focusIn(first), Qt::Key_Escape);
            sinceEscape.start();
        });
        // Notes the window that comes up and sends away any other, and the
        // first one too when Escape left it open.
        typed.closedByEscape = true;
        QTimer watch;
        watch.setInterval(10);
        QObject::connect(&watch, &QTimer::timeout, [&] {
            if (first && first->isVisible() && sinceEscape.isValid() && sinceEscape.elapsed() > 3000) {
                typed.closedByEscape = false;
                dismiss(first);
                return;
            }
            QWidget *modal = QApplication::activeModalWidget();
            if (!modal || !modal->isVisible())
                return;
            if (!first) {
                first = modal;
                typed.kind = QString::fromLatin1(modal->metaObject()->className());
                person.start(100);
            } else if (modal != first) {
                ++typed.otherWindows;
                dismiss(modal);
            }
        });
        watch.start();
        open();
        EXPECT_TRUE(harness::pumpUntil([&] { return sinceEscape.isValid() && (!first || !first->isVisible()); },
                                       std::chrono::seconds(30)));
        // No other window may come after it.
        harness::pumpPosted();
        harness::pumpFor(std::chrono::milliseconds(100));
        return typed;
    }

    static QWidget *focusIn(QWidget *window)
    {
        QWidget *focus = QApplication::focusWidget();
        return window && focus && (focus == window || window->isAncestorOf(focus)) ? focus : window;
    }
};

namespace {

// How a person brings up each kind of modal window over the main window.
struct ModalCase
{
    const char *window;
    const char *kind;
    Qt::Key ctrlKeyOnTree; // else a menu command
    UINT command;
};

const ModalCase kModalCases[] = {
    {"FileOpenByCtrlO", "QFileDialog", Qt::Key_O, 0},
    {"SaveQuestionOfCtrlN", "QMessageBox", Qt::Key_N, 0},
    {"HelpContentMessage", "QMessageBox", Qt::Key(0), ID_HELP_CONTENT},
    {"SystemLogDialog", "QDialog", Qt::Key(0), ID_VIEW_SYSTEM_LOG},
};

void PrintTo(const ModalCase &c, std::ostream *out) { *out << c.window; }

} // namespace

class ModalKeysIn : public ModalKeys, public testing::WithParamInterface<ModalCase>
{
};

TEST_P(ModalKeysIn, ShortcutsTypedThereActOnlyThereAndEscapeClosesIt)
{
    const ModalCase &c = GetParam();
    const QByteArray site = mapbytes::map(siteMap());
    filebytes::write(inFolder("NewMap.mapv4"), site);
    startConsole();
    ASSERT_TRUE(harness::pumpUntil([&] { return nodeCount() == 3; }));
    harness::pumpPosted();
    // A change not yet saved: Ctrl+S would write it, Ctrl+N would ask about it.
    m_document->SetModifiedFlag(TRUE);

    const Typed typed = typeInto([&] {
        if (c.command) {
            m_frame->PostMessage(WM_COMMAND, c.command, 0);
            return;
        }
        treeWidget()->setFocus();
        QTest::keyClick(treeWidget(), c.ctrlKeyOnTree, Qt::ControlModifier);
    });
    EXPECT_EQ(typed.kind, QString::fromLatin1(c.kind));
    EXPECT_EQ(typed.otherWindows, 0) << "a shortcut reached the main window";
    EXPECT_TRUE(typed.closedByEscape);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(filebytes::read(inFolder("NewMap.mapv4")), site) << "the map behind it was written";
    EXPECT_EQ(nodeCount(), 3) << "the map behind it was replaced";
    EXPECT_TRUE(m_document->IsModified());
}

INSTANTIATE_TEST_SUITE_P(EachKind, ModalKeysIn, testing::ValuesIn(kModalCases),
                         [](const testing::TestParamInfo<ModalCase> &info) { return std::string(info.param.window); });
