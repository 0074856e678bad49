#pragma once
// Which device a serial port name COM1..COM32 stands for.
#include "platform/core/RegistryFile.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace platform {

// The devices of the COM numbers over one pass through them, such as one
// probe of COM1..COM32: the mapping is read once, at the first number
// asked, and the machine's serial devices are listed once, when a number is
// first not mapped, instead of both for every number.
class SerialPortDevices
{
public:
    // As serialPortDevice() below.
    QString device(int number);

private:
    std::optional<RegistryKey> m_mapping; // without values when there is no key
    std::optional<QStringList> m_machine;
};

// The device path of COM`number`: the REG_SZ value "COM<number>" of the key
// HKLM "SOFTWARE\Tollary_Velmora\Ports" when there is one (an empty text
// says the port does not exist, so a test can hide the machine's ports); else the
// number-th of the machine's serial devices, /dev/ttyUSB*, /dev/ttyACM*,
// /dev/ttyS* in this order, each by its number. Empty when there is none.
QString serialPortDevice(int number);

} // namespace platform
