#pragma once
// The rows of a kept log file as the log viewers show them: header lines
// skipped, each row cut at its commas into cells.
#include <QList>
#include <QString>
#include <QStringList>

// The rows of the kept file at `path` (none when it cannot be read); with a
// keyword, only lines that hold it. The caller holds the kind's kept-file lock.
QList<QStringList> readKeptRows(const QString &path, const QString &keyword);
// Whether one of the row's first 30 cells holds the keyword (an empty one
// matches every row).
bool rowHoldsKeyword(const QStringList &cells, const QString &keyword);
// The cells of one kept line: the text before the first comma, then each
// text between commas; the last cell is the text after the last comma.
QStringList keptLineCells(const QString &line);
