#pragma once
// What the Tervalon Pro sensor page asks of one EMD unit of a device and how
// each answer becomes the text and colour of one of its 34 value cells.
// Widget-free: the page sends the bursts it is given and writes the cells.
//
// A unit k has ports p = 1..8 (index 8k + p), alarm inputs q = 1..16 (index
// 16k + q; odd q is input 1 of port (q + 1) / 2, even q input 2 of port q / 2)
// and outputs r = 1, 2 (index 2k + r); the index is the OID's last arc.
#include "monitor/core/SettingData.h"
#include "monitor/net/SnmpReply.h"
#include "monitor/pages/Tervalon2Readings.h"

#include <QByteArray>
#include <QList>
#include <array>
#include <optional>

constexpr COLORREF kSensorNormalColour = RGB(0, 0, 160);

class TervalonProSensorReadings
{
public:
    enum class Entry { Unit, Temperature, Humidity, AlarmMode, AlarmState, Output };

    struct Request
    {
        QByteArray oid; // BER body without the leading 0x2B
        uint8_t index = 0; // appended as the last arc
        int pauseBeforeMs = 0;
        bool operator==(const Request &) const = default;
    };

    // One cell to write; a colour of nullopt keeps the cell's colour.
    struct Cell
    {
        UINT id = 0;
        QString text;
        std::optional<COLORREF> colour;
        bool operator==(const Cell &) const = default;
    };

    static const QByteArray &StoredOid(Entry entry);

    // The 51 requests of one poll of unit k, in bursts: the paired requests
    // of a port or an input go a little apart, so a burst ends after the
    // first of a pair and the next begins with its second.
    static QList<QList<Request>> PollBursts(int unit);

    // The cells in the order the page resets them: temperature 1..8,
    // humidity 1..8, Alarm-1 1..8, Alarm-2 1..8, DO-1, DO-2.
    static const std::array<UINT, 34> &Cells();

    // The unit shown (0..2, -1 none). Replies are taken for this unit only;
    // a new unit forgets the alarm modes and states read for the old one.
    void SetUnit(int unit);
    int Unit() const { return m_unit; }
    // Another device: nothing read so far holds for it.
    void ForgetDevice();
    // The cells went back to "N/A".
    void ResetDisplay();

    // The cells a reply changes (none, one, or with a mode the state it
    // qualifies). `refusal` (optional) tells why a reply was dropped.
    QList<Cell> Apply(const CInfoSnmp &reply, const CTervalonProEMDSettingData &settings,
                      ReplyRefusal *refusal = nullptr);

    bool Celsius() const { return m_unitFlag == 1; }

private:
    QList<Cell> applyNumber(Entry entry, int index, int64_t value, const CTervalonProEMDSettingData &settings);
    std::optional<Cell> alarmCell(int q, const CTervalonProEMDSettingData &settings) const;

    int m_unit = -1;
    int64_t m_unitFlag = 1; // 1 Celsius, anything else Fahrenheit
    std::array<std::optional<int64_t>, 16> m_mode;  // by input position q - 1; 1 = disabled
    std::array<std::optional<int64_t>, 16> m_state; // last state read, shown once the mode is known
    std::array<bool, 8> m_temperatureShown {};      // the port's temperature cell shows a reading
};
