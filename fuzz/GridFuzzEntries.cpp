/*
 * Runs one SNMP reply datagram through the device grids' path: it parses the datagram, turns it
 * into a grid value, then tries the Ups, Ats and Io2400 matchers on the OID. Any cell produced
 * must pass checkCell, and an Io2400 point must lie in range, or the process aborts.
 */
#include "fuzz/GridFuzzEntries.h"

#include "monitor/grid/ReplyTable.h"
#include "monitor/net/SnmpResponse.h"

#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

// A cell holds at most 29 characters of reply text.
void checkCell(const ReplyCell &cell)
{
    // A cell with no types also aborts.
    if (cell.text.size() > 29 || cell.types.isEmpty())
        std::abort();
}

} // namespace

void FuzzGridSnmpReply(const uint8_t *data, size_t size)
{
    const std::unique_ptr<uint8_t[]> input(new uint8_t[size ? size : 1]);
    if (size)
        std::memcpy(input.get(), data, size);
    const std::optional<SnmpResponse> reply = ReadSnmpResponse(input.get(), size);
    if (!reply)
        return;
    CInfoSnmp info;
    info.oid = reply->oid;
    info.tag = reply->tag;
    info.value = reply->value;
    const GridValue value = GridReplyValue(info);
    if (const auto cell = MatchUpsReply(info.oid, value))
        checkCell(*cell);
    if (const auto cell = MatchAtsReply(info.oid, value))
        checkCell(*cell);
    if (const auto io = MatchIo2400Reply(info.oid, value)) {
        // A result that is not a cell targets a point, which must lie in 0 to 7.
        if (io->target == Io2400Reply::Cell)
            checkCell(io->cell);
        else if (io->point < 0 || io->point > 7)
            std::abort();
        CDeviceData device;
        ApplyIo2400Setting(*io, device);
    }
}
