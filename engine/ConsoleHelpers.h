#pragma once
// Small helpers every part of the console uses.
#include "platform/core/RouteSource.h"
#include "platform/core/WinTypes.h"

#include <QString>
#include <vector>

// A NUL-terminated copy of the first 63 characters of `text` in one buffer
// shared by all callers, valid until the next call. User-interface thread only.
const char16_t *CStringToStatic(const QString &text);

// 1 to 4 for the Windows versions 5.0, 5.1, 5.2 and 6.0; 0 for anything
// else, which is every system this program runs on now.
int GetWindowsVersionClass();

// Refreshes g_strLocalAddresses and g_nLocalAddressCount with this computer's
// addresses of the open map's family and sets `address` to the one devices
// reach it at: the first IPv4 address outside 127.0.0.0/8 on an IPv4 map,
// the last usable adapter's on an IPv6 map. Takes the SNMP request lock;
// its message box comes after the lock is left. FALSE, with the earlier
// table kept, when the machine has no IPv4 address at all.
BOOL CollectLocalAddresses(QString &address);

// This computer's address as the device at `device` sees it: the source the
// system picks on its route there, when that route leaves through a network
// interface. g_strLocalAddress when there is no route, or when the device is
// reached inside this computer (a loopback address). Takes the SNMP request
// lock.
QString LocalAddressToward(const QString &device);

// LocalAddressToward for many devices: the interfaces are read once, when
// the book is made, and one socket serves every route lookup. The poller
// makes one for each cycle that asks the devices' trap receiver tables.
class LocalAddressBook
{
public:
    LocalAddressBook();
    QString toward(const QString &device);

private:
    std::vector<QString> m_interfaceAddresses;   // of up interfaces other than loopback
    platform::RouteSource m_routes;
};

// Whether both texts parse as IPv6 addresses with the same 16 bytes.
BOOL CompareIPv6Address(const QString &a, const QString &b);
// Whether two address texts name one device: equal texts, or one IPv6
// address written two ways. An IPv4 text never equals an IPv6 one.
BOOL IsSameIpAddress(const QString &a, const QString &b);
