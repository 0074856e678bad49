/*
 * Mode 0 with critical 40 and warning 30: 35 is Warning, 40 Critical; mode 1 with the same levels
 * makes 35 Critical.
 */
#include "monitor/pages/ThresholdLevel.h"

ThresholdLevel JudgeThreshold(double reading, double critical, double warning, int mode)
{
    if (mode == 0) {
        if (reading >= critical)
            return ThresholdLevel::Critical;
        if (reading >= warning)
            return ThresholdLevel::Warning;
    } else {
        if (reading <= critical)
            return ThresholdLevel::Critical;
        if (reading <= warning)
            return ThresholdLevel::Warning;
    }
    return ThresholdLevel::Normal;
}
