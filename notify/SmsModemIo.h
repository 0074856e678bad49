#pragma once
// The exchanges with the modem that every conversation is made of: drain
// what is queued, write a command, collect the answer within a time-out.
#include "notify/SmsModemReply.h"
#include "platform/core/SerialPort.h"

#include <cstdint>
#include <functional>

// One read of up to `limit` queued bytes, which the caller may log or drop.
QByteArray DrainModem(platform::CSerialPort &port, size_t limit);

struct ModemWait
{
    bool done = false;     // the awaited state came in time
    uint32_t elapsed = 0;  // milliseconds since the wait began
};

// Feeds `reply` with what comes until `until(reply)` holds, the reply ends
// with a final result code, or `timeout` milliseconds have passed. A reply
// that overflows, or the port's owner stopping, ends the wait as not done.
ModemWait AwaitModem(platform::CSerialPort &port, ModemReply &reply, uint32_t timeout,
                     const std::function<bool(const ModemReply &)> &until = {});
