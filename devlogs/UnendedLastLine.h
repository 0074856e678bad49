#pragma once
// A page's last line without its line end is a row cut short, or the newest
// row of a device that sends it without one. It is taken as a row once the
// next page for the same kept file ends in the same line after the same
// line: a cut row comes whole with a later pass, a device's unended newest
// row one pass late. The line before tells two cuts that read the same
// apart, one of them inside a row that a later row follows.
#include <QByteArray>
#include <QString>

// Whether `line`, the unended last line of a page for `kept` after the line
// `before`, is taken now; otherwise it is remembered for the next page.
bool TakeUnendedLastLine(const QString &kept, const QByteArray &before, const QByteArray &line);
// A page for `kept` ended in a line end, or in a line that is no row:
// nothing is remembered for it.
void ForgetUnendedLastLine(const QString &kept);
