#pragma once
// Which device a serial port name COM1..COM32 stands for.
#include <QString>

namespace platform {

// The device path of COM`number`: the REG_SZ value "COM<number>" of the key
// HKLM "SOFTWARE\Tollary_Velmora\Ports" when there is one (an empty text
// says the port does not exist, so a test can hide the machine's ports); else the
// number-th of the machine's serial devices, /dev/ttyUSB*, /dev/ttyACM*,
// /dev/ttyS* in this order, each by its number. Empty when there is none.
QString serialPortDevice(int number);

} // namespace platform
