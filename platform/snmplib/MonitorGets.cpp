/*
 * Takes SNMPv3 sysUpTime GETs from callers and sends them one at a time on a worker thread that
 * the first queue starts. m_lock guards the queue, the stop flag and the worker handle; the key
 * cache is used by the worker alone.
 */
#include "platform/snmplib/MonitorGets.h"

#include "platform/snmplib/NetSnmpLibrary.h"
#include "platform/snmplib/V3Session.h"

#include <algorithm>
#include <cstring>

namespace snmplib {

namespace {

constexpr size_t kMaxWaiting = 256;
constexpr size_t kMaxKeys = 64;
const oid kSysUpTime[] = {1, 3, 6, 1, 2, 1, 1, 3, 0};

} // namespace

MonitorGets &MonitorGets::instance()
{
    // Made first, so it outlives the worker that the destructor waits for.
    engineLock();
    static MonitorGets gets;
    return gets;
}

MonitorGets::~MonitorGets()
{
    stop();
}

// The worker is moved out under the lock and joined without it, because run needs the lock to see
// m_stopping. Clearing the flag afterwards lets queue start a new worker.
void MonitorGets::stop()
{
    std::thread worker;
    {
        std::lock_guard lock(m_lock);
        m_stopping = true;
        m_waiting.clear();
        worker = std::move(m_worker);
    }
    m_wake.notify_all();
    if (worker.joinable())
        worker.join();
    std::lock_guard lock(m_lock);
    m_stopping = false;
}

bool MonitorGets::queue(const SnmpV3Block &block, std::string device)
{
    std::lock_guard lock(m_lock);
    if (m_stopping)
        return false;
    // A request for the same device with a byte-identical block counts as already queued.
    const bool waiting = std::any_of(m_waiting.begin(), m_waiting.end(), [&](const Request &r) {
        return r.device == device && std::memcmp(&r.block, &block, sizeof block) == 0;
    });
    if (waiting)
        return true;
    if (m_waiting.size() >= kMaxWaiting)
        return false;
    m_waiting.push_back({block, std::move(device)});
    if (!m_worker.joinable())
        m_worker = std::thread([this] { run(); });
    m_wake.notify_one();
    return true;
}

void MonitorGets::run()
{
    std::unique_lock lock(m_lock);
    for (;;) {
        m_wake.wait(lock, [this] { return m_stopping || !m_waiting.empty(); });
        if (m_stopping)
            return;
        Request request = std::move(m_waiting.front());
        m_waiting.pop_front();
        // The lock is released for the exchange, so queue and stop do not wait on the network.
        lock.unlock();
        if (const V3Credentials *user = credentials(request.block)) {
            netsnmp_pdu *get = snmp_pdu_create(SNMP_MSG_GET);
            snmp_add_null_var(get, kSysUpTime, std::size(kSysUpTime));
            v3Exchange(*user, request.device, get);
        }
        lock.lock();
    }
}

const V3Credentials *MonitorGets::credentials(const SnmpV3Block &block)
{
    // The block's raw bytes are the key, as in queue's duplicate check.
    const std::string key(reinterpret_cast<const char *>(&block), sizeof block);
    if (const auto found = m_keys.find(key); found != m_keys.end())
        return &found->second;
    auto user = credentialsFromBlock(block);
    if (!user)
        return nullptr;
    // At 64 cached users the whole cache is dropped rather than one entry.
    if (m_keys.size() >= kMaxKeys)
        m_keys.clear();
    return &m_keys.emplace(key, std::move(*user)).first->second;
}

} // namespace snmplib
