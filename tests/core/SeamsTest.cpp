/*
 * Tests the replaceable platform services: message boxes, the clock and the desktop shell. With no
 * service installed, MessageBox writes its text and title to standard error and returns the
 * default button; an installed service answers instead until nullptr is set again. DeferredBoxes
 * holds back the boxes asked for on its thread until the outermost scope ends. Each test that
 * installs a service removes it before returning, because the service pointer outlives the test.
 */
#include "platform/core/Clock.h"
#include "platform/core/MessageBoxService.h"
#include "platform/core/ShellService.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>
#include <thread>

TEST(MessageBoxDefault, PrintsTheTextAndAnswersTheDefaultButton)
{
    // The default is the first button unless MB_DEFBUTTON2 picks the second; for example
    // MB_OKCANCEL | MB_DEFBUTTON2 gives IDCANCEL. Icon flags do not change it.
    const struct
    {
        UINT style;
        int answer;
    } cases[] = {
        {MB_OK, IDOK},
        {MB_OKCANCEL | MB_ICONQUESTION, IDOK},
        {MB_YESNO | MB_ICONSTOP, IDYES},
        {MB_YESNOCANCEL, IDYES},
        // A question whose default keeps what is there.
        {MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2, IDNO},
        {MB_YESNOCANCEL | MB_DEFBUTTON2, IDNO},
        {MB_OKCANCEL | MB_DEFBUTTON2, IDCANCEL},
    };
    for (const auto &c : cases) {
        // Captured for each case so every check sees only that call's printout.
        testing::internal::CaptureStderr();
        EXPECT_EQ(platform::MessageBox(0, QStringLiteral("Close Velmora"), QStringLiteral("Error"), c.style), c.answer)
            << "style " << c.style;
        const std::string printed = testing::internal::GetCapturedStderr();
        EXPECT_NE(printed.find("Close Velmora"), std::string::npos);
        EXPECT_NE(printed.find("Error"), std::string::npos);
    }
}

TEST(MessageBoxDefault, AnInstalledServiceAnswersUntilRemoved)
{
    struct AlwaysNo : platform::MessageBoxService
    {
        int show(HWND, const QString &, const QString &, UINT) override { return IDNO; }
    } no;
    platform::setMessageBoxService(&no);
    EXPECT_EQ(platform::MessageBox(0, {}, {}, MB_YESNO), IDNO);
    platform::setMessageBoxService(nullptr);
    // The default box prints, so its output is captured and thrown away.
    testing::internal::CaptureStderr();
    EXPECT_EQ(platform::MessageBox(0, {}, {}, MB_YESNO), IDYES);
    testing::internal::GetCapturedStderr();
}

// While a DeferredBoxes is alive on this thread, MessageBox returns the default answer at once
// without calling the service. The texts reach it when the outermost scope ends, in first-seen
// order, and the same text from the inner and outer scopes comes only once. A thread without a
// scope of its own calls the service directly.
TEST(MessageBoxDefault, DeferredBoxesWaitForTheOutermostScopeAndComeOnce)
{
    struct Recording : platform::MessageBoxService
    {
        QStringList texts;
        int show(HWND, const QString &text, const QString &, UINT) override
        {
            texts << text;
            return IDNO;
        }
    } recording;
    platform::setMessageBoxService(&recording);
    {
        platform::DeferredBoxes outer;
        {
            platform::DeferredBoxes inner;
            EXPECT_EQ(platform::MessageBox(0, QStringLiteral("Open Socket Fault"), {}, MB_YESNO), IDYES);
        }
        EXPECT_EQ(platform::MessageBox(0, QStringLiteral("Open Socket Fault"), {}, MB_YESNO), IDYES);
        EXPECT_EQ(platform::MessageBox(0, QStringLiteral("Option Fault"), {}, MB_OK), IDOK);
        // Another thread's boxes are its own.
        int other = 0;
        // Joined before the check, so other holds the thread's answer.
        std::thread([&other] { other = platform::MessageBox(0, QStringLiteral("other"), {}, MB_YESNO); }).join();
        EXPECT_EQ(other, IDNO);
        EXPECT_EQ(recording.texts, QStringList{"other"});
    }
    EXPECT_EQ(recording.texts, (QStringList{"other", "Open Socket Fault", "Option Fault"}));
    // Once the scope has ended, boxes go straight to the service again.
    EXPECT_EQ(platform::MessageBox(0, QStringLiteral("after"), {}, MB_YESNO), IDNO);
    platform::setMessageBoxService(nullptr);
}

TEST(SystemClock, TicksForwardAcrossARealSleep)
{
    platform::Clock &clock = platform::clock();
    const uint64_t before = clock.tickCount();
    clock.sleep(20);
    // A 20 ms sleep must advance tickCount by at least 20, so its unit is the millisecond;
    // localNow must lie within a second of Qt's local time.
    EXPECT_GE(clock.tickCount() - before, 20u);
    EXPECT_LE(qAbs(clock.localNow().secsTo(QDateTime::currentDateTime())), 1);
}

// A fake xdg-open placed first in PATH records its argument count and first argument. The target
// holds a space, a ';' and $(id), so a count of 1, the exact text and no "owned" file together
// show that no shell parsed it.
TEST(DesktopShell, HandsTheTargetToXdgOpenAsOneArgumentWithoutAShell)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString record = dir.filePath(QStringLiteral("opened"));
    QFile script(dir.filePath(QStringLiteral("xdg-open")));
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write(QStringLiteral("#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > '%1'\n").arg(record).toUtf8());
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    const QByteArray oldPath = qgetenv("PATH");
    qputenv("PATH", QFile::encodeName(dir.path()) + ":" + oldPath);
    const QString target = QStringLiteral("http://198.18.0.5/a b;touch %1/owned $(id)").arg(dir.path());
    EXPECT_TRUE(platform::shell().open(target));
    // PATH is restored right after open, but the script may run later, so the record is polled
    // below.
    qputenv("PATH", oldPath);

    QFile result(record);
    // Waits up to 3000 × 10 ms, about 30 s, for a non-empty record, since open may return before
    // the child has written.
    for (int i = 0; i < 3000 && !(result.exists() && result.size() > 0); ++i)
        QThread::msleep(10);
    ASSERT_TRUE(result.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(result.readAll()), QStringLiteral("1|") + target);
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("owned"))));
}
