// Every dialog of both programs on a small screen: it fits with room for a
// window frame, and its push buttons lie whole in view, each taking a click
// at the middle of the place the accessibility interface gives for it.
#include "platform/framework/Dialog.h"
#include "platform/framework/DialogResource.h"
#include "platform/framework/WindowStyles.h"
#include "tests/harness/OffscreenScreen.h"

#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

using namespace framework;

namespace {

constexpr QSize kLaptopScreen(1366, 768);

struct TemplateFile
{
    QString program;
    DialogTemplate dialog;
};

QList<TemplateFile> windowTemplates()
{
    QList<TemplateFile> found;
    for (const auto &[program, folder] : {std::pair {QStringLiteral("Pelwick"), QStringLiteral(":/dialogs")},
                                          {QStringLiteral("Quorlane"), QStringLiteral(":/dialogs/Quorlane")}}) {
        for (const QString &name : QDir(folder).entryList({QStringLiteral("*.json")}, QDir::Files)) {
            const auto t = loadDialogTemplate(name.section(u'.', 0, 0).toInt(), program);
            if (t && !(t->style & WS_CHILD))
                found.append({program, *t});
        }
    }
    return found;
}

// The dialog's area that its scroll bars leave.
QRect viewOf(QWidget *dialog)
{
    QRect view = dialog->rect();
    for (QScrollBar *bar : dialog->findChildren<QScrollBar *>(Qt::FindDirectChildrenOnly)) {
        if (bar->orientation() == Qt::Vertical)
            view.setRight(bar->x() - 1);
        else
            view.setBottom(bar->y() - 1);
    }
    return view;
}

// Whole in view, and a click at the middle of its accessible place reaches it.
void expectWithinReach(QWidget *dialog, QPushButton *button, const char *when)
{
    EXPECT_TRUE(viewOf(dialog).contains(button->geometry()))
        << button->text().toStdString() << " " << when << ": at " << button->geometry().y() << "+"
        << button->height() << " in a view " << viewOf(dialog).height() << " high";
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(button);
    ASSERT_TRUE(accessible);
    EXPECT_EQ(QApplication::widgetAt(accessible->rect().center()), button)
        << button->text().toStdString() << " " << when << " takes no click at its middle";
}

// Opens each dialog on the screen there is; `wholeWhenOpened`: its push
// buttons are in reach before anything is scrolled, not only once reached
// with Tab.
void checkEveryDialog(bool wholeWhenOpened)
{
    const QRect room = QGuiApplication::primaryScreen()->availableGeometry();
    for (const TemplateFile &file : windowTemplates()) {
        SCOPED_TRACE((file.program + u' ' + QString::number(file.dialog.id) + u' ' + file.dialog.caption).toStdString());
        CDialog dialog;
        DialogTemplate shown = file.dialog;
        shown.style |= WS_VISIBLE;
        ASSERT_TRUE(dialog.CreateIndirect(shown));
        QWidget *window = dialog.GetWidget();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        // A title bar and a frame fit around it.
        EXPECT_LE(window->width() + 16, room.width());
        EXPECT_LE(window->height() + 48, room.height());
        const QList<QPushButton *> buttons = window->findChildren<QPushButton *>();
        if (wholeWhenOpened) {
            for (QPushButton *button : buttons) {
                if (button->isVisibleTo(window))
                    expectWithinReach(window, button, "as the dialog opens");
            }
        }
        for (QPushButton *button : buttons) {
            if (!button->isVisibleTo(window) || !button->isEnabled())
                continue;
            button->setFocus(Qt::TabFocusReason);
            QCoreApplication::processEvents();
            expectWithinReach(window, button, "reached with Tab");
        }
        dialog.DestroyWindow();
    }
}

} // namespace

// The console's and the monitor's smallest screen: nothing is scrolled out
// of reach. The test runs again in a process of its own whose offscreen
// screen has that size.
TEST(DialogFit, OnA1366By768ScreenEveryDialogShowsItsButtonsWhole)
{
    if (QGuiApplication::primaryScreen()->size() == kLaptopScreen) {
        checkEveryDialog(true);
        return;
    }
    ASSERT_FALSE(qEnvironmentVariableIsSet(harness::kOnScreenOfSize)) << "the offscreen screen did not take its size";
    const harness::CommandResult run =
        harness::runTestOnScreen("DialogFit.OnA1366By768ScreenEveryDialogShowsItsButtonsWhole",
                                 kLaptopScreen.width(), kLaptopScreen.height());
    EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
}

// On a screen smaller still (the offscreen default, 800x600) the dialogs
// scroll; a push button reached with Tab comes into view whole.
TEST(DialogFit, OnASmallerScreenEveryButtonComesIntoReachWithTab)
{
    const QSize screen = QGuiApplication::primaryScreen()->size();
    if (screen.width() >= kLaptopScreen.width())
        GTEST_SKIP() << "the screen is not smaller";
    checkEveryDialog(false);
}
