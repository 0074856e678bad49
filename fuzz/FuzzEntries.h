#pragma once
// The bodies of the fuzz targets: each takes one untrusted input the way the
// console receives it. Built into the libFuzzer programs and into a unit test
// that replays the seeds and mutations of them.
#include <cstddef>
#include <cstdint>

void FuzzSnmpReply(const uint8_t *data, size_t size);
void FuzzTrapPdu(const uint8_t *data, size_t size);
void FuzzSysinfo(const uint8_t *data, size_t size);
void FuzzStorageReply(const uint8_t *data, size_t size);
// The first byte sets the size of the pieces the rest arrives in.
void FuzzModemReply(const uint8_t *data, size_t size);
void FuzzSmtpReply(const uint8_t *data, size_t size);
// A trap log (UTF-16LE bytes) read line by line by the trap histories of
// every opener, and by the system log viewer.
void FuzzTrapHistoryLines(const uint8_t *data, size_t size);
