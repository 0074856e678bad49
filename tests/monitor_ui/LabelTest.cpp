// The coloured label on a static control of a template.
#include "monitor/common/Label.h"
#include "platform/framework/Dialog.h"
#include "platform/framework/DialogTemplate.h"
#include "platform/framework/WindowStyles.h"

#include <QApplication>
#include <QStyle>
#include <QFrame>
#include <QLabel>
#include <gtest/gtest.h>

namespace {

// Each test gets a dialog built from an in-memory template holding one static control, id 1200
// with text "N/A", which the label then takes over; SubclassDlgItem needs the dialog created
// first, so the two asserts must stay in this order.
class LabelHost : public ::testing::Test
{
protected:
    void SetUp() override
    {
        framework::DialogTemplate t;
        t.id = 9001;
        t.style = WS_POPUP | WS_CAPTION;
        t.rect = QRect(0, 0, 120, 60);
        framework::ControlTemplate value;
        value.id = 1200;
        value.className = QStringLiteral("Static");
        value.text = QStringLiteral("N/A");
        value.style = WS_CHILD | WS_VISIBLE;
        value.rect = QRect(5, 5, 60, 12);
        t.controls.append(value);
        ASSERT_TRUE(dialog.CreateIndirect(t));
        ASSERT_TRUE(label.SubclassDlgItem(1200, &dialog));
    }

    // Grabs the widget as drawn and reads the pixel two in from the right edge at mid-height,
    // inside the one-pixel frame line, as the shown background.
    QColor shownBackground() const
    {
        QWidget *widget = label.GetWidget();
        return widget->grab().toImage().pixelColor(widget->width() - 2, widget->height() / 2);
    }

    framework::CDialog dialog;
    CLabel label;
};

} // namespace

TEST_F(LabelHost, WithoutItsOwnColourItFollowsTheSystemFace)
{
    const QColor face = QApplication::palette().color(QPalette::Button);
    EXPECT_EQ(shownBackground(), face);
    QPalette changed = QApplication::palette();
    changed.setColor(QPalette::Button, QColor(10, 120, 30));
    QApplication::setPalette(changed);
    // The palette change is delivered through events, so they are processed before the label is
    // grabbed again.
    QApplication::processEvents();
    EXPECT_EQ(shownBackground(), QColor(10, 120, 30));
    // Without a colour of its own, BackColor reports the current system face, not one stored at
    // creation.
    EXPECT_EQ(label.BackColor(), RGB(10, 120, 30));
    // Puts the standard palette back so later tests start from the default face.
    QApplication::setPalette(QApplication::style()->standardPalette());
}

TEST_F(LabelHost, SettersChainAndTheLastBackgroundHolds)
{
    // Each setter returns the label, so calls chain; the second SetBkColor replaces the first.
    label.SetBkColor(0xC8C8C8, 0, 0).SetBkColor(0xF0F0F0, 0, 0).SetTextColor(RGB(255, 0, 0)).SetText(QStringLiteral("231.5"));
    EXPECT_EQ(label.GetWindowText(), "231.5");
    EXPECT_EQ(shownBackground(), QColor(0xF0, 0xF0, 0xF0));
    EXPECT_EQ(label.GetWidget()->palette().color(QPalette::WindowText), QColor(255, 0, 0));
}

TEST_F(LabelHost, BorderComesAndGoesWithoutTouchingTheText)
{
    auto *frame = qobject_cast<QFrame *>(label.GetWidget());
    ASSERT_TRUE(frame);
    label.SetBkColor(0xF0F0F0).SetTextColor(RGB(255, 0, 0)).SetText(QStringLiteral("88888888"));
    label.SetBorder(TRUE);
    EXPECT_EQ(frame->frameShape(), QFrame::Box);
    EXPECT_EQ(label.GetWindowText(), "88888888");
    // The border is the window frame line, not the text's red; the text and
    // the background keep their colours.
    const QImage shown = label.GetWidget()->grab().toImage();
    const QColor edge = QApplication::palette().color(QPalette::Shadow);
    EXPECT_EQ(shown.pixelColor(0, shown.height() / 2).rgb(), edge.rgb());
    EXPECT_EQ(shown.pixelColor(shown.width() / 2, 0).rgb(), edge.rgb());
    EXPECT_EQ(shown.pixelColor(shown.width() - 2, shown.height() / 2), QColor(0xF0, 0xF0, 0xF0));
    bool red = false;
    // Any strongly red pixel counts, not only an exact 255,0,0 one, since the text is red and the
    // border and background are not.
    for (int x = 0; x < shown.width(); ++x)
        for (int y = 0; y < shown.height(); ++y)
            red = red || (shown.pixelColor(x, y).red() > 200 && shown.pixelColor(x, y).green() < 100);
    EXPECT_TRUE(red) << "the text is drawn in its own colour";
    label.SetBorder(FALSE);
    EXPECT_EQ(frame->frameShape(), QFrame::NoFrame);
}

// No SubclassDlgItem here, so there is no window: the text is dropped and GetWindowText is empty,
// while the colour is still stored.
TEST(Label, SetTextWithoutAWindowDoesNothingButColoursAreKept)
{
    CLabel label;
    label.SetText(QStringLiteral("lost")).SetBkColor(0x969696);
    EXPECT_EQ(label.GetWindowText(), "");
    EXPECT_EQ(label.BackColor(), COLORREF(0x969696));
}
