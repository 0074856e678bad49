#pragma once
// The SET requests that write a Tervalon IO 2400 device's settings and its
// digital outputs: four INTEGER varbinds each, OIDs as BER bodies without
// their first byte 0x2B, as the socket takes them.
#include <QByteArray>
#include <QString>
#include <array>

struct SnmpSetRequest
{
    std::array<QByteArray, 4> oids;
    std::array<int, 4> values = {};
};

// The dialog's choices: radio indexes (-1 when no button of a group is set)
// and the analog thresholds as whole numbers.
struct Io2400Settings
{
    std::array<int, 8> diMode = {};  // 0 Disable, 1 Normal Open, 2 Normal Close
    std::array<int, 4> aiType = {};  // 0 Voltage, 1 Current
    std::array<int, 4> aiHigh = {};
    std::array<int, 4> aiLow = {};
    std::array<int, 4> doSetting = {}; // 0 Disable, 1 ON, 2 OFF
};

// The six requests, in sending order: DI1-4 modes, DI5-8 modes, AI types,
// AI High, AI Low, DO settings. A group without a choice sends 0.
std::array<SnmpSetRequest, 6> Io2400SettingRequests(const Io2400Settings &settings);

// The one request of the Set DO dialog; values 1 ON, 2 OFF.
SnmpSetRequest SetDoRequest(const std::array<int, 4> &values);

// A SET of four such OIDs keeps every length in one byte only while the
// write community has at most this many characters.
constexpr int kMaxSetCommunity = 16;
bool FitsSetRequest(const QString &writeCommunity);
