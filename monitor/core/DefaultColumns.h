#pragma once
// The columns a new configuration gives each list-view kind.
#include "monitor/core/ColumnData.h"
#include "platform/core/WinTypes.h"

#include <QList>
#include <QString>
#include <functional>

// The text of a string id, as the program's text loader gives it.
using CfgTextSource = std::function<QString(UINT id)>;

// The default columns of column set `set` (0 Orba, 1 Tervalon, 2 Tervalon
// IO 2400, 3 Fenn, 4 ATS) in their order; captions with a string id come
// from `texts`. Empty for another set.
QList<CColumnData> DefaultColumns(int set, const CfgTextSource &texts);
