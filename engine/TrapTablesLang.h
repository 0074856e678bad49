#pragma once
// The trap texts' one door to the language layer.
#include "platform/core/WinTypes.h"

#include <QString>

// The text of string id `nId`; empty when the string table has no such id.
QString TrapLangString(UINT nId);
