/*
 * Implements the library's C entry points. Each one turns the caller's address texts and SNMPv3
 * block into checked values, and returns its failure code as soon as one of them is unusable.
 * Otherwise it passes the work to the trap listener, the trap receiver table functions, the USM
 * user set or the monitor's GET queue. RestartBootCounter and DLL_AddUsmUser change net-snmp's
 * shared state, and both hold engineLock() while they do.
 */
#include "platform/snmplib/SnmpDll.h"

#include "platform/snmplib/MonitorGets.h"
#include "platform/snmplib/NetSnmpLibrary.h"
#include "platform/snmplib/TrapListener.h"
#include "platform/snmplib/TrapReceiverTable.h"
#include "platform/snmplib/UsmUsers.h"

#include <cstring>
#include <optional>
#include <string>

using namespace snmplib;

namespace {

// Longest address text the calls accept (an IPv6 text with a zone fits).
constexpr size_t kMaxAddressLength = 64;

// Addresses are plain ASCII; anything else names no device.
std::optional<std::string> addressText(const char16_t *text)
{
    if (!text)
        return std::nullopt;
    std::string out;
    for (; *text; ++text) {
        // Spaces, control characters and anything past '~' are refused. So is a 65th character:
        // with kMaxAddressLength at 64, the check fails once out already holds 64 characters.
        if (*text <= u' ' || *text > u'~' || out.size() == kMaxAddressLength)
            return std::nullopt;
        out += static_cast<char>(*text);
    }
    // An empty text is refused too, so a returned address always has 1 to 64 characters.
    if (out.empty())
        return std::nullopt;
    return out;
}

std::optional<std::string> addressText(const SnmpStringObject *object)
{
    // SnmpStringObject is itself a pointer, so a null object and an object holding a null pointer
    // both give nothing.
    return object ? addressText(*object) : std::nullopt;
}

std::optional<std::string> addressText(const char *text)
{
    if (!text)
        return std::nullopt;
    // At most 65 bytes are read, one past the limit, so an over-long text still reaches the length
    // check and fails without being scanned to its end. Bytes of 0x80 and above fail the ASCII
    // check whether char is signed or not.
    std::u16string wide(text, text + strnlen(text, kMaxAddressLength + 1));
    return addressText(wide.c_str());
}

void setStatus(BYTE *result, WORD status)
{
    // Clears all 18 bytes, then stores the status at offset 16 in the machine's byte order.
    std::memset(result, 0, kConfigResultSize);
    std::memcpy(result + kConfigResultStatusOffset, &status, sizeof status);
}

WORD configureDevice(const V3Credentials &user, const std::string &device,
                     const std::string &local, int modelClass)
{
    // A device whose table cannot be read is refused. One that already lists the local address
    // with the right type is reported configured without any write.
    const TableRead table = readTable(user, device, modelClass);
    if (table.error != SNMPERR_SUCCESS)
        return kConfigRefused;
    if (isRegistered(table, local, modelClass))
        return kConfigConfigured;
    const int row = rowToWrite(table, local);
    // When no row can be written, the answer depends on what was read: if any row answered, the
    // table is full of other receivers; if none did, nothing is known of the table, so the device
    // is refused.
    if (row == 0)
        return answeredRows(table) > 0 ? kConfigTableFull : kConfigRefused;
    return writeRow(user, device, table, row, local) ? kConfigConfigured : kConfigRefused;
}

} // namespace

extern "C" {

int initv3MP_1(void)
{
    ensureNetSnmp();
    return 1;
}

int initv3MP_2(void)
{
    ensureNetSnmp();
    return 1;
}

int DLL_StartTrapThread(void)
{
    return TrapListener::instance().start() ? 1 : 0;
}

int DLL_StopTrapThread(void)
{
    TrapListener::instance().stop();
    return 1;
}

int DLL_IsOnTrapTecvTable(const SnmpV3Block *block, const SnmpStringObject *deviceAddress,
                          const SnmpStringObject *localAddress, int modelClass)
{
    const auto device = addressText(deviceAddress);
    const auto local = addressText(localAddress);
    const auto user = block ? credentialsFromBlock(*block) : std::nullopt;
    // Any unusable argument is reported as no answer, the same code an unreachable device gives.
    if (!device || !local || !user)
        return kTableNoAnswer;
    const TableRead table = readTable(*user, *device, modelClass);
    // This check must come before the general error test, because only this error tells the caller
    // to call RestartBootCounter and ask again.
    if (table.error == SNMPERR_NOT_IN_TIME_WINDOW)
        return kTableRestartBootCounter;
    if (table.error != SNMPERR_SUCCESS)
        return kTableNoAnswer;
    return isRegistered(table, *local, modelClass) ? 1 : kTableNotRegistered;
}

int RestartBootCounter(void)
{
    ensureNetSnmp();
    std::lock_guard lock(engineLock());
    // Frees net-snmp's list of learnt engine boots and times while holding the engine lock, so no
    // other holder of the lock uses the list while it is freed.
    free_etimelist();
    return 1;
}

int DLL_ConfigTrapRecvTab(const char *const *deviceAddresses, int count,
                          const SnmpStringObject *localAddress, BYTE *const *resultBlocks,
                          const SnmpV3Block *block, int modelClass)
{
    // Without both arrays, or with no devices, nothing is touched and 0 is returned.
    if (!deviceAddresses || !resultBlocks || count <= 0)
        return 0;
    const auto local = addressText(localAddress);
    const auto user = block ? credentialsFromBlock(*block) : std::nullopt;
    int configured = 0;
    for (int i = 0; i < count; ++i) {
        // A null result block skips its device entirely: no request is sent and the device is not
        // counted.
        if (!resultBlocks[i])
            continue;
        const auto device = addressText(deviceAddresses[i]);
        // A bad local address or block refuses every device without sending a request, but each
        // result block is still written.
        const WORD status = device && local && user
            ? configureDevice(*user, *device, *local, modelClass)
            : kConfigRefused;
        setStatus(resultBlocks[i], status);
        // The comparison adds 1 for each configured device, so a call where two of three devices
        // are configured returns 2.
        configured += status == kConfigConfigured;
    }
    return configured;
}

int DLL_AddUsmUser(const SnmpV3Block *block)
{
    if (!block)
        return 0;
    ensureNetSnmp();
    auto user = credentialsFromBlock(*block);
    if (!user)
        return 0;
    // The engine lock guards the user set, which decodeTrap also reads under the same lock.
    std::lock_guard lock(engineLock());
    UsmUsers::instance().add(std::move(*user));
    return 1;
}

int DLL_QuorlaneGetData(const SnmpV3Block *block, const SnmpStringObject *address)
{
    const auto device = addressText(address);
    // Here the block is only checked, with credentialsFromBlock's second argument set to false.
    // The raw block is what gets queued.
    if (!device || !block || !credentialsFromBlock(*block, false))
        return 0;
    ensureNetSnmp();
    // Returns 0 when the queue does not take the request.
    return MonitorGets::instance().queue(*block, *device) ? 1 : 0;
}

} // extern "C"
