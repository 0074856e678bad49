/*
 * Decides the look of one value cell. LookOfCell first lets commonCell claim the status and browse
 * columns, then dispatches on the device kind to io2400Cell, fennCell, atsCell or upsCell. Each
 * handler maps the column type to a slot in the row's readings, shows a missing reading in grey,
 * formats the number through CFormat and colours it with TwoSidedColor or OneSidedColor against
 * the column's levels; types a handler does not know get an empty black cell.
 */
#include "monitor/grid/CellLook.h"

#include "monitor/grid/CFormat.h"

namespace {

CellLook text(const QString &t, COLORREF color, CellAlign align = CellAlign::Right)
{
    return CellLook {t, color, align, CellPicture::None};
}

CellLook notAvailable(const char *t = "N/A")
{
    return text(QString::fromLatin1(t), kCellGrey);
}

std::optional<CellLook> commonCell(int kind, const CColumnData &column, const CItemData &item)
{
    // The ATS kind skips the status column here, and atsCell then paints it blank; the browse
    // column below applies to every kind.
    if (column.m_iColType == 3 && kind != 10) {
        static const struct
        {
            const char *text;
            COLORREF color;
        } kStatus[] = {{"Normal", RGB(0, 128, 0)},       {"CFail", RGB(128, 0, 255)}, {"Disconnect", RGB(0, 0, 160)},
                       {"Information", RGB(0, 255, 255)}, {"Warning", kCellOrange},    {"Critical", kCellRed},
                       {"Ignore", kCellGrey}};
        // Status 0 to 6 indexes the table; any higher value shows Illegal.
        if (item.m_byStatus <= 6)
            return text(QString::fromLatin1(kStatus[item.m_byStatus].text), kStatus[item.m_byStatus].color,
                        CellAlign::Center);
        return text(QStringLiteral("Illegal"), kCellGrey, CellAlign::Center);
    }
    if (column.m_iColType == 4)
        return CellLook {{}, kCellBlack, CellAlign::Center,
                         item.m_bButtonDown ? CellPicture::BrowseDown : CellPicture::BrowseUp};
    return std::nullopt;
}

CellLook upsCell(const CColumnData &column, const CItemData &item)
{
    const int type = column.m_iColType;
    if (type >= 5 && type <= 8)
        return text(item.m_strText[type - 5], kCellBlack, CellAlign::Left);
    if (type >= 200 && type <= 203) {
        switch (item.m_nAlarmState[type - 200]) {
        case 1: return text(QStringLiteral(" Unknown"), kCellBlack, CellAlign::Left);
        case 2: return text(QStringLiteral(" Disable"), kCellBlack, CellAlign::Left);
        case 3: return text(QStringLiteral(" Active"), kCellRed, CellAlign::Left);
        case 4: return text(QStringLiteral(" Inactive"), kCellGreen, CellAlign::Left);
        default: return text(QStringLiteral(" N/A"), kCellBlack, CellAlign::Left);
        }
    }
    // Slots by type: 31 to 42 read m_dValue[0..11], 65 to 72 m_dValue[0..7], 73 m_dValue[9], 51
    // and 52 m_dSensor[0] and [1], 61 and 62 m_dSensor[2] and [3] (62 - 59 = 3), 100 to 103
    // m_dSpare; any other type is a blank cell.
    double value = kNoReading;
    if (type >= 31 && type <= 42)
        value = item.m_dValue[type - 31];
    else if (type >= 65 && type <= 72)
        value = item.m_dValue[type - 65];
    else if (type == 73)
        value = item.m_dValue[9];
    else if (type == 51 || type == 52)
        value = item.m_dSensor[type - 51];
    else if (type == 61 || type == 62)
        value = item.m_dSensor[type - 59];
    else if (type >= 100 && type <= 103)
        value = item.m_dSpare[type - 100];
    else
        return text(QString(), kCellBlack);
    if (!IsReading(value))
        return notAvailable();
    // These five columns print as whole numbers truncated by int(), so 229.8 shows as " 229"; the
    // rest keep one decimal.
    const bool whole = type == 31 || type == 35 || type == 39 || type == 40 || type == 41;
    return text(whole ? QString::asprintf("%4d", int(value)) : CFormat("%4.1f", value),
                TwoSidedColor(column, value));
}

CellLook fennCell(const CColumnData &column, const CItemData &item)
{
    const int type = column.m_iColType;
    if (type >= 105 && type <= 108) {
        const float value = item.m_fFenn[type - 105];
        // A value whose tenfold truncates to -9999, such as -999.9, marks a missing reading.
        if (int(value * 10) == -9999)
            return notAvailable("NA");
        QString t;
        switch (type) {
        // Temperature takes its unit letter from the column; the default case is column 108,
        // current, with two decimals.
        case 105: t = CFormat(column.m_bFahrenheit ? "%4.1fF" : "%4.1fC", double(value)); break;
        case 106: t = CFormat("%4.1f%%", double(value)); break;
        case 107: t = CFormat("%4.1fV", double(value)); break;
        default: t = CFormat("%4.2fmA", double(value)); break;
        }
        return text(t, OneSidedColor(column, value));
    }
    if (type == 109 || type == 110) {
        const int alarm = item.m_nFennAlarm[type - 109];
        if (alarm == -1)
            return notAvailable("NA");
        // -1 is no reading, 0 shows Normal in black, any other value Alarm in red.
        return alarm == 0 ? text(QStringLiteral("Normal"), kCellBlack) : text(QStringLiteral("Alarm"), kCellRed);
    }
    return text(QString(), kCellBlack);
}

CellLook atsCell(const CColumnData &column, const CItemData &item)
{
    const int type = column.m_iColType;
    if (type == 312 || type == 313) {
        const int state = item.m_nAtsState[type - 312];
        if (state == -1)
            return notAvailable("NA");
        const QString t = state == 1 ? QStringLiteral("fail") : state == 2 ? QStringLiteral("ok") : QStringLiteral("NA");
        // Only states 1 and 2 have words; the colour compares the raw state number with the
        // column's levels.
        return text(t, TwoSidedColor(column, state));
    }
    if (type < 303 || type > 311)
        return text(QString(), kCellBlack);
    const double value = item.m_dAts[type - 303];
    if (!IsReading(value))
        return notAvailable("NA");
    QString t;
    switch (type) {
    // 304, 306 and 308 keep one decimal in width 4, 309 one decimal unpadded, 310 a plain integer,
    // the rest no decimals.
    case 304: case 306: case 308: t = CFormat("%4.1f", value); break;
    case 309: t = CFormat("%1.1f", value); break;
    case 310: t = QString::number(int(value)); break;
    default: t = CFormat("%4.0f", value); break;
    }
    return text(t, TwoSidedColor(column, value));
}

CellLook io2400Cell(const CColumnData &column, const CItemData &item, const CDeviceData &device)
{
    const int type = column.m_iColType;
    if (type >= 251 && type <= 258) {
        const int n = type - 251;
        const int state = item.m_nDI[n];
        const int32_t settings[8] = {device.m_iDI1Setting, device.m_iDI2Setting, device.m_iDI3Setting,
                                     device.m_iDI4Setting, device.m_iDI5Setting, device.m_iDI6Setting,
                                     device.m_iDI7Setting, device.m_iDI8Setting};
        const QString t = state == 2 ? QStringLiteral("Open") : state == 3 ? QStringLiteral("Close")
                                                          : state == 1 ? QStringLiteral("Disable")
                                                                       : QStringLiteral("N/A");
        // Grey when the state is -1; black when it equals that input's configured setting,
        // otherwise red. For example setting 3 (Close) with state 2 shows Open in red.
        const COLORREF color = state == -1 ? kCellGrey : state == settings[n] ? kCellBlack : kCellRed;
        return text(t, color);
    }
    if (type >= 259 && type <= 262) {
        const int n = type - 259;
        const int state = item.m_nDO[n];
        const QString t = state == 1 ? QStringLiteral("ON") : state == 2 ? QStringLiteral("OFF") : QStringLiteral("N/A");
        const int setting = device.m_iDOSetting[n];
        // Setting 1 always paints grey; otherwise the state must be one lower than the setting, so
        // state 1 (ON) is black under setting 2 and state 2 (OFF) under setting 3.
        const COLORREF color = setting == 1 ? kCellGrey : state + 1 == setting ? kCellBlack : kCellRed;
        return text(t, color);
    }
    if (type >= 263 && type <= 266) {
        const int n = type - 263;
        const float value = item.m_fAI[n];
        if (!IsReading(value))
            return notAvailable();
        // A nonzero switch shows volts, zero milliamps; a value on or beyond either bound is red,
        // since both comparisons include equality.
        const QString t = CFormat(device.m_iAISwitch[n] ? "%4.2fV" : "%4.2fmA", double(value));
        const bool out = value >= device.m_fAIUpper[n] || value <= device.m_fAILower[n];
        return text(t, out ? kCellRed : kCellBlack);
    }
    if (type == 267 || type == 268) {
        // 267 is the temperature in m_dSensor[0], 268 the humidity in m_dSensor[2].
        const double value = item.m_dSensor[type == 267 ? 0 : 2];
        if (!IsReading(value))
            return notAvailable();
        return text(CFormat(type == 267 ? "%4.1fC" : "%4.1f%%", value), OneSidedColor(column, value));
    }
    if (type == 9)
        return CellLook {{}, kCellBlack, CellAlign::Center, item.m_bButtonDown ? CellPicture::SetDown : CellPicture::SetUp};
    if (type >= 5 && type <= 8)
        return text(item.m_strText[type - 5], kCellBlack, CellAlign::Left);
    return text(QString(), kCellBlack);
}

} // namespace

// The above test runs first; a below critical hit turns the colour red even over orange, while a
// below warning hit never lowers red to orange. Example: above levels 50/40 and below levels 10/20
// make 45 orange, 55 red, 15 orange, 5 red and 30 black.
COLORREF TwoSidedColor(const CColumnData &column, double value)
{
    COLORREF color = kCellBlack;
    if (column.m_bAboveAlarm) {
        if (value >= column.m_dAboveCritical)
            color = kCellRed;
        else if (value >= column.m_dAboveWarning)
            color = kCellOrange;
    }
    if (column.m_bBelowAlarm) {
        if (value <= column.m_dBelowCritical)
            color = kCellRed;
        else if (value <= column.m_dBelowWarning && color != kCellRed)
            color = kCellOrange;
    }
    return color;
}

COLORREF OneSidedColor(const CColumnData &column, double value)
{
    // m_bAboveAlarm only picks the direction; when it is 0 the same above levels act as lower
    // bounds, so critical 10 and warning 20 make 15 orange and 5 red.
    if (column.m_bAboveAlarm) {
        if (value >= column.m_dAboveCritical)
            return kCellRed;
        return value >= column.m_dAboveWarning ? kCellOrange : kCellBlack;
    }
    if (value <= column.m_dAboveCritical)
        return kCellRed;
    return value <= column.m_dAboveWarning ? kCellOrange : kCellBlack;
}

CellLook LookOfCell(int kind, const CColumnData &column, const CItemData &item, const CDeviceData &device)
{
    // Common columns go first, so the status and browse columns look the same for every kind they
    // cover.
    if (const auto common = commonCell(kind, column, item))
        return *common;
    switch (kind) {
    case 3: return io2400Cell(column, item, device);
    case 5: return fennCell(column, item);
    case 10: return atsCell(column, item);
    default: return upsCell(column, item);
    }
}
