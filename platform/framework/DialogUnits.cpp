/*
 * Converts template dialog units to pixels: dialogFont picks the font from the template,
 * dialogBaseUnits measures it, and dialogToPixels scales a rectangle by those measurements, used
 * in that order.
 */
#include "platform/framework/DialogUnits.h"

#include <QFontMetrics>
#include <QStringList>
#include <cmath>

namespace framework {

namespace {

// lround rounds halves away from zero; the only denominators passed are 4 and 8.
int mulDiv(int value, int numerator, int denominator)
{
    return static_cast<int>(std::lround(static_cast<double>(value) * numerator / denominator));
}

} // namespace

QFont dialogFont(const QString &name, int pointSize)
{
    static const QStringList windowsDialogFonts{QStringLiteral("MS Shell Dlg"), QStringLiteral("MS Shell Dlg 2"),
                                                QStringLiteral("MS Sans Serif"), QStringLiteral("Tahoma"),
                                                QStringLiteral("Microsoft Sans Serif"), QStringLiteral("System")};
    QFont font;
    // Windows dialog font names match case-insensitively and get only the sans-serif hint; any
    // other name is used as the family.
    if (!name.isEmpty() && !windowsDialogFonts.contains(name, Qt::CaseInsensitive))
        font.setFamily(name);
    else
        font.setStyleHint(QFont::SansSerif);
    font.setPointSize(pointSize > 0 ? pointSize : 8);
    return font;
}

DialogBaseUnits dialogBaseUnits(const QFont &font)
{
    static const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    const QFontMetrics metrics(font);
    const int width = metrics.horizontalAdvance(letters);
    // If the 52 letters measure 312 pixels, 312 / 26 is 12 and (12 + 1) / 2 is 6: integer division
    // gives the average width rounded half up.
    return {(width / 26 + 1) / 2, metrics.height()};
}

QRect dialogToPixels(const QRect &units, const DialogBaseUnits &base)
{
    // With base x 6, a width of 134 units becomes 134 * 6 / 4 = 201 pixels.
    return QRect(mulDiv(units.x(), base.x, 4), mulDiv(units.y(), base.y, 8), mulDiv(units.width(), base.x, 4),
                 mulDiv(units.height(), base.y, 8));
}

} // namespace framework
