#pragma once
// What the Tervalon IO 2400 settings dialog receives from the device grid:
// one record per selected row, in selection order. A plain value, so the
// grid can fill it without knowing the dialog's window.
#include <QString>
#include <cstdint>

// The settings of one Tervalon IO 2400 device as its grid row holds them.
struct _TervalonIO2400_PARA_INFO_
{
    QString szIP;                 // the row's address text, at most 39 characters
    int32_t iDIMode[8] = {};      // 1 Disable, 2 Normal Open, 3 Normal Close
    float fAIThreshold[8] = {};   // High of AI1 to AI4, then Low of AI1 to AI4
    int32_t iAIType[4] = {};      // 1 Voltage, 0 Current
    int32_t iDOSetting[4] = {};   // 1 Disable, 2 ON, 3 OFF
    int32_t iDOShown[4] = {};     // the same settings again; the dialog shows these
};
