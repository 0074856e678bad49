/*
 * Helpers for address texts and this computer's own addresses. CollectLocalAddresses reads the
 * interface table once, then takes g_csSnmp and refills the shared address table through the IPv4
 * or IPv6 collector, chosen by the map family. LocalAddressBook pairs a route lookup with the
 * interface list it takes when made, and falls back to g_strLocalAddress. IsSameIpAddress compares
 * texts directly and parses bytes only when a colon appears.
 */
#include "engine/ConsoleHelpers.h"

#include "engine/AppGlobals.h"
#include "engine/LangString.h"
#include "engine/PelwickIds.h"
#include "platform/core/AddressText.h"
#include "platform/core/LocalAddresses.h"
#include "platform/core/MessageBoxService.h"

#include <algorithm>

const char16_t *CStringToStatic(const QString &text)
{
    static char16_t buffer[64];
    // Keeps at most 63 UTF-16 units, so the NUL at buffer[length] stays inside the 64; a 100-unit
    // text ends with its NUL at buffer[63].
    const qsizetype length = std::min<qsizetype>(text.size(), 63);
    std::copy_n(reinterpret_cast<const char16_t *>(text.utf16()), length, buffer);
    buffer[length] = u'\0';
    return buffer;
}

int GetWindowsVersionClass()
{
    return 0;
}

namespace {

// Caller holds g_csSnmp. FALSE when there is no IPv4 address to name.
BOOL collectIPv4(const std::vector<platform::InterfaceAddress> &table, QString &address)
{
    const std::vector<QString> found = platform::hostIPv4Addresses(table);
    if (found.empty())
        return FALSE;
    // Fills from the count the caller reset and stops once all 30 slots are taken, so the address
    // given back is the first one found.
    for (const QString &text : found) {
        if (g_nLocalAddressCount == int32_t(g_strLocalAddresses.size()))
            break;
        g_strLocalAddresses[g_nLocalAddressCount++] = text;
    }
    address = g_strLocalAddresses[0];
    return TRUE;
}

// Caller holds g_csSnmp. Every usable adapter counts; the table keeps the first 30.
void collectIPv6(const std::vector<platform::InterfaceAddress> &table, QString &address)
{
    if (!g_bIPv6Usable)
        return;
    // The count goes on rising past 30 while the slots stop filling, and `address` ends as the
    // last adapter's. With 35 adapters, the slots hold the first 30, the count is 35 and the
    // address is the 35th.
    for (const platform::Ipv6Adapter &adapter : platform::ipv6AdapterAddresses(table)) {
        address = adapter.address;
        if (g_nLocalAddressCount < int32_t(g_strLocalAddresses.size()))
            g_strLocalAddresses[g_nLocalAddressCount] = adapter.address;
        ++g_nLocalAddressCount;
    }
}

} // namespace

BOOL CollectLocalAddresses(QString &address)
{
    // The system's interface table is read before the lock is taken, so that query does not hold
    // up other SNMP requests.
    const std::vector<platform::InterfaceAddress> table = platform::interfaceAddresses();
    {
        platform::CAutoCriticalSection lock(&g_csSnmp);
        g_nLocalAddressCount = 0;
        // An IPv6 map always reports success; with no usable adapter, `address` is left as the
        // caller passed it.
        if (!g_nIpMode) {
            collectIPv6(table, address);
            return TRUE;
        }
        if (collectIPv4(table, address))
            return TRUE;
    }
    // Shown after the lock is left: a box waits for the user, and the poller
    // must not wait with it.
    platform::MessageBox(0, LoadLangString(IDS_NO_HOST_INFORMATION), kAppName, MB_OK | MB_ICONSTOP);
    return FALSE;
}

QString LocalAddressToward(const QString &device)
{
    // A fresh book on each call, so the interfaces are read and a route socket is made every time.
    return LocalAddressBook().toward(device);
}

LocalAddressBook::LocalAddressBook()
{
    for (const platform::InterfaceAddress &entry : platform::interfaceAddresses())
        if (entry.up && !entry.loopbackInterface)
            m_interfaceAddresses.push_back(entry.address);
}

QString LocalAddressBook::toward(const QString &device)
{
    // With two networks, only the address on the device's own network is
    // one that its traps can reach.
    if (const std::optional<QString> source = m_routes.sourceToward(device)) {
        // A route's source is accepted only if it is one of the up, non-loopback interface
        // addresses; a loopback route fails this and falls through.
        if (std::find(m_interfaceAddresses.cbegin(), m_interfaceAddresses.cend(), *source)
            != m_interfaceAddresses.cend())
            return *source;
    }
    // g_strLocalAddress changes only under g_csSnmp, so it is copied out while the lock is held.
    platform::CAutoCriticalSection lock(&g_csSnmp);
    return g_strLocalAddress;
}

BOOL CompareIPv6Address(const QString &a, const QString &b)
{
    platform::Ipv6Bytes first;
    platform::Ipv6Bytes second;
    if (!platform::parseIPv6Address(a, &first) || !platform::parseIPv6Address(b, &second))
        return FALSE;
    return first == second;
}

BOOL IsSameIpAddress(const QString &a, const QString &b)
{
    // Equal texts match before any parsing, so even two texts that do not parse are the same
    // device.
    if (a == b)
        return TRUE;
    if (!a.contains(QLatin1Char(':')) && !b.contains(QLatin1Char(':')))
        return FALSE;
    return CompareIPv6Address(a, b);
}
