#pragma once
// Field helpers of the records of "Quorlane.cfg". Counts and indexes read
// from the file are checked before they size or index anything; a value
// out of range marks the file damaged.
#include "platform/core/Archive.h"

#include <cstddef>
#include <cstdint>

// Throws the archive's failure for a damaged file.
[[noreturn]] void ThrowCfgDamaged();

// Reads an int32 that must lie in [low, high].
int32_t ReadCfgInt(platform::CArchive &ar, int32_t low, int32_t high);

template<typename T, size_t N>
void StoreCfgArray(platform::CArchive &ar, const T (&values)[N])
{
    for (const T &v : values)
        ar << v;
}

template<typename T, size_t N>
void LoadCfgArray(platform::CArchive &ar, T (&values)[N])
{
    for (T &v : values)
        ar >> v;
}
