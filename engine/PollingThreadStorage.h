#pragma once
// How the polling thread turns one query of a storage box or a storage
// server into the node's new storage state and failure counter, and the
// event kind it posts for the change (0: nothing to post).
#include <QString>
#include <cstdint>

class Node;

// Event kinds of WM_DEVICE_STATUS for storage devices.
constexpr int kStorageLost = 3;
constexpr int kStorageRegained = 4;
constexpr int kStorageInformation = 5;
constexpr int kStorageWarning = 6;
constexpr int kStorageCritical = 7;

// `result` is what the get-info exchange gave (0 answer, -1 none) and
// `statusWord` the box's status word when it answered.
int StorageBoxStep(int result, uint32_t statusWord, Node &node);

// `statusText` is the server's status value as read by SNMP (empty when it
// did not answer).
int StorageServerStep(const QString &statusText, Node &node);

// Leading blanks, an optional sign and the digits that follow; 0 without
// digits. Values beyond the int range stop at its ends.
int ReadDecimal(const QString &text);
