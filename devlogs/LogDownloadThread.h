#pragma once
// The device-log download threads: one for the adapters' log pages, one for
// the transfer switches'. Each takes the map document and runs until the
// process ends.
#include "platform/core/WinTypes.h"

UINT LogDownloadThread(void *document);
UINT AtsLogDownloadThread(void *document);
