#pragma once
// Fetches one of a device's log pages into a local file.
#include "platform/inet/HttpGet.h"

#include <QString>
#include <chrono>

namespace platform {
class StopSignal;
}

// One device's turn: its pages in a pass of a collection, or in one Download
// of a viewer. Their transfers share one time bound (the limits'), so a
// device that trickles its pages holds what waits behind it at most that
// long a turn, however it spreads them; once the bound is spent its other
// pages fail unasked. A raised stop ends the turn's downloads at once, and
// their waits for a page lock too.
class DeviceTurn
{
public:
    explicit DeviceTurn(const platform::StopSignal *stop = nullptr);
    bool stopped() const;

private:
    friend platform::inet::HttpGetResult DownloadLogFile(const QString &url, const QString &file, DeviceTurn &turn);
    const platform::StopSignal *m_stop;
    std::chrono::milliseconds m_left;
};

// Holds the page kind's download lock (by the kind the address names) while
// it runs; an address that names no kind goes without one. Success only when
// the device answered 200 and the whole body, within the limits and the
// turn's time, is in `file`.
platform::inet::HttpGetResult DownloadLogFile(const QString &url, const QString &file, DeviceTurn &turn);

// The limits every download of a log page keeps; tests narrow them.
platform::inet::HttpGetLimits logDownloadLimits();
void setLogDownloadLimits(const platform::inet::HttpGetLimits &limits);
