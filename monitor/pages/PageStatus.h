#pragma once
// The state a device page shows: a device status code 0..6, or 10 for a page
// without a device, each with its text and the status label's text colour.
#include "platform/framework/Color.h"

#include <QString>
#include <optional>

constexpr int PAGE_STATE_DISCONNECT = 2;
constexpr int PAGE_STATE_NONE = 10;

struct StatusLook
{
    const char *text;
    COLORREF colour;
};

// None for the codes that have no look (7, 8, 9, above 10, negative): they
// are kept as the state but leave the label as it is.
std::optional<StatusLook> StatusLookOf(int code);
