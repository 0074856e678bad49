/*
 * Keeps each live handle's target and creating thread in one process-wide map that is read and
 * changed only under the registry lock, with handles drawn from a counter that only grows.
 */
#include "platform/core/HandleTable.h"

#include <unordered_map>

namespace platform::handles {

namespace {

struct Entry
{
    MessageTarget *target;
    DWORD threadId;
};

std::unordered_map<HWND, Entry> &table()
{
    static std::unordered_map<HWND, Entry> entries;
    return entries;
}

// Read and raised only in add, under the registry lock; the first handle given is 0x10002.
HWND nextHandle = 0x10000;

} // namespace

std::recursive_mutex &registryMutex()
{
    static std::recursive_mutex mutex;
    return mutex;
}

HWND add(MessageTarget *target, DWORD threadId)
{
    std::lock_guard lock(registryMutex());
    // Steps of 2 keep handles even, as a hint that they are not small integers.
    nextHandle += 2;
    // The counter never repeats, so emplace never meets a handle that is already in the map.
    table().emplace(nextHandle, Entry{target, threadId});
    return nextHandle;
}

void remove(HWND hwnd)
{
    std::lock_guard lock(registryMutex());
    table().erase(hwnd);
}

MessageTarget *target(HWND hwnd)
{
    std::lock_guard lock(registryMutex());
    auto it = table().find(hwnd);
    return it == table().end() ? nullptr : it->second.target;
}

DWORD thread(HWND hwnd)
{
    std::lock_guard lock(registryMutex());
    auto it = table().find(hwnd);
    return it == table().end() ? 0 : it->second.threadId;
}

} // namespace platform::handles
