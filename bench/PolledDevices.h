#pragma once
// The devices that the polling benchmarks watch, at 127.0.1.1, 127.0.1.2 ...
// on lo (250 to a /24), all answered by tftp_responder.py. The benchmarks
// run at both counts: the bytes and the work a device adds show as the
// difference.
#include "tests/support/MapNodes.h"

constexpr int kFewPolledDevices = 1000;
constexpr int kManyPolledDevices = 10000;

inline QString polledAddress(int i)
{
    return QStringLiteral("127.0.%1.%2").arg(1 + i / 250).arg(1 + i % 250);
}

inline Node polledDeviceNumber(int i)
{
    return mapnodes::polledDevice(polledAddress(i), QStringLiteral("UPS %1").arg(i));
}
