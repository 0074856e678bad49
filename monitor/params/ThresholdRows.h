#pragma once
// The row state of the list-view kinds' threshold dialogs (what each shows
// and reads back), and the column parameter records built from it that a
// dialog hands its page with WM_USER+5 for the list view.
#include "monitor/grid/ColumnParameters.h"

#include <cstdint>

struct AtsParaRecord
{
    static constexpr int kRows = 9;     // columns 303 to 311
    static constexpr int kFirstColumn = 303;
    struct Row
    {
        int32_t bEnable = 1; // the row's column is shown
        int32_t bAbove = 0;  // the alarms are on
        int32_t bBelow = 0;
    };
    Row m_Row[kRows];
    double m_fAbove[kRows][2] = {}; // critical, warning
    double m_fBelow[kRows][2] = {};
};

struct OrbaParaRecord
{
    static constexpr int kRows = 6; // input and output voltage, load, battery, temperature, frequency
    // Input voltage on, its phase R, S, T; output voltage on, its phase R,
    // S, T; then the enable boxes of rows 3 to 6.
    enum Flag { InputOn, InputR, InputS, InputT, OutputOn, OutputR, OutputS, OutputT, Load, Battery, Temperature, Frequency, FlagCount };
    int32_t m_nFlags[FlagCount] = {};
    int32_t m_bAlarm[kRows][2] = {}; // above, below
    double m_fAbove[kRows][2] = {};   // critical, warning
    double m_fBelow[kRows][2] = {};
};

struct FennParaRecord
{
    // Temperature, humidity, voltage, current (columns 105 to 108); then
    // alarm inputs 1 and 2 (109, 110).
    static constexpr int kLevelRows = 4;
    static constexpr int kFlags = 6;
    int32_t m_nChoice[kLevelRows] = {1, 1, 1, 1}; // 0 Above, 1 Below
    double m_fCritical[kLevelRows] = {};
    double m_fWarning[kLevelRows] = {};
    int32_t m_bFlag[kFlags] = {}; // the column is shown
};

struct TervalonParaRecord
{
    // One block per sensor: sensor 1 has columns 51, 61, 200, 201, sensor
    // 2 has 52, 62, 202, 203.
    struct Sensor
    {
        int32_t bTempOn = 1;
        int32_t bHumOn = 1;
        int32_t bAlarmA = 1;
        int32_t bAlarmB = 1;
        int32_t bTempAbove = 1; // 1 the levels are for a rising value
        int32_t bHumAbove = 1;
        double fTempCritical = 45.0;
        double fTempWarning = 38.0;
        double fHumCritical = 85.0;
        double fHumWarning = 70.0;
    };
    Sensor m_Sensor[2];
};

// The page's list view reads these; levels travel as the dialogs keep them.
AtsColumnParameters ToColumnParameters(const AtsParaRecord &record);
OrbaColumnParameters ToColumnParameters(const OrbaParaRecord &record);
FennColumnParameters ToColumnParameters(const FennParaRecord &record);
TervalonColumnParameters ToColumnParameters(const TervalonParaRecord &record);
