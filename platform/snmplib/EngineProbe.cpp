#include "platform/snmplib/EngineProbe.h"

#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>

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

constexpr int kAttempts = 2;

} // namespace

bool engineAnswers(const std::string &address, int waitMs)
{
    addrinfo hints{};
    hints.ai_flags = AI_NUMERICHOST | AI_NUMERICSERV;
    hints.ai_socktype = SOCK_DGRAM;
    addrinfo *found = nullptr;
    if (getaddrinfo(address.c_str(), "161", &hints, &found) != 0)
        return false;
    const int s = socket(found->ai_family, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    // Connected: only the device's own answer counts.
    bool answered = s >= 0 && connect(s, found->ai_addr, found->ai_addrlen) == 0;
    freeaddrinfo(found);
    if (answered) {
        answered = false;
        uint8_t reply[1500];
        for (int attempt = 0; attempt < kAttempts && !answered; ++attempt) {
            if (send(s, kDiscovery, sizeof kDiscovery, 0) < 0)
                break;
            pollfd p{s, POLLIN, 0};
            answered = poll(&p, 1, waitMs) > 0 && recv(s, reply, sizeof reply, 0) > 0;
        }
    }
    if (s >= 0)
        close(s);
    return answered;
}

} // namespace snmplib
