#pragma once
// The input rule of the threshold dialogs' level edits: plain digits with
// at most one decimal digit after a point, read as the leading decimal
// number of the text, shown with one decimal, never above 999.0.
#include <QString>

constexpr double kMaxThresholdLevel = 999.0;
// The edits take at most this many characters.
constexpr int kThresholdEditLimit = 5;

// Empty text is valid (it counts as 0.0); otherwise only "0"-"9" and one
// ".", which must be followed by exactly one character.
bool IsValidThresholdText(const QString &text);
// The leading decimal number of `text` (blanks, a sign, digits, one point);
// 0.0 when there is none. No exponents, infinities or NaNs.
double ThresholdFromText(const QString &text);
// "%0.1f".
QString ThresholdText(double level);
