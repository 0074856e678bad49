#pragma once
// A folder held open by descriptor, so that what is made and renamed in it
// stays in it whatever its path comes to name. The folders on the way to it
// are remembered as they were when it was opened: a saver can then tell that
// one of them was moved or replaced meanwhile, and which.
#include "platform/core/FileId.h"
#include "platform/core/UniqueFd.h"

#include <QByteArray>

#include <cerrno>
#include <vector>

namespace platform {

class HeldFolder
{
public:
    HeldFolder() = default;
    // Opens `path`, absolute and without links, one folder at a time from
    // the root; a link met on the way is not followed and fails the open.
    static HeldFolder open(const QByteArray &path);

    // Another descriptor of the same folder, with the same way to it.
    HeldFolder duplicate() const;

    bool held() const { return m_fd.valid(); }
    int fd() const { return m_fd.get(); }
    int error() const { return m_error; } // errno when not held
    // The first folder on the way, from the root down, the held one
    // included, where other users may rename and replace what is in it:
    // every user may write it and it lacks the sticky bit, or another user
    // than root owns it; empty when there is none.
    const QByteArray &openToOthers() const { return m_openToOthers; }
    // The first folder on the way whose path no longer names the folder it
    // named at the open (moved, replaced by another or by a link, gone);
    // empty when every one still is where it was.
    QByteArray changed() const;

private:
    UniqueFd m_fd;
    int m_error = EBADF;
    QByteArray m_path;
    std::vector<FileId> m_way; // the root, then each folder of the path
    QByteArray m_openToOthers;
};

} // namespace platform
