#pragma once
// The text of a Fenn unit's state file "fennstate", e.g.
//   Voltage1=12.5,Current1=0.8-Temp=24.5(degC)Hum=40.0,alarm1=0,alarm2=1-
// Six fields are looked for in this order, each after the previous one, each
// name followed by one separator byte and its value up to an end mark.
#include <QByteArray>
#include <optional>

struct FennState
{
    float voltage = 0.0f;
    float current = 0.0f;
    float temperature = 0.0f;
    float humidity = 0.0f;
    int notCelsius = 0;
    int alarm1 = 0;
    int alarm2 = 0;
};

// None when a field is missing or out of order, or a value is out of range
// for its type. A value that does not start with a number reads as 0.
std::optional<FennState> ParseFennState(const QByteArray &text);
