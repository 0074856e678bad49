#include "monitor/core/CfgFields.h"

void ThrowCfgDamaged()
{
    throw framework::CArchiveException(framework::CArchiveException::genericException);
}

int32_t ReadCfgInt(framework::CArchive &ar, int32_t low, int32_t high)
{
    int32_t value = 0;
    ar >> value;
    if (value < low || value > high)
        ThrowCfgDamaged();
    return value;
}
