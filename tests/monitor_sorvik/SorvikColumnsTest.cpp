/*
 * Checks the column-fitting helpers against fixed rectangles. Text is measured at six pixels a
 * character, so every expected width can be worked out by hand. FittedWidth sizes one text.
 * RelayoutOutletColumns fits one outlet of the eight-column layout, reflows the columns after it
 * and returns the content's right edge. LayoutOutletColumns does the same for one column of the
 * twelve-outlet layout, whose outlets share six columns in two blocks. Each test builds a fresh
 * layout, changes a text or a width, lays it out and compares rectangles.
 */
#include "monitor/pages/SorvikColumns.h"

#include <gtest/gtest.h>

namespace {

// Six pixels a character: widths follow the texts' lengths.
const TextWidth kWidth = [](const QString &text) { return int(text.size()) * 6; };
// Floor for a fitted width and the width every column starts with, so a column that is not fitted
// stays at 60.
constexpr int kMin = 60;
// Space between neighbouring columns, so the starting columns are 60 + 10 = 70 pixels apart.
constexpr int kGap = 10;

// Places eight outlets side by side from x = 100, outlet k at 100 + 70k, with rows for name,
// location, power, current and alarm at y 10 to 130. The one-letter texts fit below the minimum,
// so only a text a test sets widens anything.
Sorvik8000Columns eightColumns()
{
    Sorvik8000Columns c;
    for (int k = 0; k < 8; ++k) {
        const int x = 100 + k * (kMin + kGap);
        c.name[size_t(k)] = QRect(x, 10, kMin, 20);
        c.location[size_t(k)] = QRect(x, 40, kMin, 20);
        c.power[size_t(k)] = QRect(x, 70, kMin, 20);
        c.current[size_t(k)] = QRect(x, 100, kMin, 20);
        c.alarm[size_t(k)] = QRect(x, 130, kMin, 20);
        c.nameText[size_t(k)] = QStringLiteral("n");
        c.locationText[size_t(k)] = QStringLiteral("l");
    }
    // The header starts only 10 wide, so the tests can see it stretched to the last column.
    c.header = QRect(100, 0, 10, 8);
    return c;
}

// Places twelve outlets in two blocks of six: outlet k sits in column k % 6, at y 0 for outlets 0
// to 5 and at y 500 for 6 to 11. Outlets 1 and 7 therefore share column 1.
Sorvik1200Columns twelveColumns()
{
    Sorvik1200Columns c;
    for (int k = 0; k < 12; ++k) {
        const int x = 100 + (k % 6) * (kMin + kGap);
        const int y = k < 6 ? 0 : 500;
        c.name[size_t(k)] = QRect(x, y + 10, kMin, 20);
        c.location[size_t(k)] = QRect(x, y + 40, kMin, 20);
        for (int r = 0; r < Sorvik1200Columns::kValueRows; ++r)
            c.values[size_t(k)][size_t(r)] = QRect(x, y + 70 + r * 30, kMin, 20);
        c.nameText[size_t(k)] = QStringLiteral("n");
        c.locationText[size_t(k)] = QStringLiteral("l");
    }
    // The second header starts at x 99 and both are 5 wide, so a layout that moves them to 100 and
    // widens them is visible.
    c.headers = {QRect(100, 0, 5, 8), QRect(99, 500, 5, 8)};
    c.voltages = {QRect(100, 90, 5, 8), QRect(100, 590, 5, 8)};
    return c;
}

} // namespace

TEST(SorvikColumns, FittedWidthFollowsTheText)
{
    // 14 characters × 6 = 84, plus a 5-pixel margin gives 89, which is above the 60 floor.
    EXPECT_EQ(FittedWidth(QStringLiteral("Rack 12 server"), kWidth, kMin), 14 * 6 + 5);
    // 2 × 6 + 5 = 17 falls under the floor, and the floor wins.
    EXPECT_EQ(FittedWidth(QStringLiteral("ab"), kWidth, kMin), kMin);
    // "N/A" would measure 3 × 6 + 5 = 23, yet 130 is expected: that text gets a width of its own.
    EXPECT_EQ(FittedWidth(QStringLiteral("N/A"), kWidth, kMin), 130);
}

TEST(SorvikColumns, ALongNameWidensItsOutletAndPushesTheOthers)
{
    Sorvik8000Columns c = eightColumns();
    c.nameText[2] = QString(20, u'x'); // 125 pixels
    // Outlet 3 is array index 2, which starts at 100 + 2 × 70 = 240. Its 20-character name needs
    // 20 × 6 + 5 = 125.
    const int right = RelayoutOutletColumns(c, 3, kWidth, kMin, kGap);
    EXPECT_EQ(c.name[2], QRect(240, 10, 125, 20));
    EXPECT_EQ(c.location[2], QRect(240, 40, 125, 20));
    // The next column moves right by the growth of 65: 240 + 125 + 10 = 375.
    EXPECT_EQ(c.name[3].x(), 240 + 125 + kGap);
    EXPECT_EQ(c.location[7].x(), c.name[7].x());
    // The last name ends 65 pixels past where the untouched layout ends, at 100 + 480 + 70.
    EXPECT_EQ(RightEdge(c.name[7]), 100 + 8 * kMin + 7 * kGap + 65);
    EXPECT_EQ(c.header, QRect(100, 0, RightEdge(c.name[7]) - 100, 8));
    EXPECT_EQ(c.current[2], QRect(240, 100, 125, 20));
    EXPECT_EQ(c.alarm[7].x(), c.name[7].x());
    EXPECT_EQ(c.power[1], QRect(170, 70, kMin, 20)); // before the fitted outlet: unmoved
    // The returned edge is 10 pixels past the last name column.
    EXPECT_EQ(right, RightEdge(c.name[7]) + 10);
    // A longer location wins; equal lengths fit the name.
    c.locationText[2] = QString(30, u'y');
    // The location needs 30 × 6 + 5 = 185, which beats the name's 125. The name takes the same
    // width, so the column stays aligned.
    RelayoutOutletColumns(c, 3, kWidth, kMin, kGap);
    EXPECT_EQ(c.location[2].width(), 185);
    EXPECT_EQ(c.name[2].width(), 185);
    // A short name while its location still reads "N/A" gets 130 pixels.
    c.nameText[0] = QString();
    c.locationText[0] = QStringLiteral("N/A");
    // Outlet 1 is index 0. An empty name alone would stay at 60, but the "N/A" location takes 130
    // and the name follows it.
    RelayoutOutletColumns(c, 1, kWidth, kMin, kGap);
    EXPECT_EQ(c.location[0].width(), 130);
    EXPECT_EQ(c.name[0].width(), 130);
}

TEST(SorvikColumns, AnOutletOutOfRangeFitsNothingButStretchesTheHeader)
{
    Sorvik8000Columns c = eightColumns();
    const Sorvik8000Columns before = c;
    // Outlet 9 has no index among eight columns, so no width changes, yet the header and the
    // returned edge are still recomputed.
    const int right = RelayoutOutletColumns(c, 9, kWidth, kMin, kGap);
    EXPECT_EQ(c.name, before.name);
    EXPECT_EQ(c.header.width(), RightEdge(c.name[7]) - 100);
    EXPECT_EQ(right, RightEdge(c.name[7]) + 10);
}

TEST(SorvikColumns, TwelveOutletsLayOutInSixColumns)
{
    Sorvik1200Columns c = twelveColumns();
    c.locationText[7] = QString(25, u'z'); // outlet H: column 1, 155 pixels
    // Column 1 holds outlets 1 and 7. The widest of their texts is outlet 7's location at 25 × 6 +
    // 5 = 155, and it sets the column in both blocks.
    LayoutOutletColumns(c, 1, kWidth, kMin, kGap);
    EXPECT_EQ(c.location[7].width(), 155);
    for (size_t k : {1u, 7u})
        EXPECT_EQ(RightEdge(c.name[k]), 170 + 155);
    EXPECT_EQ(RightEdge(c.location[1]), 170 + 155);
    // Column 2 starts at 170 + 155 + 10 = 335 in both blocks.
    EXPECT_EQ(c.name[2].x(), 170 + 155 + kGap);
    EXPECT_EQ(c.name[8].x(), 170 + 155 + kGap);
    EXPECT_EQ(c.values[7][5], QRect(170, 500 + 70 + 5 * 30, 155, 20));
    EXPECT_EQ(c.values[2][0].x(), c.name[2].x());
    // Both headers and both voltage rows, including the one that started at x 99, span from 100 to
    // the end of column 5.
    for (const QRect &r : {c.headers[0], c.headers[1], c.voltages[0], c.voltages[1]}) {
        EXPECT_EQ(r.x(), 100);
        EXPECT_EQ(RightEdge(r), RightEdge(c.name[5]));
    }
    // A name of outlet H (index 7) fits nothing and moves no value.
    Sorvik1200Columns d = twelveColumns();
    d.nameText[7] = QString(40, u'h');
    d.name[1].setWidth(200);
    // Column 7 is past the last of the six columns, so no text is fitted. The widths already in
    // place are only reflowed, putting column 2's name at 170 + 200 + 10 = 380 while its values
    // stay at 240.
    LayoutOutletColumns(d, 7, kWidth, kMin, kGap);
    EXPECT_EQ(d.name[7].width(), kMin);
    EXPECT_EQ(d.name[2].x(), 100 + 70 + 200 + kGap);
    EXPECT_EQ(d.values[2][0].x(), 240);
}

TEST(SorvikColumns, ShortTextsKeepTheMinimumWidth)
{
    Sorvik1200Columns c = twelveColumns();
    c.name[0].setWidth(300);
    // Fitting recomputes from the texts rather than keeping a wider width already set: the 300
    // drops back to 60, and column 1 returns to 160.
    LayoutOutletColumns(c, 0, kWidth, kMin, kGap);
    EXPECT_EQ(c.name[0].width(), kMin);
    EXPECT_EQ(c.name[1].x(), 100 + kMin + kGap);
}
