#include "monitor/params/ThresholdText.h"

#include "monitor/params/ThresholdInput.h"

#include <cmath>

bool IsDigitsAndPoint(const QString &text)
{
    int points = 0;
    for (const QChar c : text) {
        if (c == u'.') {
            if (++points > 1)
                return false;
        } else if (c < u'0' || c > u'9') {
            return false;
        }
    }
    return true;
}

std::optional<QString> ClampedText(const QString &text, double maximum, int decimals)
{
    if (ThresholdFromText(text) > maximum)
        return QString::number(maximum, 'f', decimals);
    return std::nullopt;
}

float ShownLevel(float level, double maximum)
{
    if (std::isnan(level) || level == -INFINITY)
        return 0.0f;
    return level == INFINITY ? float(maximum) : level;
}
