#pragma once
// What a list-view kind's threshold dialog hands its page with WM_USER+5:
// which optional columns the operator wants and the alarm levels of each.
// Plain records, so the list views read them without knowing the dialogs.
#include "platform/core/WinTypes.h"

#include <QList>
#include <cstdint>

// wParam: a pointer to the kind's record below, valid during the send only.
constexpr UINT WM_THRESHOLDS_APPLIED = WM_USER + 5;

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
    float m_fAbove[kRows][2] = {}; // critical, warning
    float m_fBelow[kRows][2] = {};
};

struct OrbaParaRecord
{
    static constexpr int kRows = 6; // input and output voltage, load, battery, temperature, frequency
    // Input voltage on, its phase R, S, T; output voltage on, its phase R,
    // S, T; then the enable boxes of rows 3 to 6.
    enum Flag { InputOn, InputR, InputS, InputT, OutputOn, OutputR, OutputS, OutputT, Load, Battery, Temperature, Frequency, FlagCount };
    int32_t m_nFlags[FlagCount] = {};
    int32_t m_bAlarm[kRows][2] = {}; // above, below
    float m_fAbove[kRows][2] = {};   // critical, warning
    float m_fBelow[kRows][2] = {};
};

struct FennParaRecord
{
    // Temperature, humidity, voltage, current (columns 105 to 108); then
    // alarm inputs 1 and 2 (109, 110).
    static constexpr int kLevelRows = 4;
    static constexpr int kFlags = 6;
    int32_t m_nChoice[kLevelRows] = {1, 1, 1, 1}; // 0 Above, 1 Below
    float m_fCritical[kLevelRows] = {};
    float m_fWarning[kLevelRows] = {};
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
        float fTempCritical = 45.0f;
        float fTempWarning = 38.0f;
        float fHumCritical = 85.0f;
        float fHumWarning = 70.0f;
    };
    Sensor m_Sensor[2];
};

// One optional column as the record wants it, in the dialog's row order.
struct ColumnWish
{
    int32_t type = 0;
    bool shown = false;
    int32_t aboveAlarm = 0;
    double aboveCritical = 0.0;
    double aboveWarning = 0.0;
    int32_t belowAlarm = 0;
    double belowCritical = 0.0;
    double belowWarning = 0.0;
};

QList<ColumnWish> ColumnWishes(const AtsParaRecord &record);
// Each voltage row stands for four columns: the plain one unless Phase R is
// ticked, then the R one; S and T by their boxes; none when the row is off.
QList<ColumnWish> ColumnWishes(const OrbaParaRecord &record);
QList<ColumnWish> ColumnWishes(const FennParaRecord &record);
QList<ColumnWish> ColumnWishes(const TervalonParaRecord &record);
