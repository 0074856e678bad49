// The requests' users in net-snmp's user list, which knows one user per
// engine ID and name: each request gets the keys of its own passwords.
#include "platform/snmplib/NetSnmpLibrary.h"
#include "platform/snmplib/UsmUsers.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <future>
#include <thread>
#include <vector>

using namespace snmplib;

namespace {

// Makes authPriv credentials with HMAC-SHA1 and AES. Two users of one name made here differ only
// in their auth password, and so only in their keys.
V3Credentials user(const char *name, const char *authPassword)
{
    SnmpV3Block b{};
    // Copying one byte short of each field leaves the zero from b{} as its terminator.
    std::strncpy(b.userName, name, sizeof b.userName - 1);
    std::strncpy(b.authPassword, authPassword, sizeof b.authPassword - 1);
    std::strncpy(b.privPassword, "privpass1", sizeof b.privPassword - 1);
    b.securityLevel = 3;
    b.authProtocol = 2;
    b.privProtocol = 2;
    ensureNetSnmp();
    return *credentialsFromBlock(b);
}

// Each test its own engine, so that no test meets another's users.
struct Engine
{
    // The engine ID is the bytes of the text, without its NUL.
    explicit Engine(const char *text) : id(text, text + std::strlen(text)) {}
    std::vector<u_char> id;
};

// The localised authentication key the list holds for the name; empty when
// it holds no such user.
std::vector<u_char> heldKey(const Engine &engine, const std::string &name)
{
    // Read under engineLock, the lock that every use of the user list in these tests takes.
    std::lock_guard lock(engineLock());
    const struct usmUser *held = usm_get_user(engine.id.data(), engine.id.size(), name.c_str());
    // The key is copied out so it can be compared after the lock is released and the user may be
    // gone.
    return held ? std::vector<u_char>(held->authKey, held->authKey + held->authKeyLen) : std::vector<u_char>{};
}

void lend(const V3Credentials &u, const Engine &engine)
{
    // lend is handed the unique_lock so it can release it while it waits. A loan with other keys
    // can then be given back from another thread, whose giveBack takes the same lock.
    std::unique_lock lock(engineLock());
    ASSERT_EQ(UsmUsers::instance().lend(u, engine.id.data(), engine.id.size(), lock), SNMPERR_SUCCESS);
}

void giveBack(const V3Credentials &u, const Engine &engine)
{
    std::lock_guard lock(engineLock());
    UsmUsers::instance().giveBack(engine.id.data(), engine.id.size(), u.userName);
}

} // namespace

TEST(UsmUsers, EachLoanHasTheKeysOfItsPasswordsAndGoesWhenReturned)
{
    const Engine engine("lend-engine-1");
    const V3Credentials right = user("lender", "right-pass"), wrong = user("lender", "wrong-pass");

    lend(right, engine);
    const std::vector<u_char> rightKey = heldKey(engine, "lender");
    lend(right, engine); // the same keys share the loan
    giveBack(right, engine);
    EXPECT_EQ(heldKey(engine, "lender"), rightKey) << "one request still runs";
    giveBack(right, engine);
    // With the last loan given back, the user is gone from the list.
    EXPECT_TRUE(heldKey(engine, "lender").empty());

    lend(wrong, engine);
    // The same name with another password is lent with a key of its own, not the earlier one.
    EXPECT_NE(heldKey(engine, "lender"), rightKey);
    giveBack(wrong, engine);
    lend(right, engine);
    EXPECT_EQ(heldKey(engine, "lender"), rightKey);
    giveBack(right, engine);
}

TEST(UsmUsers, ATrapCopyMakesRoomForALoanAndComesBackAfterIt)
{
    const Engine engine("lend-engine-2");
    const V3Credentials trapUser = user("trap-and-poll", "trap-pass1"), request = user("trap-and-poll", "poll-pass1");
    {
        std::lock_guard lock(engineLock());
        // A user added and localised outside any loan, whose key the loan below then replaces.
        UsmUsers::instance().add(trapUser);
        ASSERT_NE(UsmUsers::instance().localize(engine.id.data(), engine.id.size(), "trap-and-poll"), nullptr);
    }
    const std::vector<u_char> trapKey = heldKey(engine, "trap-and-poll");

    lend(request, engine);
    EXPECT_NE(heldKey(engine, "trap-and-poll"), trapKey);
    giveBack(request, engine);
    // After the loan the copy is not in the list. localize makes it again, and discard removes it
    // once more at the end.
    EXPECT_TRUE(heldKey(engine, "trap-and-poll").empty());

    std::lock_guard lock(engineLock());
    struct usmUser *back = UsmUsers::instance().localize(engine.id.data(), engine.id.size(), "trap-and-poll");
    EXPECT_NE(back, nullptr);
    UsmUsers::instance().discard(back);
}

TEST(UsmUsers, ALoanWithOtherKeysWaitsUntilTheFirstIsReturned)
{
    const Engine engine("lend-engine-3");
    const V3Credentials first = user("waiter", "first-pass"), second = user("waiter", "second-pass");
    lend(first, engine);
    const std::vector<u_char> firstKey = heldKey(engine, "waiter");

    std::atomic<bool> asking{false}, lent{false};
    // lend runs on another thread. asking is set just before the call, so the main thread knows
    // the call has begun.
    auto other = std::async(std::launch::async, [&] {
        asking = true;
        lend(second, engine);
        lent = true;
    });
    // The second request must not get its keys: once it is asking, a while passes.
    while (!asking)
        std::this_thread::yield();
    // The first key must still be held after 100 ms, and the other thread must not have come back
    // from lend.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(lent) << "the first request's keys were taken from under it";
    EXPECT_EQ(heldKey(engine, "waiter"), firstKey);

    // Giving back the first loan lets the waiting lend go on and install the second key.
    giveBack(first, engine);
    other.get();
    EXPECT_TRUE(lent);
    EXPECT_NE(heldKey(engine, "waiter"), firstKey);
    giveBack(second, engine);
    EXPECT_TRUE(heldKey(engine, "waiter").empty());
}
