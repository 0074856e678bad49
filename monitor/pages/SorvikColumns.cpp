/*
 * Lays out the Sorvik pages' outlet columns from the texts the units report. A column's label with
 * the longest text is set to that text's fitted width, and its other labels end at the same right
 * edge. Every later column is then moved one gap after its left neighbour, and the headers and
 * value rows are stretched or aligned to the name labels. Only rectangles change; moving the
 * widgets is left to the page.
 */
#include "monitor/pages/SorvikColumns.h"

namespace {

constexpr int kTextMargin = 5;
constexpr int kNotYetWidth = 130;
constexpr int kPageMargin = 10;

// Keeps the left edge, top and bottom; ends at `right`.
void endAt(QRect &r, int right)
{
    r.setWidth(right - r.x());
}

// Keeps the width, top and bottom; starts one gap after `before`.
void placeAfter(QRect &r, const QRect &before, int gap)
{
    r.moveLeft(RightEdge(before) + gap);
}

// Starts at `first`'s left edge and ends at `last`'s right edge, keeping top and bottom.
void spanOver(QRect &r, const QRect &first, const QRect &last)
{
    r.setLeft(first.x());
    endAt(r, RightEdge(last));
}

// The longest of `texts` (the first one on a tie).
template <size_t N> size_t longest(const std::array<const QString *, N> &texts)
{
    size_t best = 0;
    // Compares character counts, not pixel widths; sizes 4, 9, 9, 2 give index 1.
    for (size_t k = 1; k < N; ++k) {
        if (texts[k]->size() > texts[best]->size())
            best = k;
    }
    return best;
}

} // namespace

int FittedWidth(const QString &text, const TextWidth &measure, int minWidth)
{
    // A placeholder gets a fixed width, whatever `minWidth` is.
    if (text == QLatin1String("N/A"))
        return kNotYetWidth;
    // Example: an 80-pixel text with minWidth 100 gives max(85, 100) = 100.
    return std::max(measure(text) + kTextMargin, minWidth);
}

int RelayoutOutletColumns(Sorvik8000Columns &c, int n, const TextWidth &measure, int minWidth, int gap)
{
    if (n >= 1 && n <= 8) {
        const size_t i = size_t(n - 1);
        // Ties go to the name. The label with more characters is fitted, and the column's other
        // label keeps its own left edge but ends at the fitted one's right edge.
        const bool nameWins = c.nameText[i].size() >= c.locationText[i].size();
        QRect &fitted = nameWins ? c.name[i] : c.location[i];
        QRect &other = nameWins ? c.location[i] : c.name[i];
        fitted.setWidth(FittedWidth(nameWins ? c.nameText[i] : c.locationText[i], measure, minWidth));
        endAt(other, RightEdge(fitted));
    }
    // Each column from n on (at least the 2nd) moves one gap after its left neighbour, in order,
    // so a change ripples right: for n = 3, columns 3 to 8 move. An n of 0 or less re-places
    // columns 2 to 8.
    for (int m = std::max(n, 2); m <= 8; ++m) {
        const size_t k = size_t(m - 1);
        placeAfter(c.name[k], c.name[k - 1], gap);
        placeAfter(c.location[k], c.location[k - 1], gap);
    }
    spanOver(c.header, c.name[0], c.name[7]);
    // Value rows of columns n to 8 take their name label's left and right edges; columns before n
    // keep theirs.
    for (int m = std::max(n, 1); m <= 8; ++m) {
        const size_t k = size_t(m - 1);
        for (QRect *value : {&c.power[k], &c.current[k], &c.alarm[k]}) {
            value->setLeft(c.name[k].x());
            endAt(*value, RightEdge(c.name[k]));
        }
    }
    return RightEdge(c.name[7]) + kPageMargin;
}

void LayoutOutletColumns(Sorvik1200Columns &c, int i, const TextWidth &measure, int minWidth, int gap)
{
    // Only i 0 to 5 refits a column. texts and rects list its four labels in the same order: upper
    // name, lower name, upper location, lower location.
    if (i >= 0 && i <= 5) {
        const size_t col = size_t(i);
        const auto texts = [&] {
            return std::array<const QString *, 4> {&c.nameText[col], &c.nameText[col + 6], &c.locationText[col],
                                                   &c.locationText[col + 6]};
        };
        const std::array<QRect *, 4> rects = {&c.name[col], &c.name[col + 6], &c.location[col], &c.location[col + 6]};
        const size_t fit = longest(texts());
        rects[fit]->setWidth(FittedWidth(*texts()[fit], measure, minWidth));
        const size_t widest = longest(texts());
        // The other three end at the right edge of the rectangle whose text is longest.
        const int right = RightEdge(*rects[widest]);
        for (size_t k = 0; k < rects.size(); ++k) {
            if (k != widest)
                endAt(*rects[k], right);
        }
    }
    if (i >= 0 && i <= 11) {
        // An index 6 to 11 maps to column i - 6; for example i = 8 gives column 2, so columns 2 to
        // 5 move. Each column's rectangles are placed after the previous column's, with the upper
        // and lower rows chained separately.
        for (int col = std::max(i >= 6 ? i - 6 : i, 1); col <= 5; ++col) {
            const size_t k = size_t(col);
            placeAfter(c.name[k], c.name[k - 1], gap);
            placeAfter(c.location[k], c.location[k - 1], gap);
            placeAfter(c.name[k + 6], c.name[k + 5], gap);
            placeAfter(c.location[k + 6], c.location[k + 5], gap);
        }
    }
    // Both headers and both block voltages span the upper name row from column 0 to 5.
    for (QRect *stretched : {&c.headers[0], &c.headers[1], &c.voltages[0], &c.voltages[1]})
        spanOver(*stretched, c.name[0], c.name[5]);
    // Value rows of both outlets in a column, upper and lower, align to the upper name label.
    for (int col = std::max(i, 0); col <= 5; ++col) {
        const size_t k = size_t(col);
        for (size_t outlet : {k, k + 6}) {
            for (QRect &value : c.values[outlet]) {
                value.setLeft(c.name[k].x());
                endAt(value, RightEdge(c.name[k]));
            }
        }
    }
}
