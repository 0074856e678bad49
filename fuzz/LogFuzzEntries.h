#pragma once
// The fuzz body for a device's log page as the log merge receives it.
#include <cstddef>
#include <cstdint>

// The first byte picks the variant and page kind; the rest is the page. The
// page is merged twice into a kept file that already holds rows: the kept
// bytes must survive as they were, whatever the page holds.
void FuzzLogCsvMerge(const uint8_t *data, size_t size);
// A kept log file as the log viewers read it; the first byte picks the
// keyword, the rest is the file.
void FuzzKeptLogRows(const uint8_t *data, size_t size);
