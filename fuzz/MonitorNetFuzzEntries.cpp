/*
 * Fuzz bodies for the monitor's socket input, each working on an exact-size copy. The SNMP target
 * parses a reply and checks the sizes of its parts and of their number and text forms. The Fenn
 * target takes the data of the first TFTP block and parses it as a Fenn state.
 */
#include "fuzz/MonitorNetFuzzEntries.h"

#include "monitor/net/FennState.h"
#include "monitor/net/SnmpReply.h"
#include "monitor/net/SnmpResponse.h"
#include "monitor/net/TftpPackets.h"

#include <QByteArray>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

// An exact-size copy, so a read past the input shows under ASan.
std::unique_ptr<uint8_t[]> copyOf(const uint8_t *data, size_t size)
{
    std::unique_ptr<uint8_t[]> input(new uint8_t[size ? size : 1]);
    if (size)
        std::memcpy(input.get(), data, size);
    return input;
}

} // namespace

void FuzzMonitorSnmpReply(const uint8_t *data, size_t size)
{
    const std::unique_ptr<uint8_t[]> input = copyOf(data, size);
    const std::optional<SnmpResponse> reply = ReadSnmpResponse(input.get(), size);
    if (!reply)
        return;
    // The parsed strings all come from the datagram, so together they cannot be longer than it.
    if (size_t(reply->oid.size() + reply->value.size() + reply->community.size()) > size)
        std::abort();
    CInfoSnmp info;
    info.oid = reply->oid;
    info.tag = reply->tag;
    info.value = reply->value;
    const std::optional<int64_t> number = info.Number();
    // A value that reads as a number must be nine bytes or fewer.
    if (number && reply->value.size() > 9)
        std::abort();
    // Text(60) must cap the text at 60 characters.
    if (info.Text(60).size() > 60)
        std::abort();
}

void FuzzFennStateDatagram(const uint8_t *data, size_t size)
{
    const std::unique_ptr<uint8_t[]> input = copyOf(data, size);
    const std::optional<QByteArray> text =
        TftpFirstBlockData(QByteArray::fromRawData(reinterpret_cast<const char *>(input.get()), qsizetype(size)));
    if (text)
        ParseFennState(*text);
}
