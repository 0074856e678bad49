#pragma once
// A reading against its Critical and Warning levels, and the colours the
// pages give the two alarmed levels. Free of widgets.
#include "platform/framework/Color.h"

// Mode 0 alarms at or above a level, any other mode at or below; Critical
// wins when both apply.
enum class ThresholdLevel { Normal, Warning, Critical };
ThresholdLevel JudgeThreshold(double reading, double critical, double warning, int mode);

constexpr COLORREF kCriticalColour = RGB(255, 0, 0);
constexpr COLORREF kWarningColour = RGB(255, 153, 153);

// The colour of a judged reading; `normal` is the page's own for no alarm.
constexpr COLORREF LevelColour(ThresholdLevel level, COLORREF normal)
{
    switch (level) {
    case ThresholdLevel::Critical:
        return kCriticalColour;
    case ThresholdLevel::Warning:
        return kWarningColour;
    case ThresholdLevel::Normal:
        break;
    }
    return normal;
}
