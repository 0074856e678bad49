#pragma once
// One plain HTTP GET of a page that a device serves, its body stored in a
// local file. Devices are untrusted: the connection, the body's size and the
// whole transfer's time are bounded, a transfer that stalls is cut, and the
// file is only created once the device has answered 200.
#include "platform/core/OwnFile.h"

#include <QString>
#include <chrono>
#include <cstdint>
#include <optional>

namespace platform {
class StopSignal;
}

namespace platform::inet {

// A transfer that brings fewer than kStallBytesPerSecond x kStallSeconds
// bytes in any kStallSeconds is taken as stalled and cut, however the bytes
// are spread: a device that sends a burst now and then is no faster for it.
// Devices send their pages at several kB/s at the least, so only a device
// that hangs, or crawls far below any device's rate, is cut.
inline constexpr long kStallBytesPerSecond = 256;
inline constexpr long kStallSeconds = 30;
// The longest a page's whole transfer may take, its connection included.
// The largest pages devices send (365 kB) come at 8 kB/s in under a minute;
// a device that trickles just fast enough to pass the stall guard holds
// whatever waits behind it at most this long, not for hours.
inline constexpr std::chrono::minutes kPageTimeBound{5};

struct HttpGetLimits
{
    int connectTimeoutMs = 2000;
    int connectRetries = 1;           // further attempts after a failed connect
    long stallBytesPerSecond = kStallBytesPerSecond;
    long stallSeconds = kStallSeconds;
    std::chrono::milliseconds timeBound = kPageTimeBound; // none left: no request at all
    int64_t maxBodyBytes = 64 << 20;
};

enum class HttpOutcome {
    Stored,          // status 200, the whole body is in the file
    BadUrl,
    ConnectFailed,   // refused, unreachable or connect time-out, after the retries
    TimedOut,        // connected, then the transfer stalled
    OverTime,        // the time bound passed before the page was whole
    Stopped,         // the caller's stop signal was raised
    TooLarge,        // the body went over the size cap
    HttpStatus,      // the device answered, but not 200
    FileFailed,      // the file could not be created or written, or was refused
    TransferFailed,  // anything else the HTTP layer reports
};

struct HttpGetResult
{
    HttpOutcome outcome = HttpOutcome::TransferFailed;
    long status = 0;       // the HTTP status, 0 when none came
    int64_t bodyBytes = 0; // bytes written to the file
    // Stored: the body ended where the device told it would (the length it
    // gave, or its last chunk), so it is the whole page; without, a
    // connection closed part-way looks the same as one closed at the end.
    bool endTold = false;
    QString detail;        // what went wrong, for a trace or a log line
    // FileFailed: the file was there but is not the user's own plain file.
    std::optional<FileRefusal> refusal;
    // Stored: the file as written, open for reading. Whoever reads the page
    // reads it here, never by its name again: where others may write, the
    // name can meanwhile lead to a file of theirs.
    UniqueFd file;

    bool ok() const { return outcome == HttpOutcome::Stored; }
};

// GETs `url` (http only, no redirects, caches bypassed) and stores the body,
// up to where the device closes the connection or sends its last chunk,
// byte for byte in `file`, created owner-only and truncated when the status
// is 200; a body that ends short of the length the device told is no
// success; a link, a file of another user or anything but a plain file at
// `file` is refused, never followed or written. Any other status leaves
// `file` untouched; a transfer that fails after the file was created leaves
// what was received, and is no success. A raised `stop` ends it at once.
HttpGetResult HttpGetToFile(const QString &url, const QString &file, const HttpGetLimits &limits = {},
                            const StopSignal *stop = nullptr);

} // namespace platform::inet
