#pragma once
// The scrolling arithmetic of the multi-device containers, one axis at a
// time. The bar keeps the range 0..100: its thumb shows the offset as a
// percentage of the axis maximum and its page the visible share of the
// content, so a thumb drag moves the pages 10 pixels per percent.
#include <optional>

// Scroll requests, as the bars send them.
enum ScrollCode : int {
    SCROLL_LINE_BACK = 0,  // SB_LINEUP / SB_LINELEFT
    SCROLL_LINE_ON = 1,    // SB_LINEDOWN / SB_LINERIGHT
    SCROLL_PAGE_BACK = 2,  // SB_PAGEUP / SB_PAGELEFT
    SCROLL_PAGE_ON = 3,    // SB_PAGEDOWN / SB_PAGERIGHT
    SCROLL_THUMB_POSITION = 4,
    SCROLL_THUMB_TRACK = 5,
    SCROLL_TOP = 6,        // SB_TOP / SB_LEFT
    SCROLL_BOTTOM = 7,     // SB_BOTTOM / SB_RIGHT
    SCROLL_END = 8,
};

constexpr int SCROLL_RANGE = 100;
// A page larger than the range hides the bar.
constexpr int SCROLL_HIDDEN_PAGE = 151;

struct ScrollBarInfo
{
    int page = 0;
    int pos = 0;

    bool Visible() const { return page <= SCROLL_RANGE; }
    // Stores `position` held to the range.
    void SetPos(int position);
};

struct ScrollAxis
{
    int offset = 0;  // how far the pages stand before their laid-out place
    int last = 0;    // client size at the last resize, 0 for none
    int maximum = 0; // content end less the client size
    ScrollBarInfo bar;

    // A new client size along this axis; returns how far to move the pages
    // (positive: right or down).
    int Resize(int contentEnd, int clientSize);
    // A request from the bar; returns how far to move the pages, or none
    // when the request does nothing. `vertical` bars also take Top and Bottom.
    std::optional<int> Scroll(int code, int trackPos, bool vertical);
};
