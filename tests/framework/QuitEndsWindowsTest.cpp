// The program's quit ends the windows that run loops of their own, also the
// ones Qt opens by itself inside ours, so the program can end at once.
#include "platform/core/ThreadQueue.h"
#include "platform/framework/CommonDialogs.h"
#include "platform/framework/Dialog.h"
#include "platform/framework/DialogResource.h"
#include "platform/framework/ModalRun.h"
#include "tests/harness/EventWait.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

using namespace framework;

namespace {

// Plays the user who opens a window inside a modal one and the desktop
// that then quits. Each step waits for its window; a window still up long
// after the quit is closed by the test, so a quit that is not obeyed fails
// the test rather than hanging it.
class QuitWhileOpen
{
public:
    // `open` runs once `outer` finds its modal window; the quit comes once
    // `isOpen` sees the window it opened.
    QuitWhileOpen(std::function<QWidget *()> outer, std::function<void(QWidget *)> open, std::function<bool()> isOpen)
    {
        m_timer.setInterval(20);
        QObject::connect(&m_timer, &QTimer::timeout, [this, outer, open, isOpen] {
            if (!m_sinceQuit.isValid() && m_sinceStart.hasExpired(20000)) {
                // Never got as far as the quit: the test gives up.
                closeAll();
            } else if (!m_opened) {
                if (QWidget *window = outer()) {
                    m_opened = true;
                    // Queued: the window it opens runs a loop of its own.
                    QMetaObject::invokeMethod(window, [window, open] { open(window); }, Qt::QueuedConnection);
                }
            } else if (!m_sinceQuit.isValid()) {
                if (isOpen()) {
                    m_sinceQuit.start();
                    platform::PostQuitMessage(0);
                }
            } else if (m_sinceQuit.hasExpired(5000)) {
                m_heldUp = true;
                closeAll();
            }
        });
        m_sinceStart.start();
        m_timer.start();
    }
    ~QuitWhileOpen() { platform::ThreadQueue::current()->clearQuit(); }

    bool quitPosted() const { return m_sinceQuit.isValid(); }
    bool heldUp() const { return m_heldUp; }

private:
    static void closeAll()
    {
        if (QWidget *popup = QApplication::activePopupWidget())
            popup->close();
        else if (QWidget *modal = QApplication::activeModalWidget())
            modal->hide();
    }

    QTimer m_timer;
    QElapsedTimer m_sinceStart;
    bool m_opened = false;
    QElapsedTimer m_sinceQuit;
    bool m_heldUp = false;
};

QWidget *openFileDialog()
{
    return qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
}

bool menuOpen()
{
    return qobject_cast<QMenu *>(QApplication::activePopupWidget()) != nullptr;
}

// A box of the file dialog's own, not one of ours.
bool fileDialogsBoxOpen()
{
    auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
    return box && qobject_cast<QFileDialog *>(box->parentWidget());
}

// The file dialog's own context menu, as a right click in its list opens it.
void rightClickInList(QWidget *dialog)
{
    for (auto *view : dialog->findChildren<QAbstractItemView *>()) {
        if (view->isVisible() && view->contextMenuPolicy() == Qt::CustomContextMenu) {
            emit view->customContextMenuRequested(QPoint(5, 5));
            return;
        }
    }
    ADD_FAILURE() << "no list in the file dialog";
}

// Types `name` into the file name box and presses Open or Save.
void chooseFile(QWidget *dialog, const QString &name)
{
    auto *nameBox = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
    if (!nameBox) {
        ADD_FAILURE() << "no file name box in the file dialog";
        return;
    }
    nameBox->setText(name);
    QTest::keyClick(nameBox, Qt::Key_Return);
}

class QuitEndsWindows : public testing::Test
{
protected:
    void SetUp() override
    {
        endModalWindowsOnQuit();
        ASSERT_TRUE(m_folder.isValid());
        QFile kept(m_folder.filePath(QStringLiteral("kept.mapv4")));
        ASSERT_TRUE(kept.open(QIODevice::WriteOnly));
        kept.write("map");
    }

    QTemporaryDir m_folder;
};

} // namespace

TEST_F(QuitEndsWindows, QtsOwnWindowsInAFileDialogEndAsCancelled)
{
    const struct
    {
        const char *what;
        BOOL open;
        DWORD flags;
        std::function<void(QWidget *)> inside;
        std::function<bool()> isOpen;
    } cases[] = {
        {"its context menu", TRUE, OFN_FILEMUSTEXIST, rightClickInList, menuOpen},
        {"its not-found box", TRUE, OFN_FILEMUSTEXIST,
         [](QWidget *dialog) { chooseFile(dialog, QStringLiteral("missing.mapv4")); }, fileDialogsBoxOpen},
        // Cancelled: no path is given to write to.
        {"its replace box", FALSE, OFN_OVERWRITEPROMPT,
         [](QWidget *dialog) { chooseFile(dialog, QStringLiteral("kept.mapv4")); }, fileDialogsBoxOpen},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QuitWhileOpen user(openFileDialog, c.inside, c.isOpen);
        CFileDialog dialog(c.open, QString(), QString(), c.flags, QStringLiteral("Map Files(*.mapv4)|*.mapv4||"));
        dialog.m_request.initialFolder = m_folder.path();
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
        EXPECT_EQ(dialog.GetPathName(), QString());
        EXPECT_TRUE(user.quitPosted());
        EXPECT_FALSE(user.heldUp()) << "still open after the quit";
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    }
}

// Our dialog around Qt's window ends by its own loop with no result: the
// quit does not press its Cancel, which may do more than close it.
TEST_F(QuitEndsWindows, OurDialogAroundQtsWindowEndsWithoutItsCancel)
{
    const auto parsed = parseDialogTemplate(R"({
      "id": 600, "caption": "Settings", "rect": [0, 0, 160, 60], "style": "WS_POPUP|WS_CAPTION",
      "font": ["MS Shell Dlg", 8],
      "controls": [
        { "id": 1, "class": "Button", "text": "OK", "style": "BS_DEFPUSHBUTTON", "rect": [100, 6, 50, 14] },
        { "id": 2, "class": "Button", "text": "Cancel", "rect": [100, 24, 50, 14] }
      ] })");
    ASSERT_TRUE(parsed);
    struct Settings : CDialog
    {
        explicit Settings(const DialogTemplate &t) : CDialog(600) { SetTemplate(t); }
        void OnCancel() override
        {
            cancelled = true;
            CDialog::OnCancel();
        }
        bool cancelled = false;
    } dialog(*parsed);
    const QuitWhileOpen user(
        [&] { return dialog.GetWidget() && dialog.GetWidget()->isVisible() ? dialog.GetWidget() : nullptr; },
        [](QWidget *window) {
            QMenu menu(window);
            menu.addAction(QStringLiteral("Copy"));
            menu.exec(window->mapToGlobal(QPoint(10, 10)));
        },
        menuOpen);
    EXPECT_EQ(dialog.DoModal(), -1);
    EXPECT_FALSE(dialog.cancelled);
    EXPECT_TRUE(user.quitPosted());
    EXPECT_FALSE(user.heldUp()) << "still open after the quit";
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}
