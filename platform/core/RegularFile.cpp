#include "platform/core/RegularFile.h"

#include "platform/core/FolderRule.h"

#include <QFile>
#include <QFileInfo>
#include <QList>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <optional>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

RegularFileRead unreadable(int error)
{
    RegularFileRead result;
    result.error = error ? error : EIO;
    return result;
}

RegularFileRead refused(RegularFileRead::Outcome outcome)
{
    RegularFileRead result;
    result.outcome = outcome;
    return result;
}

// A folder cannot be read as a file; anything else not regular is refused
// before it is opened, as opening a pipe waits for a writer and opening
// some devices acts on them.
std::optional<RegularFileRead> refusal(const struct stat &info)
{
    if (S_ISDIR(info.st_mode))
        return unreadable(EISDIR);
    if (!S_ISREG(info.st_mode))
        return refused(RegularFileRead::Outcome::NotRegular);
    return std::nullopt;
}

// `fd` is open for reading on the regular file that `info` describes.
RegularFileRead readOpenFile(int fd, const struct stat &info, qint64 limit)
{
    RegularFileRead result;
    result.outcome = RegularFileRead::Outcome::Read;
    result.id = {info.st_dev, info.st_ino};
    // Sized by the file, but read to its end: a file may grow meanwhile, and
    // some (those of /proc) tell no size at all.
    QByteArray &bytes = result.bytes;
    bytes.resize(qsizetype(std::clamp<qint64>(info.st_size, 0, limit)) + 1);
    qsizetype size = 0;
    for (;;) {
        if (size == bytes.size()) {
            // One byte past the limit tells a file that grew beyond it.
            if (size > limit)
                return refused(RegularFileRead::Outcome::TooLarge);
            bytes.resize(qsizetype(std::min<qint64>(qint64(size) * 2, limit + 1)));
        }
        const ssize_t n = ::read(fd, bytes.data() + size, size_t(bytes.size() - size));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return unreadable(errno);
        if (n == 0)
            break;
        size += n;
    }
    bytes.resize(size);
    return result;
}

// As many links as the kernel follows in one path.
constexpr int kMostLinksFollowed = 40;

struct WalkedPath
{
    QByteArray path;        // absolute, "" for the root; no link left in it
    QByteArray foreignLink; // the link not followed, when one was met
    uid_t linkOwner = 0;
};

// Only a link of our own or of root's (the system's) is followed: another
// user's link may lead to a file of anyone's, wherever it lies.
bool mayFollow(const struct stat &link)
{
    return link.st_uid == ::geteuid() || link.st_uid == 0;
}

// `absolute` with its links followed as realpath(3) follows them, but only
// where mayFollow lets; a part that does not exist is kept as it stands.
WalkedPath walk(const QByteArray &absolute)
{
    WalkedPath result;
    QList<QByteArray> pending = absolute.split('/');
    int links = 0;
    while (!pending.isEmpty()) {
        const QByteArray part = pending.takeFirst();
        if (part.isEmpty() || part == ".")
            continue;
        if (part == "..") {
            result.path.truncate(std::max<qsizetype>(result.path.lastIndexOf('/'), 0));
            continue;
        }
        const QByteArray next = result.path + '/' + part;
        struct stat info {};
        QByteArray target(PATH_MAX, Qt::Uninitialized);
        ssize_t length = -1;
        if (::lstat(next.constData(), &info) == 0 && S_ISLNK(info.st_mode) && links < kMostLinksFollowed) {
            if (!mayFollow(info)) {
                result.foreignLink = next;
                result.linkOwner = info.st_uid;
                return result;
            }
            length = ::readlink(next.constData(), target.data(), size_t(target.size()));
        }
        // Not a link, or one that cannot be read: the save meets it as it is.
        if (length <= 0) {
            result.path = next;
            continue;
        }
        ++links;
        target.truncate(length);
        if (target.startsWith('/'))
            result.path.clear();
        pending = target.split('/') + pending;
    }
    return result;
}

} // namespace

RegularFileRead ReadRegularFile(const QString &path, qint64 limit, FileTrust trust)
{
    if (trust == FileTrust::BesideProgram) {
        OwnFileOpen opened = OpenOwnFile(path, O_RDONLY);
        struct stat info {};
        // A folder cannot be read as a file, wherever it is.
        if (opened.refusal && opened.refusal->reason == FileRefusal::Reason::NotRegular && QFileInfo(path).isDir())
            return unreadable(EISDIR);
        if (opened.refusal) {
            RegularFileRead result = refused(RegularFileRead::Outcome::Refused);
            result.refusal = std::move(opened.refusal);
            return result;
        }
        if (!opened.fd.valid())
            return unreadable(opened.error);
        if (::fstat(opened.fd.get(), &info) != 0)
            return unreadable(errno);
        if (info.st_size > limit)
            return refused(RegularFileRead::Outcome::TooLarge);
        return readOpenFile(opened.fd.get(), info, limit);
    }
    // A path-only descriptor opens nothing, a pipe or a device neither: it
    // only names the file, which is then looked at and, if regular, opened
    // for reading through it, so nothing can take its place in between.
    const int named = ::open(QFile::encodeName(path).constData(), O_PATH | O_CLOEXEC);
    if (named < 0)
        return unreadable(errno);
    RegularFileRead result;
    struct stat info {};
    if (::fstat(named, &info) != 0) {
        result = unreadable(errno);
    } else if (auto refuse = refusal(info)) {
        result = *refuse;
    } else if (info.st_size > limit) {
        result = refused(RegularFileRead::Outcome::TooLarge);
    } else {
        const int fd = ::open(QByteArray("/proc/self/fd/" + QByteArray::number(named)).constData(), O_RDONLY | O_CLOEXEC);
        result = fd < 0 ? unreadable(errno) : readOpenFile(fd, info, limit);
        if (fd >= 0)
            ::close(fd);
    }
    ::close(named);
    return result;
}

std::optional<FileId> FileIdOf(const QString &path)
{
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return std::nullopt;
    return FileId{info.st_dev, info.st_ino};
}

FollowedPath FollowTrustedLinks(const QString &path)
{
    const WalkedPath walked = walk(QFile::encodeName(QFileInfo(path).absoluteFilePath()));
    FollowedPath result;
    result.path = QFile::decodeName(walked.path.isEmpty() ? QByteArray("/") : walked.path);
    if (!walked.foreignLink.isEmpty()) {
        result.foreignLink = QFile::decodeName(walked.foreignLink);
        result.linkOwner = UserName(walked.linkOwner);
    }
    return result;
}

OwnFolderOpen OpenOwnFolder(const QString &path, bool create)
{
    OwnFolderOpen result;
    const auto failed = [&result](int error) {
        result.error = error ? error : EIO;
        return std::move(result);
    };
    const auto refused = [&result](FileRefusal::Reason reason, const QString &where, const QString &owner) {
        result.error = EPERM;
        result.refusal = FileRefusal{reason, where, owner};
        return std::move(result);
    };
    const QFileInfo info(path);
    // The folder above it is held first, so that making it follows no link.
    const FollowedPath above = FollowTrustedLinks(info.absolutePath());
    if (!above.foreignLink.isEmpty())
        return refused(FileRefusal::Reason::Link, above.foreignLink, above.linkOwner);
    const HeldFolder parent = HeldFolder::open(QFile::encodeName(above.path));
    if (!parent.held())
        return failed(parent.error());
    const QByteArray name = QFile::encodeName(info.fileName());
    if (create && MakeFolderIn(parent.fd(), name, S_IRWXU) != 0 && errno != EEXIST)
        return failed(errno);
    struct stat there {};
    if (::fstatat(parent.fd(), name.constData(), &there, AT_SYMLINK_NOFOLLOW) != 0)
        return failed(errno);
    QByteArray where = QFile::encodeName(above.path).chopped(above.path.endsWith(u'/') ? 1 : 0) + '/' + name;
    if (S_ISLNK(there.st_mode)) {
        const FollowedPath followed = FollowTrustedLinks(path);
        if (!followed.foreignLink.isEmpty())
            return refused(FileRefusal::Reason::Link, followed.foreignLink, followed.linkOwner);
        where = QFile::encodeName(followed.path);
    }
    HeldFolder folder = HeldFolder::open(where);
    if (!folder.held())
        return failed(folder.error());
    // Its owner, and the owner of the folder that holds it now.
    struct stat held {};
    struct stat holder {};
    const UniqueFd up(::openat(folder.fd(), "..", O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (::fstat(folder.fd(), &held) != 0 || !up.valid() || ::fstat(up.get(), &holder) != 0)
        return failed(errno);
    if (!MayUseIn(FolderStatus(holder), held))
        return refused(FileRefusal::Reason::OtherOwner, path, UserName(held.st_uid));
    result.folder = std::move(folder);
    return result;
}

QString SaveTarget::openFolder() const
{
    return QFile::decodeName(folder.openToOthers());
}

SaveTarget ResolveSaveTarget(const QString &path)
{
    const QFileInfo info(path);
    SaveTarget target;
    const WalkedPath folder = walk(QFile::encodeName(info.absolutePath()));
    const WalkedPath whole = folder.foreignLink.isEmpty() ? walk(QFile::encodeName(info.absoluteFilePath())) : folder;
    if (!whole.foreignLink.isEmpty()) {
        target.outcome = SaveTarget::Outcome::ForeignLink;
        target.link = QFile::decodeName(whole.foreignLink);
        target.linkOwner = UserName(whole.linkOwner);
        return target;
    }
    // A link leads to a regular file, or to one not made yet, whose folder
    // is there: that file is replaced or made. A link to anything else is
    // replaced itself.
    struct stat st {};
    const bool there = ::stat(whole.path.constData(), &st) == 0;
    const bool leads = there ? S_ISREG(st.st_mode)
                             : errno == ENOENT && ::stat(whole.path.left(whole.path.lastIndexOf('/') + 1).constData(), &st) == 0
                                   && S_ISDIR(st.st_mode);
    const QByteArray file = leads ? whole.path : folder.path + '/' + QFile::encodeName(info.fileName());
    target.file = QFile::decodeName(file);
    const qsizetype slash = file.lastIndexOf('/');
    target.folder = HeldFolder::open(file.left(slash));
    target.name = file.mid(slash + 1);
    return target;
}

} // namespace platform
