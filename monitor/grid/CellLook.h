#pragma once
// How the grid paints a value cell (column 3 and up): its text, colour,
// alignment or button picture, from the row's live state, the column's
// alarm levels and, for the Tervalon IO 2400, the device's point settings.
#include "monitor/core/ColumnData.h"
#include "monitor/core/DeviceData.h"
#include "monitor/grid/ItemData.h"
#include "platform/framework/Color.h"

#include <optional>

#include <QString>

enum class CellAlign { Left, Center, Right };
enum class CellPicture { None, BrowseUp, BrowseDown, SetUp, SetDown };

struct CellLook
{
    QString text;
    COLORREF color = RGB(0, 0, 0);
    CellAlign align = CellAlign::Right;
    CellPicture picture = CellPicture::None;
    bool operator==(const CellLook &) const = default;
};

constexpr COLORREF kCellBlack = RGB(0, 0, 0);
constexpr COLORREF kCellGrey = RGB(128, 128, 128);
constexpr COLORREF kCellRed = RGB(255, 0, 0);
constexpr COLORREF kCellOrange = RGB(255, 128, 0);
constexpr COLORREF kCellGreen = RGB(0, 128, 0);

// `kind`: 0 Orba, 1 Tervalon, 3 Tervalon IO 2400, 5 Fenn, 10 ATS (any other
// paints as Orba).
CellLook LookOfCell(int kind, const CColumnData &column, const CItemData &item, const CDeviceData &device);

// The colour rules, on their own for their tests.
COLORREF TwoSidedColor(const CColumnData &column, double value);
COLORREF OneSidedColor(const CColumnData &column, double value);
