#pragma once
// Every user in net-snmp's USM user list, which is keyed by engine ID and
// name only.
//
// The users added by DLL_AddUsmUser: a trap's sender is the authoritative
// engine, so each user is localised to a sender's engine ID when its first
// trap arrives; a copy that fails authentication is taken out again, so
// forged engine IDs cannot grow the user list.
//
// A request's user: localised from the request's own passwords and lent to
// it while it runs, so that a changed password counts at the next request.
// Requests with the same keys share the entry; one with other keys waits
// until it is returned.
//
// Call under engineLock().
#include "platform/snmplib/V3Credentials.h"

#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <utility>

namespace snmplib {

class UsmUsers
{
public:
    static UsmUsers &instance();

    void add(V3Credentials user);
    // The level a trap of this user must at least have; 0 for a stranger.
    int requiredLevel(const std::string &name) const;

    // Puts a copy of the named user localised to engineId into net-snmp's
    // user list. Null when the name is unknown or the copy is there already.
    struct usmUser *localize(const u_char *engineId, size_t engineIdLength,
                             const std::string &name);
    // Takes a copy made by localize out of net-snmp's list again.
    void discard(struct usmUser *copy);

    // Puts `user` localised to engineId into net-snmp's list for one
    // request, waiting (`lock` holds engineLock) while a request with other
    // keys has the name. An SNMPERR_ code.
    int lend(const V3Credentials &user, const u_char *engineId, size_t engineIdLength,
             std::unique_lock<std::mutex> &lock);
    // The request is done with the user lent to it.
    void giveBack(const u_char *engineId, size_t engineIdLength, const std::string &name);

private:
    struct Loan
    {
        struct usmUser *user;
        int requests;
    };
    using LoanKey = std::pair<std::string, std::string>; // engine ID bytes, name

    void removeCopiesOf(const std::string &name);
    void removeCopy(std::deque<struct usmUser *>::iterator at);

    std::map<std::string, V3Credentials> m_users;
    std::deque<struct usmUser *> m_copies; // oldest first
    std::map<LoanKey, Loan> m_loans;
    std::condition_variable m_returned;
};

} // namespace snmplib
