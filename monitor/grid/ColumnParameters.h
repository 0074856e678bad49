#pragma once
// What a list-view kind's parameter dialog hands its page on Apply
// (WM_USER+5, wParam = a pointer to the kind's record below): which optional
// columns to show and the alarm levels each shown column takes. The
// Tervalon IO 2400 settings record is what the grid gives that kind's
// settings dialog for each selected device.
#include "platform/core/WinTypes.h"

#include <QString>
#include <cstdint>

// WM_USER+5: the column settings of a kind changed.
constexpr UINT WM_COLUMN_SETTINGS = WM_USER + 5;

// Two-sided levels (Orba, ATS): the rising alarm and the falling alarm.
struct AlarmLevels
{
    int32_t highCheck = 0;
    double highCritical = 0.0;
    double highWarning = 0.0;
    int32_t lowCheck = 0;
    double lowCritical = 0.0;
    double lowWarning = 0.0;
};

// One pair of levels with its direction (Fenn, Tervalon IO 2400).
struct DirectedLevels
{
    int32_t direction = 0; // 1: the levels are lower limits, else upper limits
    double critical = 0.0;
    double warning = 0.0;
};

// One pair of levels of a Tervalon sensor; `highCheck` 1 for a rising alarm.
struct SensorLevels
{
    int32_t highCheck = 0;
    double highCritical = 0.0;
    double highWarning = 0.0;
};

struct OrbaColumnParameters
{
    enum Flag {
        InputOn, InputThreeLine, InputLine2, InputLine3,
        OutputOn, OutputThreeLine, OutputLine2, OutputLine3,
        OutputLoad, BatteryCharge, BatteryTemperature, InputFrequency,
        FlagCount
    };
    enum Quantity {
        InputVoltageLevels, OutputVoltageLevels, LoadLevels, BatteryCapacityLevels, TemperatureLevels, FrequencyLevels,
        QuantityCount
    };
    int32_t enable[FlagCount] = {};
    AlarmLevels levels[QuantityCount];
};

struct TervalonColumnParameters
{
    enum Flag { Temperature, Humidity, AlarmA, AlarmB, FlagCount };
    struct Sensor
    {
        int32_t enable[FlagCount] = {};
        SensorLevels temperature;
        SensorLevels humidity;
    };
    Sensor sensor[2]; // sensor 1: columns 51, 61, 200, 201; sensor 2: 52, 62, 202, 203
};

struct FennColumnParameters
{
    // Columns 105 to 110 in order.
    enum Flag { Temperature, Humidity, Voltage, Current, Alarm1, Alarm2, FlagCount };
    int32_t enable[FlagCount] = {};
    DirectedLevels levels[4]; // temperature, humidity, voltage, current
};

struct AtsColumnParameters
{
    // Columns 303 to 311 in order.
    int32_t enable[9] = {};
    AlarmLevels levels[9];
};

struct TervalonIo2400ColumnParameters
{
    DirectedLevels temperature;
    DirectedLevels humidity;
};

// The settings of one Tervalon IO 2400 device as the grid last read them.
struct TervalonIO2400ParaInfo
{
    QString address; // at most 40 characters
    int32_t diSetting[8] = {};
    float aiUpper[4] = {};
    float aiLower[4] = {};
    int32_t aiSwitch[4] = {};
    int32_t doSetting[4] = {};
    int32_t doSettingCopy[4] = {}; // the same DO settings again
};
