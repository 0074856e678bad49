// Which replies answer a request the socket sent.
#include "monitor/net/PendingRequests.h"

#include <gtest/gtest.h>

namespace {

using Clock = PendingRequests::Clock;

TEST(PendingRequests, AReplyMustAnswerARequestStillPending)
{
    // One time point serves every call, so age never decides a match in this test.
    const Clock::time_point t0 = Clock::now();
    const QByteArray oid = QByteArray::fromHex("0601040101");
    PendingRequests pending;
    // Requests are keyed by version, community, request id and OID. The two entries differ in
    // request id and OID.
    pending.Add(1, "public", 7, oid, t0);
    pending.Add(1, "public", 0, oid + char(9), t0);

    EXPECT_FALSE(pending.Take(1, "public", 8, oid, t0)) << "another request id";
    EXPECT_FALSE(pending.Take(0, "public", 7, oid, t0)) << "another version";
    EXPECT_FALSE(pending.Take(1, "publiC", 7, oid, t0)) << "another community";
    EXPECT_FALSE(pending.Take(1, "public", 7, QByteArray::fromHex("0601040102"), t0)) << "another OID";
    // A reply OID shorter than the one asked does not answer it. A longer one that begins with it
    // does.
    EXPECT_FALSE(pending.Take(1, "public", 0, oid, t0)) << "shorter than the OID asked";
    EXPECT_TRUE(pending.Take(1, "public", 7, oid + char(3), t0)) << "an OID below the one asked";
    // `Take` removes the entry it matches, so a second identical reply finds nothing.
    EXPECT_FALSE(pending.Take(1, "public", 7, oid, t0)) << "answered once only";
    EXPECT_TRUE(pending.Take(1, "public", 0, oid + char(9), t0));
    EXPECT_EQ(pending.Size(), 0u);
}

TEST(PendingRequests, OldAndSurplusRequestsAreForgotten)
{
    const Clock::time_point t0 = Clock::now();
    PendingRequests pending;
    pending.Add(1, "c", 1, "\x06", t0);
    // One second past kMaxAge, the entry is no longer taken.
    EXPECT_FALSE(pending.Take(1, "c", 1, "\x06", t0 + PendingRequests::kMaxAge + std::chrono::seconds(1)));

    // This adds kCapacity+10 requests with ids 0 to kCapacity+9. The size stays at kCapacity, the
    // oldest id 0 is gone and the newest remains.
    for (int k = 0; k < int(PendingRequests::kCapacity) + 10; ++k)
        pending.Add(1, "c", k, "\x06", t0);
    EXPECT_EQ(pending.Size(), PendingRequests::kCapacity);
    EXPECT_FALSE(pending.Take(1, "c", 0, "\x06", t0));
    EXPECT_TRUE(pending.Take(1, "c", int(PendingRequests::kCapacity) + 9, "\x06", t0));
}

} // namespace
