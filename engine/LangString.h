#pragma once
// The console's texts by string id: from the language library that start-up
// loaded beside the program when it holds the id, else from the built-in
// English table. Any thread may call it.
#include "platform/core/OwnFile.h"
#include "platform/core/WinTypes.h"

#include <QString>
#include <optional>

// The whole text of `id`; empty only when neither table holds it.
QString LoadLangString(UINT id);

// Start-up: loads "0404.Dll", else "0804.Dll", from `folder`; true when one
// is in use. Call before any other thread looks texts up.
bool LoadLanguageLibrary(const QString &folder);

// Why the library beside the program was not used, when it was there but
// was not one to take (another user's, say).
std::optional<platform::FileRefusal> LanguageLibraryRefusal();
