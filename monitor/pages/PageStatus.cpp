/*
 * Maps a page state code to its label text and colour. Codes 0..6 and PAGE_STATE_NONE have a look;
 * any other code gets none.
 */
#include "monitor/pages/PageStatus.h"

std::optional<StatusLook> StatusLookOf(int code)
{
    switch (code) {
    case 0: return StatusLook {"Normal", RGB(0, 128, 0)};
    case 1: return StatusLook {"CFail", RGB(128, 0, 255)};
    case 2: return StatusLook {"Disconnect", RGB(0, 0, 160)};
    case 3: return StatusLook {"Information", RGB(0, 255, 255)};
    case 4: return StatusLook {"Warning", RGB(255, 128, 0)};
    case 5: return StatusLook {"Critical", RGB(255, 0, 0)};
    case 6: return StatusLook {"Ignore", RGB(128, 128, 128)};
    case PAGE_STATE_NONE: return StatusLook {"None", RGB(0, 0, 0)};
    default: return std::nullopt;
    }
}
