#pragma once
// The header lines the program writes into a kept log file under the
// device's own first line, in the ANSI code page, without line breaks.
#include "devlogs/LogPageKind.h"

#include <QByteArray>
#include <QList>

QList<QByteArray> keptHeaderLines(LogVariant variant, LogPageKind kind);
