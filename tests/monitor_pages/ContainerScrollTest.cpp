// The containers' scrolling, one axis: how far the pages move and what the
// bar shows.
#include "monitor/pages/ContainerScroll.h"

#include <gtest/gtest.h>

namespace {

// An axis of 1000 pixels of content in a window of 400.
ScrollAxis axis()
{
    ScrollAxis a;
    EXPECT_EQ(a.Resize(1000, 400), 0);
    return a;
}

} // namespace

TEST(ContainerScroll, ResizeSetsTheBarFromTheVisibleShare)
{
    ScrollAxis a = axis();
    EXPECT_EQ(a.maximum, 600);
    EXPECT_EQ(a.bar.page, 40);
    EXPECT_EQ(a.bar.pos, 0);
    EXPECT_TRUE(a.bar.Visible());
    // Wider than the content: the bar goes and the pages return to their place.
    ASSERT_EQ(a.Scroll(SCROLL_PAGE_ON, 0, false), -50);
    EXPECT_EQ(a.Resize(1000, 1200), 50);
    EXPECT_EQ(a.offset, 0);
    EXPECT_EQ(a.bar.page, SCROLL_HIDDEN_PAGE);
    EXPECT_FALSE(a.bar.Visible());
}

TEST(ContainerScroll, RequestsMoveThePagesUpToEitherEnd)
{
    struct Step
    {
        int code;
        int track;
        bool vertical;
        int moved; // pages move by this; INT_MIN for a request that does nothing
        int offset;
        int pos;
    } const steps[] = {
        {SCROLL_LINE_ON, 0, false, -10, 10, 1},
        {SCROLL_PAGE_ON, 0, false, -50, 60, 10},
        {SCROLL_LINE_BACK, 0, false, 10, 50, 8},
        {SCROLL_PAGE_BACK, 0, false, 50, 0, 0},
        // At the start the offset stays 0 and nothing moves.
        {SCROLL_LINE_BACK, 0, false, 0, 0, 0},
        // A thumb drag of 7 percent: 70 pixels.
        {SCROLL_THUMB_TRACK, 7, false, -70, 70, 11},
        {SCROLL_THUMB_TRACK, 100, false, -530, 600, 100},
        {SCROLL_PAGE_ON, 0, false, 0, 600, 100},
        // Left and Right and the end of a drag do nothing.
        {SCROLL_TOP, 0, false, INT_MIN, 600, 100},
        {SCROLL_THUMB_POSITION, 3, false, INT_MIN, 600, 100},
        {SCROLL_END, 0, false, INT_MIN, 600, 100},
        // Top and Bottom on a vertical bar.
        {SCROLL_TOP, 0, true, 600, 0, 0},
        {SCROLL_BOTTOM, 0, true, -600, 600, 100},
        {SCROLL_LINE_ON, 0, true, 0, 600, 100},
    };
    ScrollAxis a = axis();
    for (const Step &s : steps) {
        const std::optional<int> moved = a.Scroll(s.code, s.track, s.vertical);
        if (s.moved == INT_MIN)
            EXPECT_FALSE(moved) << s.code;
        else
            EXPECT_EQ(moved, s.moved) << s.code;
        EXPECT_EQ(a.offset, s.offset) << s.code;
        EXPECT_EQ(a.bar.pos, s.pos) << s.code;
    }
}

TEST(ContainerScroll, NothingScrollsWhileTheContentFits)
{
    ScrollAxis a;
    a.Resize(300, 400);
    EXPECT_EQ(a.Scroll(SCROLL_LINE_ON, 0, false), 0);
    EXPECT_EQ(a.Scroll(SCROLL_BOTTOM, 0, true), 0);
    EXPECT_EQ(a.offset, 0);
}

TEST(ContainerScroll, GrowingAtTheEndKeepsTheContentsEndAtTheEdge)
{
    ScrollAxis a = axis();
    ASSERT_EQ(a.Scroll(SCROLL_THUMB_TRACK, 100, false), -600);
    // 100 pixels wider: the pages move right by the growth.
    EXPECT_EQ(a.Resize(1000, 500), 100);
    EXPECT_EQ(a.offset, 500);
    EXPECT_EQ(a.maximum, 500);
}
