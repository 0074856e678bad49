#pragma once
// The users added by DLL_AddUsmUser. A trap's sender is the authoritative
// engine, so each user is localised to a sender's engine ID when its first
// trap arrives; a copy that fails authentication is taken out again, so
// forged engine IDs cannot grow the user list. Call under engineLock().
#include "platform/snmplib/V3Credentials.h"

#include <deque>
#include <map>
#include <string>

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

private:
    void removeCopiesOf(const std::string &name);
    void removeCopy(std::deque<struct usmUser *>::iterator at);

    std::map<std::string, V3Credentials> m_users;
    std::deque<struct usmUser *> m_copies; // oldest first
};

} // namespace snmplib
