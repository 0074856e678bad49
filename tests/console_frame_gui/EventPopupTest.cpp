// The event pop-up as the notification thread drives it: calls from another
// thread reach the window on the GUI thread, which shows the event while
// the main window is away.
#include "MainFrameFixture.h"
#include "console/ConsoleEventPopup.h"
#include "console/EmptyFrameWnd.h"
#include "notify/EventPopup.h"

#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <cmath>
#include <thread>

namespace {

TrapSet event(const QString &name, const QString &address, uint8_t severity)
{
    TrapSet trap;
    trap.m_strName = name;
    trap.m_strIP = address;
    trap.m_strDate = "05/03/2026";
    trap.m_strTime = "07:08:09";
    trap.m_strMessage = "The UPS has switched to battery backup power.";
    trap.m_cSeverity = severity;
    return trap;
}

// As the notification thread calls it.
void fromAnotherThread(const std::function<void()> &call)
{
    std::thread thread(call);
    thread.join();
}

// The contrast ratio of two colours, from 1 (the same) to 21 (black on white).
double contrast(const QColor &a, const QColor &b)
{
    const auto luminance = [](const QColor &c) {
        const auto linear = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
    };
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QWidget *popupWidget()
{
    EmptyFrameWnd *popup = ConsoleEventPopupWindow();
    return popup ? popup->GetWidget() : nullptr;
}

} // namespace

TEST_F(MainFrame, EventShowsInThePopUpOnlyWhileTheMainWindowIsAway)
{
    startConsole();
    EventPopup *popup = TheEventPopup();
    ASSERT_NE(popup, nullptr);
    fromAnotherThread([popup] { popup->Create(); });
    ASSERT_TRUE(harness::pumpUntil([] { return popupWidget() != nullptr; }));
    QWidget *window = popupWidget();
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), "Event Notification");
    EXPECT_EQ(window->geometry(), EmptyFrameWnd::PlaceOnScreen(window->screen()->geometry().size()));
    EXPECT_EQ(EmptyFrameWnd::PlaceOnScreen(QSize(1920, 1080)), QRect(QPoint(1662, 680), QPoint(1911, 1044)));
    EXPECT_FALSE(popup->MainWindowAway());

    m_frame->SendMessage(WM_CLOSE, 0, 0);
    EXPECT_TRUE(popup->MainWindowAway());
    fromAnotherThread([popup] {
        popup->ShowEvent(event("UPS-A", "127.0.0.2", 5));
        popup->ShowEvent(event("UPS-Hall", "fd00:1234:5678::2", 4));
    });
    ASSERT_TRUE(harness::pumpUntil([&] { return window->isVisible(); }));
    // The newer event replaces the first.
    harness::pumpUntil([&] { return window->findChild<QLineEdit *>()->text() == "UPS-Hall"; });
    EXPECT_EQ(window->findChild<QLineEdit *>()->text(), "UPS-Hall");
    EXPECT_EQ(window->findChild<QPlainTextEdit *>()->toPlainText(), "The UPS has switched to battery backup power.");
    dialogdriver::DialogDriver(window).screenshot("w13-event-popup");
    // Each severity word is drawn in its status colour, on a ground it can be read on.
    const struct
    {
        uint8_t severity;
        QColor colour;
    } words[] = {{3, QColor(0, 255, 255)}, {4, QColor(255, 255, 0)}, {5, QColor(255, 0, 0)}};
    for (const auto &word : words) {
        fromAnotherThread([popup, &word] { popup->ShowEvent(event("UPS-Hall", "127.0.0.2", word.severity)); });
        QImage face;
        bool drawn = false;
        harness::pumpUntil([&] {
            face = window->grab().toImage();
            for (int x = 110; x < 200 && !drawn; ++x)
                for (int y = 280; y < 300 && !drawn; ++y)
                    drawn = face.pixelColor(x, y) == word.colour;
            return drawn;
        });
        EXPECT_TRUE(drawn) << int(word.severity);
        // The ground right of the word and between its lines.
        EXPECT_GE(contrast(word.colour, face.pixelColor(236, 278)), 4.5) << int(word.severity);
    }

    // Closing hides it; the open button brings the main window back.
    window->close();
    EXPECT_FALSE(window->isVisible());
    fromAnotherThread([popup] { popup->ShowEvent(event("UPS-A", "127.0.0.2", 3)); });
    ASSERT_TRUE(harness::pumpUntil([&] { return window->isVisible(); }));
    dialogdriver::DialogDriver(window).click(20481);
    EXPECT_TRUE(m_frame->IsWindowVisible());
    EXPECT_FALSE(popup->MainWindowAway());
    dialogdriver::DialogDriver(window).click(20480);
    EXPECT_FALSE(window->isVisible());
}

namespace {

class ShowCounter : public QObject
{
public:
    int shows = 0;
    int hides = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Show)
            ++shows;
        else if (event->type() == QEvent::Hide)
            ++hides;
        return false;
    }
};

} // namespace

TEST_F(MainFrame, AStormOfEventsShowsTheNewestWithoutAShowForEach)
{
    startConsole();
    EventPopup *popup = TheEventPopup();
    fromAnotherThread([popup] { popup->Create(); });
    ASSERT_TRUE(harness::pumpUntil([] { return popupWidget() != nullptr; }));
    QWidget *window = popupWidget();
    ShowCounter counter;
    window->installEventFilter(&counter);
    m_frame->SendMessage(WM_CLOSE, 0, 0);
    ASSERT_TRUE(popup->MainWindowAway());

    // The GUI thread is busy elsewhere while the events come.
    fromAnotherThread([popup] {
        for (int i = 0; i < 2000; ++i)
            popup->ShowEvent(event(QStringLiteral("UPS-%1").arg(i), "127.0.0.2", 4));
    });
    ASSERT_TRUE(harness::pumpUntil([&] { return window->isVisible(); }));
    harness::pumpUntil([&] { return window->findChild<QLineEdit *>()->text() == "UPS-1999"; });
    EXPECT_EQ(window->findChild<QLineEdit *>()->text(), "UPS-1999");
    EXPECT_EQ(counter.shows, 1);

    // An event after the storm takes the place of the one shown.
    fromAnotherThread([popup] { popup->ShowEvent(event("UPS-After", "127.0.0.2", 5)); });
    ASSERT_TRUE(harness::pumpUntil([&] { return window->findChild<QLineEdit *>()->text() == "UPS-After"; }));
    EXPECT_EQ(counter.shows, 1);
    window->removeEventFilter(&counter);
    window->close();
}

// A window manager that sees the pop-up taken down and put up again may put
// it up as an ordinary window, which the main window then covers when the
// pop-up's own Open brings it back. A newer event leaves it up.
TEST_F(MainFrame, PopUpStaysUpAboveTheMainWindowItBringsBack)
{
    startConsole();
    EventPopup *popup = TheEventPopup();
    fromAnotherThread([popup] { popup->Create(); });
    ASSERT_TRUE(harness::pumpUntil([] { return popupWidget() != nullptr; }));
    QWidget *window = popupWidget();
    m_frame->SendMessage(WM_CLOSE, 0, 0);
    ASSERT_TRUE(popup->MainWindowAway());
    fromAnotherThread([popup] { popup->ShowEvent(event("UPS-A", "127.0.0.2", 4)); });
    ASSERT_TRUE(harness::pumpUntil([&] { return window->isVisible(); }));

    ShowCounter counter;
    window->installEventFilter(&counter);
    fromAnotherThread([popup] { popup->ShowEvent(event("UPS-B", "127.0.0.3", 5)); });
    ASSERT_TRUE(harness::pumpUntil([&] { return window->findChild<QLineEdit *>()->text() == "UPS-B"; }));
    EXPECT_EQ(counter.hides, 0) << "taken down for a newer event";
    EXPECT_EQ(counter.shows, 0);

    dialogdriver::DialogDriver(window).click(20481);
    EXPECT_TRUE(m_frame->IsWindowVisible());
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(counter.hides, 0);
    EXPECT_TRUE(window->windowFlags() & Qt::WindowStaysOnTopHint);
    window->removeEventFilter(&counter);
    window->close();
}

namespace {

void mouse(QWidget *window, QEvent::Type type, QPoint client, Qt::MouseButtons buttons)
{
    const QPoint global = window->mapToGlobal(client);
    QMouseEvent event(type, QPointF(client), QPointF(global), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                      buttons, Qt::NoModifier);
    QApplication::sendEvent(window, &event);
}

} // namespace

TEST_F(MainFrame, PopUpIsDraggedByItsTopBandOnly)
{
    startConsole();
    // An address of 18 characters or more is drawn small and cut to fit.
    fromAnotherThread([] { TheEventPopup()->ShowEvent(event("UPS-Lab", "fd00:1234:5678:9abc:def0:1234:5678:9abc", 5)); });
    ASSERT_TRUE(harness::pumpUntil([] { return popupWidget() && popupWidget()->isVisible(); }));
    QWidget *window = popupWidget();
    harness::pumpFor(std::chrono::milliseconds(100));
    dialogdriver::DialogDriver(window).screenshot("w13-event-popup-ipv6");
    const QPoint start = window->pos();

    // Below the band: nothing moves.
    mouse(window, QEvent::MouseButtonPress, QPoint(100, 40), Qt::LeftButton);
    mouse(window, QEvent::MouseMove, QPoint(90, 30), Qt::LeftButton);
    mouse(window, QEvent::MouseButtonRelease, QPoint(90, 30), Qt::NoButton);
    EXPECT_EQ(window->pos(), start);

    mouse(window, QEvent::MouseButtonPress, QPoint(100, 10), Qt::LeftButton);
    mouse(window, QEvent::MouseMove, QPoint(90, 5), Qt::LeftButton);
    mouse(window, QEvent::MouseButtonRelease, QPoint(90, 5), Qt::NoButton);
    EXPECT_EQ(window->pos(), start + QPoint(-10, -5));
    window->close();
}

TEST(EventPopupWindow, BandDragAndFaceFollowThePartsRules)
{
    EXPECT_TRUE(EmptyFrameWnd(0).InBand(QPoint(3, 0)));
    EXPECT_TRUE(EmptyFrameWnd(0).InBand(QPoint(246, 27)));
    EXPECT_FALSE(EmptyFrameWnd(0).InBand(QPoint(2, 10)));
    EXPECT_FALSE(EmptyFrameWnd(0).InBand(QPoint(247, 10)));
    EXPECT_FALSE(EmptyFrameWnd(0).InBand(QPoint(100, 28)));
}
