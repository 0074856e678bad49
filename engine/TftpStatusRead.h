#pragma once
// The devices' status file "sysinfo", read by one TFTP read request to port
// 69, and the text rules by which its values are found.
#include <QString>
#include <cstddef>
#include <cstdint>
#include <optional>

class Node;

// The values of one status text. A key can be present while its value is not
// (no "v" in the firmware line, no CR LF after a value).
struct SysinfoText
{
    QString modelCode;   // empty when the text has none
    bool hasFirmwareKey = false;
    bool hasMacKey = false;
    bool hasAddressKey = false;
    std::optional<QString> firmware;
    std::optional<QString> mac;
    std::optional<QString> address;

    bool hasAllKeys() const { return hasFirmwareKey && hasMacKey && hasAddressKey; }
};

// The 8-character model code after the first "ID?:" of the datagram; a NUL
// or the datagram's end cuts it.
QString ParseSysinfoModelCode(const uint8_t *data, size_t size);

// Every value of the datagram (header included, as the devices' text is
// searched whole). The address key is "+IP" on an IPv4 map and "+IPv6 A" on
// an IPv6 map. Values are cut at 39 characters.
SysinfoText ParseSysinfo(const uint8_t *data, size_t size, bool ipv4Map);

// What a read of `result` (TftpReadSysinfo's) and `text` give the node: the
// values in the text's key order up to the first missing key; 1 when the
// node became the device the text describes.
int ApplySysinfo(const SysinfoText &text, int result, Node &node);

// Reads "sysinfo" from the device at `address` (family of the open map),
// sending at most `tries` requests, 1.2 s apart. Without `text`: 1 when any
// datagram of 10 bytes or more came back. With `text`: the parsed reply, and
// 1 only when it holds the firmware, MAC and address keys. Holds the SNMP
// request lock for its whole run.
int TftpReadSysinfo(const QString &address, SysinfoText *text, int tries);

// The read as the callers use it with a map node: on 1 the node becomes an
// SNMP device with the firmware, MAC and address found, its name the
// address and its model code the text's. The firmware and MAC are written as
// soon as they are found, so a 0 may leave them changed.
int TftpUniReadReq(const QString &address, Node *node, int tries);
