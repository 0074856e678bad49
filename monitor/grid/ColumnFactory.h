#pragma once
// The optional columns of the list-view kinds as a parameter record asks
// for them: caption, width, compare kind, alarm levels, and where a new
// column goes among the grid's columns.
#include "monitor/core/ColumnData.h"
#include "monitor/core/DefaultColumns.h"
#include "monitor/grid/ColumnParameters.h"

#include <QList>
#include <optional>

// 3 for types 31, 32 and 51; else right after the column of the nearest
// lower type (down to 3) that the grid has, else 3.
int ColumnInsertPosition(const QList<CColumnData> &columns, int type);
// Index of the first column of `type`, -1 when there is none.
int FindColumnOfType(const QList<CColumnData> &columns, int type);

// None for a type the kind does not know. Captions with a string id come
// from `texts`.
std::optional<CColumnData> OrbaColumn(int type, const OrbaColumnParameters &params, const CfgTextSource &texts);
std::optional<CColumnData> TervalonColumn(int type, const TervalonColumnParameters &params, const CfgTextSource &texts);
std::optional<CColumnData> FennColumn(int type, const FennColumnParameters &params);
std::optional<CColumnData> AtsColumn(int type, const AtsColumnParameters &params, const CfgTextSource &texts);
std::optional<CColumnData> Io2400Column(int type, const TervalonIo2400ColumnParameters &params);
