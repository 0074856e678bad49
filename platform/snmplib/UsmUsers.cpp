/*
 * Keeps the registered SNMPv3 users and manages the entries this class puts into net-snmp's USM
 * list. localize adds per-engine copies for trap senders, held oldest first and capped at
 * kMaxCopies. lend and giveBack keep counted per-request loans keyed by engine ID and name. Both
 * kinds of entry come from localizedUser, and every removal goes through unlinkAndFree, so an
 * entry leaves net-snmp's list before it is freed.
 */
#include "platform/snmplib/UsmUsers.h"

#include <algorithm>
#include <cstring>

namespace snmplib {

namespace {

// Enough for every sender that really talks to the console; beyond it the
// oldest copies make room (they come back with the sender's next trap).
constexpr size_t kMaxCopies = 1024;
constexpr size_t kPrivKeyLength = 16; // DES key and pre-IV, or the AES-128 key

// Localises a master key to the engine and returns a heap copy. *length comes in as the most bytes
// wanted and goes out as the bytes kept; for example, asking for 16 bytes of a 20-byte SHA-1 key
// keeps 16.
u_char *localizedKey(const V3Credentials &user, const std::vector<u_char> &ku,
                     const u_char *engineId, size_t engineIdLength, size_t *length)
{
    u_char key[USM_AUTH_KU_LEN];
    size_t keyLength = sizeof key;
    if (generate_kul(user.authProtocol, static_cast<u_int>(user.authProtocolLength), engineId,
                     engineIdLength, ku.data(), ku.size(), key, &keyLength) != SNMPERR_SUCCESS)
        return nullptr;
    *length = std::min(*length, keyLength);
    return static_cast<u_char *>(netsnmp_memdup(key, *length));
}

void unlinkAndFree(struct usmUser *copy)
{
    usm_remove_user(copy);
    copy->next = copy->prev = nullptr;
    usm_free_user(copy);
}

// `user` localised to the engine, not yet in net-snmp's list; null when
// its keys cannot be made.
struct usmUser *localizedUser(const V3Credentials &user, const u_char *engineId, size_t engineIdLength)
{
    struct usmUser *copy = usm_create_user();
    if (!copy)
        return nullptr;
    copy->engineID = static_cast<u_char *>(netsnmp_memdup(engineId, engineIdLength));
    copy->engineIDLen = engineIdLength;
    copy->name = strdup(user.userName.c_str());
    copy->secName = strdup(user.userName.c_str());
    bool ok = copy->engineID && copy->name && copy->secName;
    if (ok && user.authProtocol) {
        // Replaces whatever protocol the new entry already holds.
        SNMP_FREE(copy->authProtocol);
        copy->authProtocol = snmp_duplicate_objid(user.authProtocol, user.authProtocolLength);
        copy->authProtocolLen = user.authProtocolLength;
        // The largest size is asked for, so the full localised authentication key is kept.
        copy->authKeyLen = USM_AUTH_KU_LEN;
        copy->authKey = localizedKey(user, user.authKu, engineId, engineIdLength, &copy->authKeyLen);
        ok = copy->authProtocol && copy->authKey;
    }
    if (ok && user.privProtocol) {
        SNMP_FREE(copy->privProtocol);
        copy->privProtocol = snmp_duplicate_objid(user.privProtocol, user.privProtocolLength);
        copy->privProtocolLen = user.privProtocolLength;
        // The privacy key must come out at exactly 16 bytes: localizedKey cuts a longer key down,
        // and the check below rejects a shorter one.
        copy->privKeyLen = kPrivKeyLength;
        copy->privKey = localizedKey(user, user.privKu, engineId, engineIdLength, &copy->privKeyLen);
        ok = copy->privProtocol && copy->privKey && copy->privKeyLen == kPrivKeyLength;
    }
    if (!ok) {
        usm_free_user(copy);
        return nullptr;
    }
    copy->userStatus = RS_ACTIVE;
    copy->userStorageType = ST_READONLY;
    return copy;
}

bool sameBytes(const u_char *a, size_t aLength, const u_char *b, size_t bLength)
{
    // A zero length skips memcmp, whose pointers may then be null.
    return aLength == bLength && (aLength == 0 || std::memcmp(a, b, aLength) == 0);
}

bool sameKeys(const struct usmUser &a, const struct usmUser &b)
{
    // Entries match only when both protocols and both localised keys match, so a request whose
    // passwords changed cannot share a loan.
    return snmp_oid_compare(a.authProtocol, a.authProtocolLen, b.authProtocol, b.authProtocolLen) == 0
        && snmp_oid_compare(a.privProtocol, a.privProtocolLen, b.privProtocol, b.privProtocolLen) == 0
        && sameBytes(a.authKey, a.authKeyLen, b.authKey, b.authKeyLen)
        && sameBytes(a.privKey, a.privKeyLen, b.privKey, b.privKeyLen);
}

} // namespace

UsmUsers &UsmUsers::instance()
{
    static UsmUsers users;
    return users;
}

void UsmUsers::add(V3Credentials user)
{
    std::string name = user.userName;
    // Copies localised from the old keys leave net-snmp's list first; the next trap from each
    // sender makes a fresh copy.
    removeCopiesOf(name);
    m_users.insert_or_assign(std::move(name), std::move(user));
}

int UsmUsers::requiredLevel(const std::string &name) const
{
    const auto found = m_users.find(name);
    return found == m_users.end() ? 0 : found->second.securityLevel;
}

struct usmUser *UsmUsers::localize(const u_char *engineId, size_t engineIdLength,
                                   const std::string &name)
{
    const auto found = m_users.find(name);
    // An empty engine ID, an unknown name or an entry already listed for this engine and name
    // returns null, so each sender gets at most one copy.
    if (found == m_users.end() || engineIdLength == 0
        || usm_get_user(engineId, engineIdLength, name.c_str()))
        return nullptr;
    struct usmUser *copy = localizedUser(found->second, engineId, engineIdLength);
    if (!copy)
        return nullptr;
    usm_add_user(copy);
    m_copies.push_back(copy);
    // Example: the 1025th copy evicts the oldest, which keeps the deque at 1024 entries.
    if (m_copies.size() > kMaxCopies)
        removeCopy(m_copies.begin());
    return copy;
}

void UsmUsers::discard(struct usmUser *copy)
{
    const auto at = std::find(m_copies.begin(), m_copies.end(), copy);
    if (at != m_copies.end())
        removeCopy(at);
}

int UsmUsers::lend(const V3Credentials &user, const u_char *engineId, size_t engineIdLength,
                   std::unique_lock<std::mutex> &lock)
{
    struct usmUser *wanted = localizedUser(user, engineId, engineIdLength);
    if (!wanted)
        return SNMPERR_GENERR;
    const LoanKey key(std::string(reinterpret_cast<const char *>(engineId), engineIdLength), user.userName);
    // The loan is looked up again after each wait, because giveBack may have erased it while the
    // lock was released.
    for (auto loan = m_loans.find(key); loan != m_loans.end(); loan = m_loans.find(key)) {
        if (sameKeys(*loan->second.user, *wanted)) {
            ++loan->second.requests;
            usm_free_user(wanted);
            return SNMPERR_SUCCESS;
        }
        m_returned.wait(lock);
    }
    // A trap's copy makes room; it comes back with the sender's next trap.
    if (struct usmUser *held = usm_get_user(engineId, engineIdLength, user.userName.c_str())) {
        const auto copy = std::find(m_copies.begin(), m_copies.end(), held);
        if (copy != m_copies.end())
            removeCopy(copy);
        else
            unlinkAndFree(held);
    }
    usm_add_user(wanted);
    m_loans.emplace(key, Loan{wanted, 1});
    return SNMPERR_SUCCESS;
}

void UsmUsers::giveBack(const u_char *engineId, size_t engineIdLength, const std::string &name)
{
    const auto loan = m_loans.find(LoanKey(std::string(reinterpret_cast<const char *>(engineId), engineIdLength), name));
    // Only the last of the sharing requests frees the entry; earlier calls just decrement the
    // count.
    if (loan == m_loans.end() || --loan->second.requests > 0)
        return;
    unlinkAndFree(loan->second.user);
    m_loans.erase(loan);
    // Wakes every waiting lend, and each one looks its key up again.
    m_returned.notify_all();
}

void UsmUsers::removeCopiesOf(const std::string &name)
{
    // Erasing returns the next iterator, so the loop advances only when nothing was removed.
    for (auto at = m_copies.begin(); at != m_copies.end();) {
        if ((*at)->name == name) {
            unlinkAndFree(*at);
            at = m_copies.erase(at);
        } else {
            ++at;
        }
    }
}

void UsmUsers::removeCopy(std::deque<struct usmUser *>::iterator at)
{
    unlinkAndFree(*at);
    m_copies.erase(at);
}

} // namespace snmplib
