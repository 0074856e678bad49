#include "SnmpV3Fixture.h"

#include <chrono>
#include <thread>

using namespace peer;

namespace {

const std::string kDevice = "127.0.0.2";
const std::string kInGetRequests = ".1.3.6.1.2.1.11.15.0";
const std::string kWrongDigests = ".1.3.6.1.6.3.15.1.1.5.0";

// Waits until the device has taken more GETs than our own `reads` of the
// counter; how many more.
long extraGets(const CountingAgent &device, long before, int limitMs)
{
    long extra = 0;
    for (int reads = 1; reads * 50 < limitMs; ++reads) {
        extra = device.counter(kInGetRequests) - before - reads;
        if (extra > 0)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return extra;
}

} // namespace

TEST_F(SnmpDllPeer, MonitorGetReachesTheDeviceWithoutWaitingForIt)
{
    CountingAgent device(kDevice);
    ASSERT_EQ(initv3MP_2(), 1);
    const long before = device.counter(kInGetRequests);
    ASSERT_GE(before, 0);

    StringObject address(kDevice), silent("127.0.0.9");
    const SnmpV3Block block = blockFor(kShaAes);
    // Queued, not sent on the caller's thread: a silent device would hold
    // each call for seconds.
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(DLL_QuorlaneGetData(&block, silent.get()), 1);
        EXPECT_EQ(DLL_QuorlaneGetData(&block, address.get()), 1);
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    EXPECT_GT(extraGets(device, before, 8000), 0);
}

TEST_F(SnmpDllPeer, MonitorGetWithAWrongKeyIsRefusedByTheDevice)
{
    CountingAgent device(kDevice);
    const long digests = device.counter(kWrongDigests);
    StringObject address(kDevice);
    const SnmpV3Block wrong = blockFor(kMd5Des, "notthekey1");
    EXPECT_EQ(DLL_QuorlaneGetData(&wrong, address.get()), 1);
    long now = digests;
    for (int i = 0; i < 600 && now == digests; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        now = device.counter(kWrongDigests);
    }
    EXPECT_GT(now, digests);

    // Nothing is queued for what names no user or no device.
    SnmpV3Block noUser{};
    EXPECT_EQ(DLL_QuorlaneGetData(&noUser, address.get()), 0);
    StringObject empty("");
    EXPECT_EQ(DLL_QuorlaneGetData(&wrong, empty.get()), 0);
    EXPECT_EQ(DLL_QuorlaneGetData(&wrong, nullptr), 0);
}
