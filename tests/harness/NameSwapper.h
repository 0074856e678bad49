#pragma once
// Two names in one folder traded, as a user, again and again until the
// object goes: one who owns the folder above a program folder swapping it
// with her link to some other folder while a program there makes files.
#include <string>
#include <sys/types.h>

namespace harness {

class NameSwapper
{
public:
    // Starts trading `first` and `second` (renameat2 RENAME_EXCHANGE) as
    // `user` (and the group of the same number). Throws PeerError when it
    // cannot start.
    NameSwapper(uid_t user, const std::string &first, const std::string &second);
    ~NameSwapper();
    NameSwapper(const NameSwapper &) = delete;
    NameSwapper &operator=(const NameSwapper &) = delete;

private:
    pid_t m_pid = -1;
};

} // namespace harness
