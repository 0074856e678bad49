#include "fuzz/FuzzEntries.h"

#include "engine/FamilyTrapText.h"
#include "engine/SnmpMessage.h"
#include "engine/SnmpPacketTrace.h"
#include "engine/StorageBoxInfo.h"
#include "engine/TftpStatusRead.h"

#include <cstring>
#include <memory>

namespace {

// An exact-size copy, so a read past the input shows under ASan.
std::unique_ptr<uint8_t[]> exactCopy(const uint8_t *data, size_t size)
{
    std::unique_ptr<uint8_t[]> copy(new uint8_t[size ? size : 1]);
    if (size)
        std::memcpy(copy.get(), data, size);
    return copy;
}

} // namespace

void FuzzSnmpReply(const uint8_t *data, size_t size)
{
    const auto input = exactCopy(data, size);
    SnmpPacketSummary(input.get(), size);
    if (const auto reply = ParseSnmpMessage(input.get(), size)) {
        SnmpReplyText(*reply);
        IsSnmpSuccessReply(*reply);
    }
}

void FuzzTrapPdu(const uint8_t *data, size_t size)
{
    const auto input = exactCopy(data, size);
    DecodeTrapPdu(input.get(), size);
}

void FuzzSysinfo(const uint8_t *data, size_t size)
{
    const auto input = exactCopy(data, size);
    ParseSysinfo(input.get(), size, true);
    ParseSysinfo(input.get(), size, false);
}

void FuzzStorageReply(const uint8_t *data, size_t size)
{
    const auto input = exactCopy(data, size);
    NAS_REC_IPV4_SVR_INFO record{};
    int result = 0;
    CRemoteNasInfo::ReadReply(input.get(), size, record, result);
}
