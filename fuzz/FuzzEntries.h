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


// The map file as the console loads it, and a save of what was loaded.
void FuzzMapFile(const uint8_t *data, size_t size);
// The settings file.
void FuzzSettingsFile(const uint8_t *data, size_t size);
// One read of the device monitor's pipe at the console's end.
void FuzzPipeMessages(const uint8_t *data, size_t size);
// "kttrap.log" as its readers read it.
void FuzzTrapLogReader(const uint8_t *data, size_t size);
// A datagram to the support library's IPv4 trap listener on UDP 162.
void FuzzTrapListener(const uint8_t *data, size_t size);
// A datagram on the forwarding port, read and classified as the receiver does.
void FuzzForwardedTrap(const uint8_t *data, size_t size);
// A language file.
void FuzzLanguageFile(const uint8_t *data, size_t size);
// The close-request shared memory as the console's watcher reads it.
void FuzzCloseRequest(const uint8_t *data, size_t size);
// One status-file read: the first byte sets the tries, the map's family and
// whether a node is filled; the rest plays the device (see the seeds' maker).
void FuzzTftpExchange(const uint8_t *data, size_t size);
// A reply to the SNMPv3 engine discovery.
void FuzzEngineReport(const uint8_t *data, size_t size);
