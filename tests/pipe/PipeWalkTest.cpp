/*
 * Checks WalkPipeMessages on a single read buffer. It hands over each whole message, as a word
 * index and its record, in order. It stops at the first message that is unknown, cut short or
 * badly sized, and drops everything behind it.
 */
#include "engine/PipeCommands.h"
#include "PipeTestSupport.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace pipetest;

namespace {

// The walk reports a word by its index here. The flag tells whether a length-prefixed record
// follows the NUL.
constexpr PipeWord kWords[] = {
    {"GET_ALL_DEVICE_INFO", false},
    {"GET_DEVICE_INFO", true},
    {"UPDATE_STATUS", true},
};

// What the walk handed over: word index and the record bytes.
std::vector<std::pair<size_t, std::string>> walk(const std::string &data)
{
    std::vector<std::pair<size_t, std::string>> seen;
    WalkPipeMessages(data.data(), data.size(), kWords, [&](size_t index, const char *record, size_t len) {
        // A null record, as for a word without one, is kept as an empty string.
        seen.emplace_back(index, record ? std::string(record, len) : std::string());
    });
    return seen;
}

using Seen = std::vector<std::pair<size_t, std::string>>;

} // namespace

TEST(PipeWalk, TakesMessagesInOrderUntilOneIsNotWhole)
{
    const std::string get = message("GET_DEVICE_INFO", addressRecord("10.0.0.1"));
    const std::string status = message("UPDATE_STATUS", statusRecord("10.0.0.2", 5));
    const std::string all = message("GET_ALL_DEVICE_INFO");
    // A record that says 48 bytes: the walk moves on 48 bytes behind the NUL.
    const std::string long48 = message("GET_DEVICE_INFO", addressRecord("10.0.0.3", 48) + "abcd");

    struct Case
    {
        const char *name;
        std::string data;
        Seen expected;
    };
    // A bad message ends the walk where it stands. In the unknown-word case the last message is
    // never seen. A 40-character word gives nothing. The cut-off case has only 2 of its 4 length
    // bytes. The length of 2 is less than the length word itself, so even the message behind it is
    // dropped.
    const Case cases[] = {
        {"two in one read", get + status, {{1, addressRecord("10.0.0.1")}, {2, statusRecord("10.0.0.2", 5)}}},
        {"record longer than its type", long48 + all, {{1, addressRecord("10.0.0.3", 48) + "abcd"}, {0, ""}}},
        {"unknown word ends the walk", all + message("RECONNECT_SNMPV3") + all, {{0, ""}}},
        {"empty word behind the last", all + std::string(20, '\0'), {{0, ""}}},
        {"garbage", std::string("\xFF\x01garbage without end", 20), {}},
        {"word without NUL", std::string("GET_ALL_DEVICE_INFO"), {}},
        {"word over 29 characters", std::string(40, 'A') + '\0', {}},
        {"length word cut off", all + std::string("GET_DEVICE_INFO\0\x2C\0", 18), {{0, ""}}},
        {"length past the read", all + message("GET_DEVICE_INFO", addressRecord("10.0.0.4").substr(0, 30)), {{0, ""}}},
        {"huge length", message("GET_DEVICE_INFO", addressRecord("10.0.0.5", 0xFFFFFFFF)), {}},
        {"length shorter than itself", message("UPDATE_STATUS", le32(2) + "xx") + all, {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(walk(c.data), c.expected) << c.name;
}
