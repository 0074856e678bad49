#pragma once
// The map auto-load settings in HKLM "SOFTWARE\Tollary_Velmora\LoadMap":
// "EnableAutoLoad" ("enable"/"disable") and "MapFilePath", REG_SZ values
// stored without their terminating NUL.
#include "platform/core/WinTypes.h"

// Reads both into g_bAutoLoadMap and g_strMapFilePath: auto-load is on only
// for "enable" exactly; a value that cannot be read (missing, of another
// type, longer than 260 bytes) counts as off or empty. False, and nothing
// changed, when "SOFTWARE\Tollary_Velmora" cannot be opened.
bool ReadLoadMapSettings();
// Writes "EnableAutoLoad" from g_bAutoLoadMap and, when the map path is
// longer than one character, "MapFilePath"; nothing when the key cannot be
// created.
void SaveLoadMapSettings();

// What start-up asks the main frame for first: WM_AUTOLOAD_MAP when the
// stored map is to be opened and a path is stored, WM_NEW_DEFAULT_MAP when
// auto-load is off, 0 (nothing) when it is on but the stored path is empty
// or one character long.
UINT FirstMapMessage();
