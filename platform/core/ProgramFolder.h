#pragma once
// The folder the running program lies in: where its neighbours and the files
// it keeps "beside the program" are found.
#include <QString>

namespace platform {

// The folder of /proc/self/exe, ending in "/".
QString programFolder();

// Makes programFolder() answer `folder` (a trailing "/" is added when
// missing); empty returns to the real folder. For tests.
void overrideProgramFolder(const QString &folder);

} // namespace platform
