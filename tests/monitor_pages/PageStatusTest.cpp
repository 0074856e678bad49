// The states a device page shows.
#include "monitor/pages/PageStatus.h"

#include <gtest/gtest.h>

TEST(PageStatus, TextAndColourOfEveryState)
{
    struct Case
    {
        int code;
        const char *text;
        COLORREF colour;
    } const cases[] = {
        {0, "Normal", RGB(0, 128, 0)},     {1, "CFail", RGB(128, 0, 255)},    {2, "Disconnect", RGB(0, 0, 160)},
        {3, "Information", RGB(0, 255, 255)}, {4, "Warning", RGB(255, 128, 0)}, {5, "Critical", RGB(255, 0, 0)},
        {6, "Ignore", RGB(128, 128, 128)}, {10, "None", RGB(0, 0, 0)},
    };
    // Codes 0 to 6 and 10 each have a text and a colour; the codes around and between them, such
    // as -1, 7 to 9, 11 and 255, get an empty result, which is checked before any text or colour
    // is read.
    for (const Case &c : cases) {
        const auto look = StatusLookOf(c.code);
        ASSERT_TRUE(look) << c.code;
        EXPECT_STREQ(look->text, c.text);
        EXPECT_EQ(look->colour, c.colour);
    }
    for (int code : {-1, 7, 8, 9, 11, 255})
        EXPECT_FALSE(StatusLookOf(code)) << code;
}
