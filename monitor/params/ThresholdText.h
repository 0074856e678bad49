#pragma once
// The input rule and clamp of the setting dialogs that warn about a wrong
// entry (Tervalon IO 2400, Tervalon Pro EMD); the family's own rule and
// conversion are in ThresholdInput.h.
#include <QString>
#include <optional>

// Empty, or digits and at most one '.' anywhere ("12." passes, "1.2.3" and
// "-5" do not).
bool IsDigitsAndPoint(const QString &text);

// The text an edit must take when its value is above `maximum`: the
// maximum written with `decimals` places; nothing when the value may stay.
std::optional<QString> ClampedText(const QString &text, double maximum, int decimals);

// A level read from the file as an edit can hold it: no number (NaN) and
// minus infinity become 0.0, plus infinity the maximum.
float ShownLevel(float level, double maximum);
