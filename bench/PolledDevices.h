#pragma once
// The 1,000 devices that the polling benchmarks watch, at 127.0.1.1 ...
// 127.0.4.250 on lo, all answered by tftp_responder.py.
#include "tests/support/MapNodes.h"

constexpr int kPolledDevices = 1000;

inline QString polledAddress(int i)
{
    return QStringLiteral("127.0.%1.%2").arg(1 + i / 250).arg(1 + i % 250);
}

inline Node polledDeviceNumber(int i)
{
    return mapnodes::polledDevice(polledAddress(i), QStringLiteral("UPS %1").arg(i));
}
