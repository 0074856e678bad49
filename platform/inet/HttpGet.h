#pragma once
// One plain HTTP GET of a page that a device serves, its body stored in a
// local file. Devices are untrusted: the connection and the body's size are
// bounded, a transfer that stalls is cut, and the file is only created once
// the device has answered 200.
#include "platform/core/OwnFile.h"

#include <QString>
#include <cstdint>
#include <optional>

namespace platform::inet {

// A transfer that brings fewer than kStallBytesPerSecond for kStallSeconds
// is taken as stalled and cut. Devices send their pages at several kB/s at
// the least, so a page that keeps arriving, however slowly, is read to its
// end; only a device that hangs, or crawls far below any device's rate, is cut.
inline constexpr long kStallBytesPerSecond = 256;
inline constexpr long kStallSeconds = 30;

struct HttpGetLimits
{
    int connectTimeoutMs = 2000;
    int connectRetries = 1;           // further attempts after a failed connect
    long stallBytesPerSecond = kStallBytesPerSecond;
    long stallSeconds = kStallSeconds;
    int64_t maxBodyBytes = 64 << 20;
};

enum class HttpOutcome {
    Stored,          // status 200, the whole body is in the file
    BadUrl,
    ConnectFailed,   // refused, unreachable or connect time-out, after the retries
    TimedOut,        // connected, then the transfer stalled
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
    QString detail;        // what went wrong, for a trace or a log line
    // FileFailed: the file was there but is not the user's own plain file.
    std::optional<FileRefusal> refusal;
    // Stored: the file as written, open for reading. Whoever reads the page
    // reads it here, never by its name again: where others may write, the
    // name can meanwhile lead to a file of theirs.
    UniqueFd file;

    bool ok() const { return outcome == HttpOutcome::Stored; }
};

// GETs `url` (http only, no redirects, caches bypassed) and stores the body
// byte for byte in `file`, created owner-only and truncated when the status
// is 200; a link, a file of another user or anything but a plain file at
// `file` is refused, never followed or written. Any other status leaves
// `file` untouched; a transfer that fails after the file was created leaves
// what was received, and is no success.
HttpGetResult HttpGetToFile(const QString &url, const QString &file, const HttpGetLimits &limits = {});

} // namespace platform::inet
