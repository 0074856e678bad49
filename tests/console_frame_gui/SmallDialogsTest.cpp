// The legend, the about box and the IP version selection, driven as the
// operator would.
#include "console/AboutOrbaViewDlg.h"
#include "console/DialogIPversionSelection.h"
#include "console/LegendDialog.h"
#include "engine/PelwickIds.h"
#include "resources/Resources.h"
#include "tests/support/DialogDriver.h"

#include <gtest/gtest.h>

using dialogdriver::DialogDriver;

namespace {

// Fixture for the three dialog tests; SetUp calls resources::initialize() before each test, ahead
// of constructing the dialog under test.
class SmallDialogs : public testing::Test
{
protected:
    void SetUp() override { resources::initialize(); }
};

// The colour in the middle of a control, as it is painted.
QColor centreOf(DialogDriver &d, int id)
{
    // Grabs the whole window into an image and reads the pixel five pixels right and down from the
    // control's top-left corner, mapped into window coordinates, so the control must be larger
    // than that for the pixel to be its own.
    QWidget *control = d.control(id);
    const QImage image = d.window()->grab().toImage();
    return image.pixelColor(control->mapTo(d.window(), QPoint(5, 5)));
}

} // namespace

// The callback runs while the dialog is shown. Its OK click ends the dialog, and the value
// runModal returns must then be IDOK.
TEST_F(SmallDialogs, LegendPaintsEachStatusColourBesideItsName)
{
    CLegendDialog dialog;
    const INT_PTR result = dialogdriver::runModal(dialog, [](DialogDriver &d) {
        EXPECT_EQ(d.window()->windowTitle(), "Status Legend");
        EXPECT_EQ(d.text(1235), "Critical");
        EXPECT_EQ(d.text(1239), "Config Fail");
        EXPECT_EQ(d.text(1241), "Ignore");
        EXPECT_EQ(centreOf(d, 1054), QColor(255, 0, 0));
        EXPECT_EQ(centreOf(d, 1010), QColor(128, 0, 128));
        EXPECT_EQ(centreOf(d, 1056), QColor(150, 150, 150));
        d.screenshot("w13-status-legend");
        d.click(IDOK);
    });
    EXPECT_EQ(result, IDOK);
}

TEST_F(SmallDialogs, AboutBoxShowsTheVersion)
{
    AboutOrbaViewDlg dialog;
    dialogdriver::runModal(dialog, [](DialogDriver &d) {
        EXPECT_EQ(d.window()->windowTitle(), "About Velmora");
        EXPECT_EQ(d.text(about_dialog::IDC_ABOUT_TEXT), "Velmora Version 1.00b2.\n");
        // The about box keeps its picture control but hidden.
        EXPECT_FALSE(d.control(about_dialog::IDC_ABOUT_PICTURE)->isVisible());
        d.screenshot("w13-about-box");
        d.click(IDOK);
    });
}

// A selection of 1 expects the IPv4 button checked and 0 expects the IPv6 one. IPv6 stays enabled
// only when the second constructor argument is 1. With selection 0 and no IPv6, the IPv6 button is
// still checked, just disabled.
TEST_F(SmallDialogs, IpVersionSelectionKeepsAnUnavailableIPv6ShownButDisabled)
{
    struct Case
    {
        int selection;
        int ipv6;
        bool ipv6Enabled;
    };
    for (const Case c : {Case{1, 1, true}, Case{0, 0, false}, Case{1, 0, false}}) {
        CDialogIPversionSelection dialog(c.selection, c.ipv6);
        const INT_PTR result = dialogdriver::runModal(dialog, [&](DialogDriver &d) {
            EXPECT_EQ(d.window()->windowTitle(), "IP version selection");
            EXPECT_EQ(d.isChecked(ip_version_dialog::IDC_IPV4), c.selection == 1);
            EXPECT_EQ(d.isChecked(ip_version_dialog::IDC_IPV6), c.selection == 0);
            EXPECT_EQ(d.isEnabled(ip_version_dialog::IDC_IPV6), c.ipv6Enabled);
            d.click(IDOK);
        });
        EXPECT_EQ(result, IDOK);
        // IsIPv4Selected returns 1 or 0 and is compared directly with the starting selection.
        EXPECT_EQ(dialog.IsIPv4Selected(), c.selection) << "OK untouched gives the current mode";
    }
    CDialogIPversionSelection dialog(1, 1);
    dialogdriver::runModal(dialog, [](DialogDriver &d) {
        d.setChecked(ip_version_dialog::IDC_IPV6, true);
        d.click(IDCANCEL);
    });
}
