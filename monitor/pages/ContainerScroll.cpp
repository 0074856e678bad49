/*
 * Scrolling arithmetic for one axis: Resize and Scroll keep offset within 0..maximum, update the
 * 0..100 bar and return how far the caller must move the pages, which the caller does before
 * redrawing the bar.
 */
#include "monitor/pages/ContainerScroll.h"

#include <algorithm>

void ScrollBarInfo::SetPos(int position)
{
    pos = std::clamp(position, 0, SCROLL_RANGE);
}

namespace {

// Share of `part` in `whole` in percent, truncated toward zero.
int percent(int part, int whole)
{
    return int(double(part) / double(whole) * 100.0);
}

} // namespace

int ScrollAxis::Resize(int contentEnd, int clientSize)
{
    int moved = 0;
    maximum = contentEnd - clientSize;
    // Content that fits hides the bar and moves the pages back by the whole offset, to their
    // laid-out place.
    if (maximum <= 0) {
        bar.page = SCROLL_HIDDEN_PAGE;
        moved += offset;
        offset = 0;
    } else {
        // Example: content end 800 and client 400 give maximum 400 and page 50; offset 100 then
        // puts the thumb at 25.
        bar.page = contentEnd > 0 ? percent(clientSize, contentEnd) : 0;
        bar.SetPos(percent(offset, maximum));
    }
    // A window that grew while scrolled to the end keeps the content's end
    // at its edge.
    if (offset + clientSize > contentEnd && clientSize < contentEnd && last != 0) {
        const int growth = clientSize - last;
        moved += growth;
        offset -= growth;
    }
    last = clientSize;
    return moved;
}

std::optional<int> ScrollAxis::Scroll(int code, int trackPos, bool vertical)
{
    int wanted = offset;
    switch (code) {
    case SCROLL_LINE_BACK: wanted = offset - 10; break;
    case SCROLL_LINE_ON: wanted = offset + 10; break;
    case SCROLL_PAGE_BACK: wanted = offset - 50; break;
    case SCROLL_PAGE_ON: wanted = offset + 50; break;
    // Each percent of thumb travel is 10 pixels: a thumb at 20 dragged to 30 asks for offset +
    // 100.
    case SCROLL_THUMB_TRACK: wanted = offset - (bar.pos - trackPos) * 10; break;
    case SCROLL_TOP:
        if (!vertical)
            return std::nullopt;
        wanted = 0;
        break;
    case SCROLL_BOTTOM:
        if (!vertical)
            return std::nullopt;
        wanted = maximum;
        break;
    default: return std::nullopt;
    }
    if (maximum <= 0)
        return 0;
    wanted = std::clamp(wanted, 0, maximum);
    // Positive when scrolling back, which moves the pages right or down.
    const int moved = offset - wanted;
    offset = wanted;
    bar.SetPos(percent(offset, maximum));
    return moved;
}
