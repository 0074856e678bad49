#pragma once
// HKEY_LOCAL_MACHINE as the programs use it: keys and REG_SZ/REG_DWORD
// values in one owner-only file, with the calls and results of the Windows
// registry functions that the programs make.
//
// A key exists when it or a key below it is in the file, so a file written
// by hand need not list the parents; a missing key fails to open; key and
// value names compare without case;
// values keep their type and exact bytes. A store file that cannot be read
// or understood is reported on standard error, reads as if it held no keys,
// and refuses every write (ERROR_REGISTRY_CORRUPT) so that it is never
// replaced behind the user's back: the programs then show their own
// registry failure messages until the file is repaired or removed.
#include "platform/core/RegistryFile.h"
#include "platform/core/WinTypes.h"

#include <QString>
#include <functional>

namespace platform {

using HKEY = uintptr_t;
using LSTATUS = int32_t;

constexpr HKEY HKEY_LOCAL_MACHINE = 0x80000002;

constexpr LSTATUS ERROR_SUCCESS = 0;
constexpr LSTATUS ERROR_FILE_NOT_FOUND = 2;
constexpr LSTATUS ERROR_ACCESS_DENIED = 5;
constexpr LSTATUS ERROR_INVALID_HANDLE = 6;
constexpr LSTATUS ERROR_WRITE_FAULT = 29;
constexpr LSTATUS ERROR_INVALID_PARAMETER = 87;
constexpr LSTATUS ERROR_MORE_DATA = 234;
constexpr LSTATUS ERROR_REGISTRY_CORRUPT = 1015;
constexpr LSTATUS ERROR_KEY_DELETED = 1018;

constexpr DWORD REG_SZ = 1;
constexpr DWORD REG_BINARY = 3;
constexpr DWORD REG_DWORD = 4;

constexpr DWORD REG_CREATED_NEW_KEY = 1;
constexpr DWORD REG_OPENED_EXISTING_KEY = 2;

// Opens `subKey` ("A\B\C") below `parent`, creating it and the keys above it
// when missing.
LSTATUS RegCreateKeyEx(HKEY parent, const QString &subKey, HKEY *result, DWORD *disposition = nullptr);
// Opens an existing key; ERROR_FILE_NOT_FOUND when there is none.
LSTATUS RegOpenKeyEx(HKEY parent, const QString &subKey, HKEY *result);
// As on Windows: with `data` null only the size (and type) is returned; a
// value larger than *dataSize gives ERROR_MORE_DATA, the size it needs in
// *dataSize, and leaves `data` untouched.
LSTATUS RegQueryValueEx(HKEY key, const QString &valueName, DWORD *type, BYTE *data, DWORD *dataSize);
// Stores `dataSize` bytes as given (a REG_SZ with or without its NUL).
LSTATUS RegSetValueEx(HKEY key, const QString &valueName, DWORD type, const BYTE *data, DWORD dataSize);
LSTATUS RegCloseKey(HKEY key);
// All values of the existing key `subKey` below `parent` from one read of
// the store, for a caller that looks up many of them where each query would
// read the file again; ERROR_FILE_NOT_FOUND when there is no such key.
LSTATUS RegQueryKeyValues(HKEY parent, const QString &subKey, RegistryKey *values);

// Runs `writes`, registry calls whose results the caller does not wait
// for, on a thread of the registry's own after those queued before, so
// that the store's flush to disk does not hold the caller up. Every other
// registry call of this process first waits for the queued writes, and so
// does the program's end.
void RegWriteInBackground(std::function<void()> writes);

// $XDG_CONFIG_HOME/Tollary_Velmora/registry.json ($HOME/.config when the
// variable is unset or not absolute); read anew at each call.
QString registryStorePath();

} // namespace platform
