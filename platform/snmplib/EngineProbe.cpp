/*
 * Finds an SNMPv3 device's engine ID, boots and time by sending a fixed discovery request on a
 * device transport's socket and parsing the answer with a small BER reader. readElement keeps
 * every element inside the bytes that enclose it, and readUnsigned accepts only non-negative
 * INTEGERs. engineOfMessage walks from the message down to its security parameters. discoverEngine
 * sends the request, polls until each attempt's deadline, and keeps the first reply that parses.
 */
#include "platform/snmplib/EngineProbe.h"

#include "platform/snmplib/DeviceTransport.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>

namespace snmplib {

namespace {

// SNMPv3 GetRequest with empty engine ID and user, reportable, no varbinds.
const uint8_t kDiscovery[] = {
    0x30, 0x3C, 0x02, 0x01, 0x03,                                     // message, version 3
    0x30, 0x11, 0x02, 0x04, 0x00, 0x00, 0x00, 0x01,                   // msgID 1
    0x02, 0x03, 0x00, 0xFF, 0xE3,                                     // msgMaxSize 65507
    0x04, 0x01, 0x04, 0x02, 0x01, 0x03,                               // reportable, USM
    0x04, 0x10, 0x30, 0x0E, 0x04, 0x00, 0x02, 0x01, 0x00, 0x02, 0x01, // security parameters:
    0x00, 0x04, 0x00, 0x04, 0x00, 0x04, 0x00,                         //   all empty or 0
    0x30, 0x12, 0x04, 0x00, 0x04, 0x00,                               // scoped PDU, no context
    0xA0, 0x0C, 0x02, 0x02, 0x00, 0x01, 0x02, 0x01, 0x00, 0x02, 0x01, // GetRequest id 1
    0x00, 0x30, 0x00,                                                 //   no varbinds
};
static_assert(sizeof kDiscovery == 0x3C + 2);

// Each attempt sends the request again and waits waitMs afresh.
constexpr int kAttempts = 2;
// An engine ID longer than this makes the message count as no answer.
constexpr size_t kMaxEngineId = 32;

// One BER element at p: its tag and content. False when it runs past end.
struct Element
{
    uint8_t tag = 0;
    const uint8_t *content = nullptr;
    size_t length = 0;
    const uint8_t *next = nullptr;
};

// Example: 04 81 90 gives tag 0x04 and length 0x90 = 144 from its one long-form length byte. A
// count of 0 (indefinite length) or over two bytes is refused, so lengths stop at 65535, and next
// never passes end.
bool readElement(const uint8_t *p, const uint8_t *end, Element &e)
{
    if (end - p < 2)
        return false;
    e.tag = p[0];
    size_t length = p[1];
    p += 2;
    if (length & 0x80) {
        const size_t bytes = length & 0x7F;
        if (bytes == 0 || bytes > 2 || static_cast<size_t>(end - p) < bytes)
            return false;
        length = 0;
        for (size_t i = 0; i < bytes; ++i)
            length = (length << 8) | *p++;
    }
    if (static_cast<size_t>(end - p) < length)
        return false;
    e.content = p;
    e.length = length;
    e.next = p + length;
    return true;
}

// Example: content 01 00 gives 256. A first byte with its top bit set, such as 80, is negative and
// refused; a fifth byte is allowed only after a leading zero.
bool readUnsigned(const Element &e, uint32_t &value)
{
    // Boots and time are 0 to 2^31-1 (RFC 3414); a negative one names nothing.
    if (e.tag != 0x02 || e.length == 0 || e.length > 5 || (e.content[0] & 0x80)
        || (e.length == 5 && e.content[0] != 0))
        return false;
    value = 0;
    for (size_t i = 0; i < e.length; ++i)
        value = (value << 8) | e.content[i];
    return true;
}

} // namespace

std::optional<EngineInfo> engineOfMessage(const uint8_t *message, size_t length)
{
    const uint8_t *end = message + length;
    Element whole, version, header, security, parameters, engineId, boots, time;
    if (!readElement(message, end, whole) || whole.tag != 0x30)
        return std::nullopt;
    // The children are bounded by the outer sequence, so bytes after the message are never read as
    // part of it.
    const uint8_t *inner = whole.content + whole.length;
    uint32_t number = 0;
    // The header's content is skipped. The security parameters are an OCTET STRING whose content
    // is itself a SEQUENCE, parsed within its own bounds.
    if (!readElement(whole.content, inner, version) || !readUnsigned(version, number) || number != 3
        || !readElement(version.next, inner, header) || header.tag != 0x30
        || !readElement(header.next, inner, security) || security.tag != 0x04
        || !readElement(security.content, security.next, parameters) || parameters.tag != 0x30)
        return std::nullopt;
    const uint8_t *fields = parameters.content + parameters.length;
    EngineInfo info;
    // The engine ID must be 1 to 32 bytes, followed in order by boots and time.
    if (!readElement(parameters.content, fields, engineId) || engineId.tag != 0x04
        || engineId.length == 0 || engineId.length > kMaxEngineId
        || !readElement(engineId.next, fields, boots) || !readUnsigned(boots, info.boots)
        || !readElement(boots.next, fields, time) || !readUnsigned(time, info.time))
        return std::nullopt;
    info.engineId.assign(engineId.content, engineId.content + engineId.length);
    return info;
}

std::optional<EngineInfo> discoverEngine(const std::string &address, int waitMs)
{
    netsnmp_transport *t = deviceTransport(address);
    if (!t)
        return std::nullopt;
    std::optional<EngineInfo> found;
    // recv truncates a longer datagram, which then fails to parse.
    uint8_t reply[1500];
    for (int attempt = 0; attempt < kAttempts && !found; ++attempt) {
        if (send(t->sock, kDiscovery, sizeof kDiscovery, 0) < 0)
            break;
        // Whatever else comes within the wait is no answer; keep listening.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
        for (;;) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            pollfd p{t->sock, POLLIN, 0};
            // A poll that returns 0 or an error ends this attempt. A found engine ends it after
            // the datagram that named it.
            if (found || left.count() <= 0 || poll(&p, 1, static_cast<int>(left.count())) <= 0)
                break;
            const ssize_t n = recv(t->sock, reply, sizeof reply, MSG_DONTWAIT);
            if (n > 0)
                found = engineOfMessage(reply, static_cast<size_t>(n));
        }
    }
    // No session ever took this transport, so it is closed and freed here.
    t->f_close(t);
    netsnmp_transport_free(t);
    return found;
}

} // namespace snmplib
