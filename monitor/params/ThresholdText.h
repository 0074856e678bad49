#pragma once
// The input rules and number conversions of the threshold edits. Plain text
// in, plain answers out, so every dialog of the family judges alike.
#include <QString>
#include <optional>

// The family's rule: empty, or digits with at most one '.', which must be
// followed by exactly one digit ("7", "198.5", ".5"; not "12.", "1.25").
bool IsThresholdNumber(const QString &text);

// The looser rule of the dialogs that warn: empty, or digits and at most
// one '.' anywhere ("12." passes, "1.2.3" and "-5" do not).
bool IsDigitsAndPoint(const QString &text);

// The leading decimal number of `text` after blanks, as the C library reads
// it; 0.0 when there is none (also for an empty text).
double LeadingNumber(const QString &text);

// The text an edit must take when its value is above `maximum`: the
// maximum written with `decimals` places; nothing when the value may stay.
std::optional<QString> ClampedText(const QString &text, double maximum, int decimals);
