#pragma once
// Which optional columns a device's log header names; an adapter without
// the S and T phases, say, leaves those values out of its rows.
#include <QByteArray>
#include <QString>
#include <array>

struct LogColumnFlags
{
    enum Column {
        InputPhaseR, InputPhaseS, InputPhaseT,
        OutputPhaseR, OutputPhaseS, OutputPhaseT,
        BatteryCapacity, BatteryRuntime, EmdTemperature, EmdHumidity,
        Count
    };
    std::array<bool, Count> set{};

    bool operator[](Column column) const { return set[column]; }
};

// Sets the flag of every column whose name the line holds (case-sensitive);
// flags already set stay set. True when any name was found.
bool DetectLogColumns(const QString &line, LogColumnFlags &flags);
bool detectLogColumns(const QByteArray &line, LogColumnFlags &flags);
