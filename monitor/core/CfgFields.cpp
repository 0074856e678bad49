/*
 * Checks int32 values read from the configuration file against inclusive bounds, throwing the
 * archive's generic exception when one falls outside.
 */
#include "monitor/core/CfgFields.h"

void ThrowCfgDamaged()
{
    throw platform::CArchiveException(platform::CArchiveException::genericException);
}

int32_t ReadCfgInt(platform::CArchive &ar, int32_t low, int32_t high)
{
    int32_t value = 0;
    ar >> value;
    if (value < low || value > high)
        ThrowCfgDamaged();
    return value;
}
