#pragma once
// Whether the user may remove a file or folder from the folder that holds
// it, and, when not, who may: a folder the user may not write keeps
// everything in it, and in a sticky one (the shared /tmp kind) only a
// thing's owner, the folder's owner and root remove it. Another user's
// folder that holds anything the user may not take out of it goes only for
// its owner, root, and the members of its group where they may empty it and
// reach and write the folder that holds it. An immutable or append-only
// folder keeps what it holds, and such a thing stays in any: only root,
// clearing that, removes it.
#include <QString>

namespace platform {

struct RemovalRight
{
    enum class Who {
        User,          // the user may
        OwnersOrRoot,  // a sticky folder, or another's folder kept full: `owner`, `folderOwner`, `group` or root
        FolderWriters, // the user may not write the folder
    };
    Who who = Who::User;
    QString owner;       // the thing's owner; empty for root
    QString folderOwner; // the folder's owner when it adds someone to `owner` and root; else empty
    QString group;       // a folder's group whose members may remove it too; else empty
};

// For what `path` names itself (a link, not where it leads). The user, as
// before, when it cannot be looked at.
RemovalRight WhoMayRemove(const QString &path);

} // namespace platform
