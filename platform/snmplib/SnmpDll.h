#pragma once
// The SNMP support library: SNMPv3 requests to the devices (trap receiver
// table, user set-up, the device monitor's GETs) and the IPv4 trap listener
// on UDP 162 that forwards every decoded trap to the console's trap receiver
// on a channel of the process (ForwardChannel.h).
// Every call may be made from several threads at once.
#include "platform/core/WinTypes.h"

#include <cstddef>

#pragma pack(push, 1)
// A device's SNMPv3 parameters. Texts are 8-bit, zero-terminated within
// their field.
struct SnmpV3Block
{
    char userName[20];
    char authPassword[32];
    char privPassword[32];
    WORD securityLevel; // 1 noAuthNoPriv, 2 authNoPriv, 3 authPriv
    WORD authProtocol;  // 1 HMAC-MD5, 2 HMAC-SHA
    WORD privProtocol;  // 1 DES (what every caller writes), 2 AES-128
    WORD reserved;      // not read
};
#pragma pack(pop)
static_assert(sizeof(SnmpV3Block) == 92);
static_assert(offsetof(SnmpV3Block, securityLevel) == 84);

// The framework's string object as these calls take it: a single pointer to
// zero-terminated UTF-16 text.
using SnmpStringObject = const char16_t *;

// Result block of DLL_ConfigTrapRecvTab: 18 bytes, status u16 at offset 16.
constexpr size_t kConfigResultSize = 18;
constexpr size_t kConfigResultStatusOffset = 16;
constexpr WORD kConfigConfigured = 3;
constexpr WORD kConfigTableFull = 1;
constexpr WORD kConfigRefused = 0;

// DLL_IsOnTrapTecvTable results other than "in the table" (1).
constexpr int kTableNotRegistered = 0;
constexpr int kTableNoAnswer = -1;
constexpr int kTableRestartBootCounter = -5;

extern "C" {

// Prepares the library for the console (1) and the device monitor (2).
// Neither starts the trap listener. Return 1.
int initv3MP_1(void);
int initv3MP_2(void);

// Starts the IPv4 trap listener on 0.0.0.0:162 (the socket the program
// bound at its start, when it holds one); the console calls it once its
// single-instance probe has passed. 1 when listening (also when it
// already was), 0 when the port cannot be had.
int DLL_StartTrapThread(void);
// Ends the listener and waits for its thread. Returns 1.
int DLL_StopTrapThread(void);

// 1 when localAddress is registered in the device's trap receiver table,
// kTableRestartBootCounter when the device's authenticated answer counts
// behind the engine boots and time learnt of it (reset to boots 1: call
// RestartBootCounter and ask again), kTableNotRegistered or kTableNoAnswer
// otherwise.
int DLL_IsOnTrapTecvTable(const SnmpV3Block *block, const SnmpStringObject *deviceAddress,
                          const SnmpStringObject *localAddress, int modelClass);

// Forgets what the library learnt of every device's engine boots and time,
// so the next request learns them anew. Returns 1.
int RestartBootCounter(void);

// Registers localAddress in the trap receiver table of each device and sets
// the status of its result block. Returns the number configured.
int DLL_ConfigTrapRecvTab(const char *const *deviceAddresses, int count,
                          const SnmpStringObject *localAddress, BYTE *const *resultBlocks,
                          const SnmpV3Block *block, int modelClass);

// Adds the user whose SNMPv3 traps the listener accepts. Nonzero when added.
int DLL_AddUsmUser(const SnmpV3Block *block);

// Queues one SNMPv3 GET of sysUpTime.0 to the device and returns at once;
// the reply is read and dropped. 1 when queued.
int DLL_QuorlaneGetData(const SnmpV3Block *block, const SnmpStringObject *address);

} // extern "C"
