#pragma once
// Re-lays one row of a device's page into the kept file's fixed columns.
#include "devlogs/LogColumns.h"
#include "devlogs/LogPageKind.h"

#include <QByteArray>

struct LogRowContext
{
    LogVariant variant = LogVariant::Adapter;
    LogPageKind kind = LogPageKind::Data;
    LogColumnFlags columns;
    bool fahrenheit = false;
};

// The kept line for `row`, its fields joined by ",", without a line end.
QByteArray keptRow(const QByteArray &row, const LogRowContext &context);
