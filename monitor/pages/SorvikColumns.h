#pragma once
// The Sorvik pages' outlet columns, widened to the names and locations the
// units report. Works on label rectangles (page client coordinates) and
// texts only; the page measures texts in its font and moves the labels.
#include <QRect>
#include <QString>
#include <array>
#include <functional>

// The pixel width of a text in the page's font.
using TextWidth = std::function<int(const QString &)>;

// The width a label wants for `text`: its extent plus 5 pixels, at least
// `minWidth`; "N/A" (a value not come yet) wants 130.
int FittedWidth(const QString &text, const TextWidth &measure, int minWidth);

// The Sorvik 8000 unit page: outlets 1 to 8, index 0 to 7.
struct Sorvik8000Columns
{
    std::array<QRect, 8> name, location, power, current, alarm;
    std::array<QString, 8> nameText, locationText;
    QRect header; // "Outlet"
};

// Fits outlet n's column (n 1..8; other n fit none), moves the columns
// after it, stretches the header and aligns the value rows. Returns the
// right edge the page takes: 10 pixels right of outlet 8's name.
int RelayoutOutletColumns(Sorvik8000Columns &columns, int n, const TextWidth &measure, int minWidth, int gap);

// The Sorvik 1200 page: outlets A to L (index 0 to 11) in six columns,
// column c holding outlet c above and outlet c + 6 below.
struct Sorvik1200Columns
{
    static constexpr int kValueRows = 6; // current, power, kWh, since, power factor, alarm
    std::array<QRect, 12> name, location;
    std::array<std::array<QRect, kValueRows>, 12> values;
    std::array<QString, 12> nameText, locationText;
    std::array<QRect, 2> headers;  // "Outlet A~F", "Outlet G~L"
    std::array<QRect, 2> voltages; // the two block voltages
};

// Re-lays the columns after outlet index i's name or location came.
void LayoutOutletColumns(Sorvik1200Columns &columns, int i, const TextWidth &measure, int minWidth, int gap);

inline int RightEdge(const QRect &r)
{
    return r.x() + r.width();
}
