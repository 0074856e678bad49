#include "platform/core/NodeAccess.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <vector>

namespace platform {
namespace {

// An access control list may let in users and groups the mode bits keep out.
bool hasAccessList(const QByteArray &node)
{
    return ::getxattr(node.constData(), "system.posix_acl_access", nullptr, 0) > 0;
}

// The user's groups as the database lists them; none for a user it does not
// know.
std::vector<gid_t> groupsOf(uid_t user)
{
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size_t(size > 0 ? size : 4096));
    passwd entry{};
    passwd *found = nullptr;
    while (::getpwuid_r(user, &entry, buffer.data(), buffer.size(), &found) == ERANGE)
        buffer.resize(buffer.size() * 2);
    if (!found)
        return {};
    std::vector<gid_t> groups(32);
    int count = int(groups.size());
    while (::getgrouplist(found->pw_name, found->pw_gid, groups.data(), &count) < 0) {
        groups.resize(size_t(std::max(count, int(groups.size()) * 2)));
        count = int(groups.size());
    }
    groups.resize(size_t(count));
    return groups;
}

} // namespace

std::optional<bool> userMayOpen(uid_t user, const QString &node)
{
    if (user == 0)
        return true;
    const QByteArray name = QFile::encodeName(node);
    struct stat info{};
    if (::stat(name.constData(), &info) != 0 || hasAccessList(name))
        return std::nullopt;
    const auto inGroup = [&] {
        const std::vector<gid_t> groups = groupsOf(user);
        return std::ranges::find(groups, info.st_gid) != groups.end();
    };
    const mode_t readWrite = user == info.st_uid ? (S_IRUSR | S_IWUSR)
                             : inGroup()         ? (S_IRGRP | S_IWGRP)
                                                 : (S_IROTH | S_IWOTH);
    return (info.st_mode & readWrite) == readWrite;
}

} // namespace platform
