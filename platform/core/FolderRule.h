#pragma once
// Whose files the programs use in a folder they keep things in beside
// themselves, and whom what they make, open or replace there is left to.
// Every answer is taken on the folder as held open (its status read through
// a descriptor), never on its path walked again: a name can be made to lead
// elsewhere between two walks.
#include <sys/stat.h>
#include <sys/types.h>
#include <optional>
#include <vector>

namespace platform {

// A folder's status as read through its descriptor, and the users of its
// group. Those are looked up in the user database only when a rule's answer
// turns on them, and then once, waited for as AskUserDatabase waits: a
// database that does not answer (a directory service down) holds only what
// its answer decides, and that only for the wait. One serves one open or
// save, never longer: group members come and go.
class FolderStatus
{
public:
    explicit FolderStatus(const struct stat &status) : m_status(status) {}
    const struct stat &status() const { return m_status; }
    // Null when they cannot all be named, or not in time.
    const std::vector<uid_t> *groupUsers() const;

private:
    struct stat m_status;
    mutable bool m_looked = false;
    mutable std::optional<std::vector<uid_t>> m_users;
};

// Whether anyone but the user and the folder's owner may write in the
// folder: every user may, or its group may and has someone else in it. A
// group of no one else's (a private group, as umask 002 with private groups
// gives the user's folders) writes nothing the user does not.
bool OthersMayWrite(const FolderStatus &folder);

// Whether the folder's group shares what lies in it: the group may write it
// (every user may not), and has someone in it besides whom the program's
// files there are for (the user; for root, the folder's owner).
bool GroupSharesFolder(const FolderStatus &folder);

// Whether the file `file`, found in `folder`, may be used: the user's own,
// root's, the folder owner's (who may replace it at will, so refusing it
// keeps nothing safe), or, in a folder that only its group may write and
// that lacks the sticky bit, a member's of that group (who could replace
// the programs themselves).
bool MayUseIn(const FolderStatus &folder, const struct stat &file);

// A file or folder the program just made in `folder`, with `ownerMode`
// (0600, 0700): what root makes in a folder of another user's (a run as
// root in their program folder, for the trap port) is theirs, owner and
// group of the folder; in a folder its group shares, the folder's group
// gets what the owner has. What anyone else makes, or root in a folder of
// root's, stays the maker's.
void SettleMade(int fd, const FolderStatus &folder, mode_t ownerMode);

// The user's own file `file` opened for writing in `folder`: every user's
// rights go (one an older version left open to everyone is closed up), and
// it is the owner's only, but in a folder only its group may write. There,
// where that group shares the folder, it is the group's too, read and
// write: one of another group's is given to it, and one of the folder's
// group made while the group had no one else is opened to it. One the
// folder's group may read and write already keeps that, asking no user
// database (the user's logs, opened at every line); one of the folder's
// group keeps what it had where the group has no one else; and any keeps
// its group's rights as they are where the database gives no answer.
void SettleOpened(int fd, const FolderStatus &folder, const struct stat &file);

// The file written that is about to take the place of `old` in `folder`,
// a file MayUseIn allows: left usable by everyone who could use `old`. Its owner where the writer
// may give it (root any; another user only their own), else its group with
// the group's read and write; its mode as it was, but every user's rights
// only from a file of the writer's, root's or the folder owner's; and, where
// the folder's group shares the folder, that group's read and write.
void SettleReplacement(int fd, const FolderStatus &folder, const struct stat &old);

} // namespace platform
