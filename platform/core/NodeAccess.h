#pragma once
// Whether a user may use a file node, told from its owner, group, mode and
// access control list as the kernel judges them, with the user's groups
// taken from the system's group database and from what the caller knows of
// them (a process of that user, say), or, where nothing tells them, any
// groups at all.
#include <QString>

#include <optional>
#include <sys/types.h>
#include <vector>

namespace platform {

// Whether `user`, a member of the groups the database lists for them and of
// `alsoIn`, may open `node` for reading and writing: root always; its owner
// by the owner's bits; else the node's access control list where it has one
// and its mask (the group's bits of the mode) grants anything, as the kernel
// applies it (the user's own entry or the entries of their groups, under
// the mask, else the others' entry); else the group's bits for a member of
// its group and the others' bits for anyone else. Nothing when the node
// cannot be looked at or its list cannot be read.
std::optional<bool> userMayOpen(uid_t user, const std::vector<gid_t> &alsoIn, const QString &node);

// Whether a process of `user` whose groups cannot be read may open `node`:
// true when some groups, as whoever started it may have given it, let it in
// by the same rule.
std::optional<bool> userMightOpen(uid_t user, const QString &node);

} // namespace platform
