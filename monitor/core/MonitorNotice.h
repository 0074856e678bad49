#pragma once
// A message box that a widget-free step asks its caller to show, so the step
// can be run and checked without a window.
#include "platform/core/WinTypes.h"

#include <QString>

struct MonitorNotice
{
    // Sound the short beep (500 Hz, 100 ms) before the box.
    bool beepFirst = false;
    // The text: of this string id, or fixedText when the id is 0.
    UINT textId = 0;
    QString fixedText;
    // A further line below the text.
    QString detail;
    UINT style = MB_OK | MB_ICONSTOP;

    bool operator==(const MonitorNotice &) const = default;
};
