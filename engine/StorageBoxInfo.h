#pragma once
// The storage boxes' get-info exchange on TCP port 2000: a 68-byte request,
// one reply (348 or 284 bytes) describing the box, a 32-byte acknowledgement.
#include <cstddef>
#include <cstdint>

// A box as the console keeps it. The callers read the status word, the
// interface addresses, the MAC addresses and the firmware version; the other
// fields are carried unchanged.
struct NAS_REC_IPV4_SVR_INFO
{
    char name[16];
    char text16First[16];
    char text32[32];
    char text16Second[16];
    uint32_t interfaceAddress[3];   // host order
    uint32_t thirdList[3];          // host order
    uint32_t secondList[3];         // host order
    uint8_t mac[3][6];
    uint16_t afterMac;
    uint16_t firmwareMajor;
    uint16_t firmwareMinor;
    uint16_t pair[2];
    uint8_t block[16];
    uint32_t valueA;
    uint32_t valueB;
    uint32_t status;
    uint32_t flags;
    uint32_t valueC;
    uint16_t valueD;
    uint16_t valueE;
    uint32_t valueF;
    uint32_t productId;
    char finalText[64];
};
static_assert(sizeof(NAS_REC_IPV4_SVR_INFO) == 256);

constexpr size_t kNasRequestSize = 68;
constexpr size_t kNasAckSize = 32;
constexpr size_t kNasReplySize = 348;
constexpr size_t kNasReceiveSize = 1024;
constexpr uint16_t kNasPort = 2000;

class CRemoteNasInfo
{
public:
    // One exchange with the first of the three candidate addresses (host
    // order, 0 = empty slot) that accepts a connection within 2 s. The box's
    // result code after a valid reply, else -1 (the record then unchanged).
    int NasApiGetRemoteInfo(const uint32_t candidates[3], NAS_REC_IPV4_SVR_INFO &record);

    // Fills a get-info request: now, this computer's host name and address.
    static void PrepareFindPacket(uint8_t packet[kNasRequestSize]);
    // The 32-byte acknowledgement.
    static void PrepareAckPacket(uint8_t packet[kNasAckSize]);
    // Signature "MORVANTA", version 0x0100 and a packet type other than 36.
    static bool TestRes(const uint8_t reply[kNasReplySize]);
    static void pResToInfo(const uint8_t reply[kNasReplySize], NAS_REC_IPV4_SVR_INFO &record);
    // This computer's first IPv4 address in host order; 0 when there is none.
    static uint32_t GetHostIP();

    // What one receive of `size` bytes gives: the 348-byte rule, the check and
    // the conversion into `record` with the box's `result` code. False, and
    // nothing changed, when the reply is refused.
    static bool ReadReply(const uint8_t *data, size_t size, NAS_REC_IPV4_SVR_INFO &record, int &result);
};
