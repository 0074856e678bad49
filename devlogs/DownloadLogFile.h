#pragma once
// Fetches one of a device's log pages into a local file.
#include "platform/inet/HttpGet.h"

#include <QString>

// Holds the page kind's download lock (by the kind the address names) while
// it runs; an address that names no kind goes without one. Success only when
// the device answered 200 and the whole body, within the limits, is in `file`.
platform::inet::HttpGetResult DownloadLogFile(const QString &url, const QString &file);

// The limits every download of a log page keeps; tests narrow them.
platform::inet::HttpGetLimits logDownloadLimits();
void setLogDownloadLimits(const platform::inet::HttpGetLimits &limits);
