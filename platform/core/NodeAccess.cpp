#include "platform/core/NodeAccess.h"

#include <QFile>
#include <QtEndian>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <grp.h>
#include <linux/posix_acl.h>
#include <linux/posix_acl_xattr.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace platform {
namespace {

constexpr unsigned kReadWrite = ACL_READ | ACL_WRITE;

struct AclEntry
{
    unsigned tag = 0;
    unsigned perm = 0;
    uint32_t id = 0;
};

// The node's access control list as the kernel hands it out
// (linux/posix_acl_xattr.h): a little-endian version word, then one record
// of tag, rights and id for each entry, in the kernel's order (owner, named
// users, group, named groups, mask, others). The list is read rather than
// asked of libacl, which answers no "may this user" question either. No
// entries when the node has no list; nothing when it cannot be read or is
// not of that layout.
std::optional<std::vector<AclEntry>> accessListOf(const QByteArray &node)
{
    QByteArray bytes;
    for (;;) {
        const ssize_t size = ::getxattr(node.constData(), "system.posix_acl_access", nullptr, 0);
        if (size < 0)
            return errno == ENODATA || errno == EOPNOTSUPP ? std::optional(std::vector<AclEntry>()) : std::nullopt;
        bytes.resize(size);
        const ssize_t read = ::getxattr(node.constData(), "system.posix_acl_access", bytes.data(), size_t(size));
        if (read >= 0) {
            bytes.truncate(read);
            break;
        }
        if (errno != ERANGE)
            return std::nullopt;
    }
    constexpr qsizetype header = sizeof(posix_acl_xattr_header), record = sizeof(posix_acl_xattr_entry);
    if (bytes.size() < header || (bytes.size() - header) % record != 0
        || qFromLittleEndian<uint32_t>(bytes.constData()) != POSIX_ACL_XATTR_VERSION)
        return std::nullopt;
    std::vector<AclEntry> entries;
    for (qsizetype at = header; at < bytes.size(); at += record) {
        posix_acl_xattr_entry raw{};
        std::memcpy(&raw, bytes.constData() + at, sizeof raw);
        AclEntry entry{qFromLittleEndian<uint16_t>(raw.e_tag), qFromLittleEndian<uint16_t>(raw.e_perm),
                       qFromLittleEndian<uint32_t>(raw.e_id)};
        switch (entry.tag) {
        case ACL_USER_OBJ:
        case ACL_USER:
        case ACL_GROUP_OBJ:
        case ACL_GROUP:
        case ACL_MASK:
        case ACL_OTHER:
            entries.push_back(entry);
            break;
        default:
            return std::nullopt;
        }
    }
    return entries;
}

// The groups of the process being judged: those listed, or, where nothing
// tells them, any.
using Groups = const std::vector<gid_t> *;

bool inGroup(Groups groups, gid_t group)
{
    return std::ranges::find(*groups, group) != groups->end();
}

// The kernel's walk (posix_acl_permission), the owner being judged before:
// a named user's entry, under the mask; the first entry of the user's
// groups that grants, under the mask, and none when some of their groups
// are named but none grants; the others' entry for everyone else. With any
// groups, an entry that grants under the mask lets the process in as well
// as the others' entry does, for a process in no named group.
bool listGrants(const std::vector<AclEntry> &list, uid_t user, Groups groups, const struct stat &info)
{
    const auto mask = std::ranges::find(list, unsigned(ACL_MASK), &AclEntry::tag);
    const auto masked = [&](unsigned perm) {
        return ((mask == list.end() ? perm : perm & mask->perm) & kReadWrite) == kReadWrite;
    };
    bool inNamedGroup = false, someGroupGrants = false;
    for (const AclEntry &entry : list) {
        switch (entry.tag) {
        case ACL_USER:
            if (user == entry.id)
                return masked(entry.perm);
            break;
        case ACL_GROUP_OBJ:
        case ACL_GROUP: {
            const bool grants = (entry.perm & kReadWrite) == kReadWrite;
            if (!groups) {
                someGroupGrants = someGroupGrants || (grants && masked(entry.perm));
            } else if (inGroup(groups, entry.tag == ACL_GROUP_OBJ ? info.st_gid : gid_t(entry.id))) {
                inNamedGroup = true;
                if (grants)
                    return masked(entry.perm);
            }
            break;
        }
        case ACL_OTHER:
            return someGroupGrants || (!inNamedGroup && (entry.perm & kReadWrite) == kReadWrite);
        }
    }
    return false;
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

// As the kernel's acl_permission_check: the owner by the owner's bits; the
// access list only while the mode's group bits, which are its mask, grant
// something (else the kernel does not read it, and a member of the node's
// group meets the empty mask, anyone else the others' bits); without one,
// the group's bits for a member of the node's group, the others' bits for
// anyone else.
std::optional<bool> mayOpen(uid_t user, Groups groups, const QString &node)
{
    if (user == 0)
        return true;
    const QByteArray name = QFile::encodeName(node);
    struct stat info{};
    if (::stat(name.constData(), &info) != 0)
        return std::nullopt;
    const auto grants = [&](mode_t readWrite) { return (info.st_mode & readWrite) == readWrite; };
    if (user == info.st_uid)
        return grants(S_IRUSR | S_IWUSR);
    if ((info.st_mode & S_IRWXG) != 0) {
        const std::optional<std::vector<AclEntry>> list = accessListOf(name);
        if (!list)
            return std::nullopt;
        if (!list->empty())
            return listGrants(*list, user, groups, info);
    }
    if (!groups)
        return grants(S_IRGRP | S_IWGRP) || grants(S_IROTH | S_IWOTH);
    return inGroup(groups, info.st_gid) ? grants(S_IRGRP | S_IWGRP) : grants(S_IROTH | S_IWOTH);
}

} // namespace

std::optional<bool> userMayOpen(uid_t user, const std::vector<gid_t> &alsoIn, const QString &node)
{
    std::vector<gid_t> groups = groupsOf(user);
    groups.insert(groups.end(), alsoIn.begin(), alsoIn.end());
    return mayOpen(user, &groups, node);
}

std::optional<bool> userMightOpen(uid_t user, const QString &node)
{
    return mayOpen(user, nullptr, node);
}

} // namespace platform
