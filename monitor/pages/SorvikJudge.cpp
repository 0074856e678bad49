#include "monitor/pages/SorvikJudge.h"

COLORREF JudgeLevel(double value, double critical, double warning, int mode)
{
    if (mode == 0) {
        if (value >= critical)
            return SORVIK_CRITICAL;
        if (value >= warning)
            return SORVIK_WARNING;
        return SORVIK_NORMAL;
    }
    if (value <= critical)
        return SORVIK_CRITICAL;
    if (value <= warning)
        return SORVIK_WARNING;
    return SORVIK_NORMAL;
}

int ArcAt(QByteArrayView oid, int position)
{
    return position >= 0 && position < oid.size() ? uint8_t(oid[position]) : -1;
}
