#pragma once
// The Sorvik kinds' threshold colours, and the label values their rules
// hand to the pages. Free of widgets.
#include "monitor/pages/ThresholdLevel.h"

#include <QByteArrayView>
#include <QString>

constexpr COLORREF SORVIK_CRITICAL = kCriticalColour;
constexpr COLORREF SORVIK_WARNING = kWarningColour;
constexpr COLORREF SORVIK_NORMAL = RGB(0, 0, 0);

// The colour of a reading judged by JudgeThreshold.
COLORREF JudgeLevel(double value, double critical, double warning, int mode);

// One label's new text and text colour.
struct SorvikValue
{
    int control = 0;
    QString text;
    COLORREF colour = SORVIK_NORMAL;
    bool operator==(const SorvikValue &) const = default;
};

// The arc a reply's OID holds at byte `position` (an index appended after
// a table entry of that many bytes); -1 when the OID is shorter. Taken by
// position, so an index 0 is not mistaken for the end of the OID.
int ArcAt(QByteArrayView oid, int position);
