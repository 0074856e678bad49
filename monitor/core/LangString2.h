#pragma once
// The device monitor's texts by string id: from the language library beside
// the program when it holds the id, else from the built-in English table;
// cut to 99 characters as the string loader's buffer of 100 cuts them.
#include "platform/core/OwnFile.h"
#include "platform/core/WinTypes.h"

#include <QString>
#include <optional>

QString LoadLangString2(UINT id);

// Loads "0404.Dll", else "0804.Dll", from `folder` (ending in "/"); true
// when one is in use. Call at start-up, before texts are looked up.
bool LoadLanguageLibrary2(const QString &folder);

// Why the library beside the program was not used, when it was there but
// was not one to take (another user's, say).
std::optional<platform::FileRefusal> LanguageLibraryRefusal2();
