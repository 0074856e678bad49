#pragma once
// The map's and the logs' texts by string id, until the language layer
// serves LoadLangString: the built-in English table only.
#include "platform/core/WinTypes.h"

#include <QString>

// The text of string id `id`; empty when the table has no such id.
QString MapLangString(UINT id);
