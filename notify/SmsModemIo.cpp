/*
 * Each exchange reads what the port holds and feeds it to a ModemReply, which decides when the
 * answer is complete. AwaitModem repeats read, check and wait until the reply finishes, the
 * caller's condition holds, the time-out passes or the port's owner stops; DrainModem is one read
 * with no wait.
 */
#include "notify/SmsModemIo.h"

#include "platform/core/Clock.h"

#include <algorithm>

QByteArray DrainModem(platform::CSerialPort &port, size_t limit)
{
    return port.Read(limit);
}

ModemWait AwaitModem(platform::CSerialPort &port, ModemReply &reply, uint32_t timeout,
                     const std::function<bool(const ModemReply &)> &until)
{
    const uint64_t start = platform::GetTickCount();
    const auto satisfied = [&] { return reply.Finished() || (until && until(reply)); };
    for (;;) {
        reply.Feed(port.Read(512));
        const uint32_t elapsed = uint32_t(std::min<uint64_t>(platform::GetTickCount() - start, UINT32_MAX));
        // Overflow is checked before completion, so a reply that ran past kMaxBytes counts as not
        // done even when a result code came.
        if (reply.Overflowed())
            return {false, elapsed};
        if (satisfied())
            return {true, elapsed};
        if (elapsed > timeout || port.Stopped())
            return {false, elapsed};
        // A port that hangs up wakes the wait at once; the short sleep keeps
        // that from spinning.
        if (!port.WaitForInput(int(std::min<uint32_t>(timeout - elapsed + 1, 20))))
            platform::Sleep(1);
    }
}
