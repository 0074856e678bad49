#pragma once
// Whether a user may use a file node, told from its owner, group and mode as
// the kernel judges them, with the user's groups taken from the system's
// group database rather than from any process of theirs.
#include <QString>

#include <optional>
#include <sys/types.h>

namespace platform {

// Whether `user` may open `node` for reading and writing: root always, the
// node's owner by the owner's bits, a member of the node's group by the
// group's bits, anyone else by the others' bits. Nothing when the rights
// cannot tell: the node carries an access control list, or cannot be looked
// at.
std::optional<bool> userMayOpen(uid_t user, const QString &node);

} // namespace platform
