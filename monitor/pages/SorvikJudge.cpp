/*
 * Turns a reading into its threshold colour, and reads one byte of a reply OID at a given position
 * as an arc.
 */
#include "monitor/pages/SorvikJudge.h"

COLORREF JudgeLevel(double value, double critical, double warning, int mode)
{
    return LevelColour(JudgeThreshold(value, critical, warning, mode), SORVIK_NORMAL);
}

int ArcAt(QByteArrayView oid, int position)
{
    return position >= 0 && position < oid.size() ? uint8_t(oid[position]) : -1;
}
