#pragma once
// The live state of one grid row: its status, the button held down and the
// last value of every measured column. A new record, and a reset one, means
// no reply has come yet.
#include <QSet>
#include <QString>
#include <QStringView>
#include <cmath>
#include <cstdint>
#include <limits>

// A measured column that holds no reading: none came yet, or the agent had
// no value. Apart from every number a device can send, -1 included.
constexpr double kNoReading = std::numeric_limits<double>::quiet_NaN();
inline bool IsReading(double value)
{
    return !std::isnan(value);
}
// The cell text of a measured column without a reading.
inline constexpr QStringView kNoReadingText = u"N/A";
// A Fenn measurement without a reading, as the painter knows it.
constexpr float kNoFennReading = -999.9f;

class CItemData
{
public:
    CItemData() = default;
    CItemData(QString address, uint8_t status) : m_strIP(std::move(address)), m_byStatus(status) {}

    // Back to "no reply yet" (the row went Disconnect). The spare values,
    // the texts, the alarm-input states and the further number stay.
    void Reset();

    QString m_strIP;
    int32_t m_nFlag = 1;
    uint8_t m_byStatus = 0;
    int32_t m_bButtonDown = 0;
    double m_dValue[12] = {kNoReading, kNoReading, kNoReading, kNoReading, kNoReading, kNoReading,
                           kNoReading, kNoReading, kNoReading, kNoReading, kNoReading, kNoReading}; // types 31 to 42
    double m_dSpare[4] = {kNoReading, kNoReading, kNoReading, kNoReading}; // types 100 to 103
    QString m_strText[4];                                                  // types 5 to 8
    double m_dSensor[4] = {kNoReading, kNoReading, kNoReading, kNoReading}; // types 51, 52, 61, 62
    int32_t m_nAlarmState[4] = {-1, -1, -1, -1};                           // types 200 to 203
    float m_fFenn[4] = {kNoFennReading, kNoFennReading, kNoFennReading, kNoFennReading}; // types 105 to 108
    int32_t m_nFennAlarm[2] = {-1, -1};                                    // types 109, 110
    int32_t m_nFurther = 0;
    double m_dAts[9] = {kNoReading, kNoReading, kNoReading, kNoReading, kNoReading,
                        kNoReading, kNoReading, kNoReading, kNoReading}; // types 303 to 311
    int32_t m_nAtsState[2] = {-1, -1};                                     // types 312, 313
    float m_fAI[4] = {float(kNoReading), float(kNoReading), float(kNoReading), float(kNoReading)}; // types 263 to 266
    int32_t m_nDO[4] = {-1, -1, -1, -1};                                   // types 259 to 262
    int32_t m_nDI[8] = {-1, -1, -1, -1, -1, -1, -1, -1};                   // types 251 to 258
    // Types of the columns an answer filled since the row was last polled.
    QSet<int> m_answered;
    // Types of the columns that went one whole cycle without an answer; their
    // last request is still awaited.
    QSet<int> m_quiet;
};
