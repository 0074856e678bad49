// The Qt message boxes asked for by a worker thread: shown by this (the
// user-interface) thread, and waited for by the worker.
#include "platform/core/AnsweringWait.h"
#include "platform/core/MessageBoxService.h"
#include "platform/core/ThreadQueue.h"
#include "platform/framework/MessageBoxes.h"
#include "tests/harness/EventWait.h"
#include "tests/support/HangGuard.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <atomic>
#include <optional>
#include <functional>
#include <gtest/gtest.h>
#include <thread>
#include <utility>
#include <vector>

using namespace std::chrono_literals;

namespace {

class QtBoxesTest : public testing::Test
{
protected:
    void SetUp() override
    {
        platform::setMessageBoxService(nullptr);
        framework::installQtMessageBoxes();
    }
    void TearDown() override
    {
        if (m_worker.joinable())
            m_worker.join();
        platform::setMessageBoxService(nullptr);
    }

    // The worker's answer once it has one; 0 while it waits.
    void ask(const QString &text, UINT style)
    {
        m_worker = std::thread([this, text, style] { m_answer = platform::MessageBox(0, text, QStringLiteral("Velmora"), style); });
    }

    // The user, a timer of this thread, on which the box runs its own loop:
    // presses `button` once the box has been up for `after`. `seen` hears of
    // the box as it shows, `pressing` just before the press.
    void answerBoxes(QMessageBox::StandardButton button, std::chrono::milliseconds after,
                     std::function<void(QMessageBox *)> seen, std::function<void()> pressing = {})
    {
        m_user.setInterval(20);
        QObject::connect(&m_user, &QTimer::timeout, [=, this] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box)
                return;
            if (!m_shownFor.isValid()) {
                m_shownFor.start();
                seen(box);
                return;
            }
            if (!m_shownFor.hasExpired(after.count()))
                return;
            if (pressing)
                pressing();
            m_user.stop();
            box->button(button)->click();
        });
        m_user.start();
    }

    std::thread m_worker;
    std::atomic<int> m_answer{0};
    QTimer m_user;
    QElapsedTimer m_shownFor;
};

} // namespace

TEST_F(QtBoxesTest, AWorkerWaitsForTheButtonTheUserPresses)
{
    QString shownText;
    int answerWhileShown = -1;
    answerBoxes(
        QMessageBox::No, 500ms, [&](QMessageBox *box) { shownText = box->text(); },
        [&] { answerWhileShown = m_answer; });

    ask(QStringLiteral("Bind Error"), MB_YESNO | MB_ICONSTOP);
    ASSERT_TRUE(harness::pumpUntil([&] { return m_answer != 0; }, 20s));
    EXPECT_EQ(shownText, QStringLiteral("Bind Error"));
    EXPECT_EQ(answerWhileShown, 0) << "the worker went on while its box was open";
    EXPECT_EQ(m_answer, IDNO);
}

TEST_F(QtBoxesTest, AWorkerOfAQuittingProgramGetsTheCancelAnswerWithoutABox)
{
    platform::PostQuitMessage(0);
    platform::ThreadQueue *queue = platform::ThreadQueue::current();
    ASSERT_TRUE(harness::pumpUntil([&] { return queue->quitRequested(); }));

    bool boxShown = false;
    QTimer watcher;
    watcher.setInterval(5);
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            boxShown = true;
            box->reject();
        }
    });
    watcher.start();

    ask(QStringLiteral("Bind Error"), MB_YESNO);
    EXPECT_TRUE(harness::pumpUntil([&] { return m_answer != 0; }, 10s));
    queue->clearQuit();
    EXPECT_EQ(m_answer, IDNO);
    EXPECT_FALSE(boxShown);
}

// Enter presses the default button: the first, or the second where the
// question asks so (a box before a file is replaced keeps the file).
TEST_F(QtBoxesTest, EnterPressesTheDefaultButton)
{
    const struct
    {
        UINT style;
        int answer;
    } cases[] = {
        {MB_YESNO | MB_ICONWARNING, IDYES},
        {MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2, IDNO},
        {MB_YESNOCANCEL | MB_DEFBUTTON2, IDNO},
        {MB_OKCANCEL | MB_DEFBUTTON2, IDCANCEL},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.style);
        QTimer user;
        user.setInterval(20);
        QObject::connect(&user, &QTimer::timeout, [&] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                user.stop();
                QTest::keyClick(box, Qt::Key_Return);
            }
        });
        user.start();
        EXPECT_EQ(platform::MessageBox(0, QStringLiteral("Replace it?"), QStringLiteral("Velmora"), c.style), c.answer);
        // Nobody to ask: the same button.
        EXPECT_EQ(platform::defaultAnswer(c.style), c.answer);
    }
}

// The program's quit ends a box no one answers, as closing it would, and a
// box asked for afterwards does not open: the program can end.
TEST_F(QtBoxesTest, TheQuitEndsAnOpenBoxAndOpensNoNewOne)
{
    platform::ThreadQueue *queue = platform::ThreadQueue::current();
    const struct
    {
        UINT style;
        int closed;
    } cases[] = {
        {MB_OK | MB_ICONSTOP, IDOK},
        {MB_YESNO | MB_ICONWARNING, IDNO},
        {MB_OKCANCEL, IDCANCEL},
        {MB_YESNOCANCEL, IDCANCEL},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.style);
        bool quitPosted = false;
        bool answeredByTheTest = false;
        QElapsedTimer sinceTheQuit;
        QTimer user;
        user.setInterval(20);
        QObject::connect(&user, &QTimer::timeout, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (box && !quitPosted) {
                quitPosted = true;
                sinceTheQuit.start();
                platform::PostQuitMessage(0);
            } else if (box && sinceTheQuit.hasExpired(5000)) {
                // Still open long after the quit: the test answers, so a
                // box that holds the end fails rather than hangs.
                answeredByTheTest = true;
                box->buttons().first()->click();
            }
        });
        user.start();
        EXPECT_EQ(platform::MessageBox(0, QStringLiteral("Illegal input!"), QStringLiteral("Velmora"), c.style),
                  c.closed);
        EXPECT_FALSE(answeredByTheTest);
        EXPECT_TRUE(quitPosted);
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

        // Asked for once the quit has come: no box, and at once the answer
        // that does nothing, also where the default button is another.
        user.stop();
        bool boxShown = false;
        QTimer::singleShot(200, [&] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                boxShown = true;
                box->buttons().first()->click();
            }
        });
        EXPECT_EQ(platform::MessageBox(0, QStringLiteral("Save changes?"), QStringLiteral("Velmora"), c.style),
                  c.closed);
        EXPECT_FALSE(boxShown);
        harness::pumpFor(300ms);
        queue->clearQuit();
    }
}

// A box that waits for no one: the worker goes on at once, the box shows on
// this thread leaving the other windows usable, and its OK takes it away.
TEST_F(QtBoxesTest, AModelessBoxHoldsUpNoOneAndGoesWithItsOk)
{
    std::atomic<bool> returned{false};
    m_worker = std::thread([&] {
        platform::MessageBoxModeless(0, QStringLiteral("told"), QStringLiteral("Velmora"), MB_OK | MB_ICONEXCLAMATION);
        returned = true;
    });
    m_worker.join();
    EXPECT_TRUE(returned);

    QPointer<QMessageBox> box;
    ASSERT_TRUE(harness::pumpUntil(
        [&] {
            for (QWidget *window : QApplication::topLevelWidgets())
                if (auto *shown = qobject_cast<QMessageBox *>(window); shown && shown->isVisible())
                    box = shown;
            return !box.isNull();
        },
        5s));
    EXPECT_EQ(box->text(), QStringLiteral("told"));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_FALSE(box->isModal());

    box->buttons().front()->click();
    EXPECT_TRUE(harness::pumpUntil([&] { return box.isNull(); }, 5s)) << "the box is not deleted";
}

// A worker's box asked for while this thread waits on work (a map being
// read at start) holds neither the wait nor what follows it: it is shown
// once the work is done, and the worker still gets its answer.
TEST_F(QtBoxesTest, AWorkersBoxWaitsForTheWorkThisThreadAwaitsNotTheOtherWayRound)
{
    bool waitDone = false;
    std::optional<bool> waitDoneWhenShown;
    // Answered in the end, so a box that holds the wait fails the test
    // rather than hangs it.
    answerBoxes(QMessageBox::Ok, 2000ms, [&](QMessageBox *) { waitDoneWhenShown = waitDone; });

    platform::RunWhileAnswering(
        [&] {
            ask(QStringLiteral("Bind Error"), MB_OK | MB_ICONSTOP);
            std::this_thread::sleep_for(500ms);
        },
        platform::HeldBack::UserInputAndMessages);
    waitDone = true;

    ASSERT_TRUE(harness::pumpUntil([&] { return m_answer != 0; }, 20s));
    ASSERT_TRUE(waitDoneWhenShown.has_value());
    EXPECT_TRUE(*waitDoneWhenShown) << "the box was up while the work was awaited";
    EXPECT_EQ(m_answer, IDOK);
}

// The awaited work's own box shows at once, while the wait goes on: the
// work waits for the answer, and the wait for the work. Another thread's box
// asked for meanwhile still waits for the work.
TEST_F(QtBoxesTest, TheAwaitedWorksBoxShowsAtOnceAnotherThreadsWaitsForTheWork)
{
    const hangguard::HangGuard guard("a wait whose work asks for a box", 60s);
    bool waitDone = false;
    std::vector<std::pair<QString, bool>> shown; // each box's text, and whether the wait was done
    QTimer user;
    user.setInterval(20);
    // Each box is answered once it has been up a while, so another thread's
    // box asked for meanwhile meets it.
    QObject::connect(&user, &QTimer::timeout, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        if (shown.empty() || shown.back().first != box->text()) {
            shown.emplace_back(box->text(), waitDone);
            m_shownFor.start();
            if (box->text() == QLatin1String("the work's"))
                ask(QStringLiteral("another thread's"), MB_OK);
        } else if (m_shownFor.hasExpired(300)) {
            box->button(QMessageBox::Ok)->click();
        }
    });
    user.start();

    const std::optional<int> workAnswer = platform::RunWhileAnswering(
        [] { return platform::MessageBox(0, QStringLiteral("the work's"), QStringLiteral("Velmora"), MB_OKCANCEL); });
    waitDone = true;

    EXPECT_EQ(workAnswer, std::optional<int>(IDOK));
    ASSERT_TRUE(harness::pumpUntil([&] { return m_answer != 0; }, 20s));
    EXPECT_EQ(m_answer, IDOK);
    const std::vector<std::pair<QString, bool>> expected{{"the work's", false}, {"another thread's", true}};
    EXPECT_EQ(shown, expected);
}

// A quit ends the wait whatever it awaits: the work runs on alone, a box
// another thread asked for meanwhile ends with its cancel answer unshown,
// and no work starts once the quit has come.
TEST_F(QtBoxesTest, AQuitEndsTheWaitWithTheWorkStillRunning)
{
    platform::ThreadQueue *queue = platform::ThreadQueue::current();
    auto release = std::make_shared<std::atomic<bool>>(false);
    auto workEnded = std::make_shared<std::atomic<bool>>(false);
    bool boxShown = false;
    QTimer watcher;
    watcher.setInterval(5);
    QObject::connect(&watcher, &QTimer::timeout, [&] { boxShown = boxShown || QApplication::activeModalWidget(); });
    watcher.start();
    QTimer::singleShot(100ms, [&] { ask(QStringLiteral("Bind Error"), MB_OKCANCEL | MB_ICONSTOP); });
    QTimer::singleShot(600ms, [] { platform::PostQuitMessage(0); });
    // Without the quit the work ends after a while, so a wait that holds on
    // fails the test rather than hangs it.
    QTimer::singleShot(10s, [release] { *release = true; });

    const std::optional<int> result = platform::RunWhileAnswering([release, workEnded] {
        while (!*release)
            std::this_thread::sleep_for(10ms);
        *workEnded = true;
        return 1;
    });

    EXPECT_FALSE(result.has_value());
    EXPECT_FALSE(*workEnded);
    EXPECT_TRUE(harness::pumpUntil([&] { return m_answer != 0; }, 5s));
    EXPECT_EQ(m_answer, IDCANCEL);
    EXPECT_FALSE(boxShown);

    bool ran = false;
    EXPECT_FALSE(platform::RunWhileAnswering([&ran] { ran = true; }));
    EXPECT_FALSE(ran);

    queue->clearQuit();
    *release = true;
    EXPECT_TRUE(harness::pumpUntil([&] { return workEnded->load(); }, 5s));
}
