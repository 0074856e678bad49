#pragma once
// Dialog units to pixels, as Windows computes them from the dialog's font:
// a horizontal unit is a quarter of the font's average character width,
// a vertical unit an eighth of its height.
#include <QFont>
#include <QRect>

namespace framework {

struct DialogBaseUnits
{
    int x = 0;  // average width of "A".."Z", "a".."z", rounded
    int y = 0;  // font height
};

// The font of a template: the Windows dialog font names map to the desktop's sans font.
QFont dialogFont(const QString &name, int pointSize);
DialogBaseUnits dialogBaseUnits(const QFont &font);
// x, y, width and height each converted (rounded as MulDiv rounds).
QRect dialogToPixels(const QRect &units, const DialogBaseUnits &base);

} // namespace framework
