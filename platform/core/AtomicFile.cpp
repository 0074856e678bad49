#include "platform/core/AtomicFile.h"

#include "platform/core/FolderRule.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QRandomGenerator>

#include <cerrno>
#include <optional>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

AtomicFileResult failed(AtomicFileStep step, int error)
{
    AtomicFileResult result;
    result.failedAt = step;
    result.error = error ? error : EIO;
    return result;
}

// A path in the folder held open as `folder`, whatever its own path names now.
QByteArray folderPrefix(int folder)
{
    return "/proc/self/fd/" + QByteArray::number(folder) + "/";
}

// The temporary file's second name, in a folder of the writer's own.
constexpr char kSpareName[] = "copy";

// Whether users other than us may rename files of ours in the folder: it
// lacks the sticky bit, and others may write it.
bool othersMayReplaceIn(const struct stat &folder)
{
    return !(folder.st_mode & S_ISVTX) && ((folder.st_mode & (S_IWGRP | S_IWOTH)) || folder.st_uid != ::geteuid());
}

// Why the file `name` in the folder, where it exists, is read-only: we may
// not write it (the system's reason: EACCES, or EROFS on a read-only
// mount), or no one may (no write permission bit, which holds even for
// root, as a read-only attribute does: EACCES). 0 when it is not.
int readOnlyIn(int folder, const char *name)
{
    struct stat st {};
    if (::fstatat(folder, name, &st, 0) != 0)
        return 0;
    if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
        return EACCES;
    return ::faccessat(folder, name, W_OK, 0) != 0 ? errno : 0;
}

// A temporary file in use is locked by its writer for its whole life; the
// kernel drops the lock of a killed one.
void removeIfStale(int folder, const char *copy)
{
    const int fd = ::openat(folder, copy, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return;
    struct stat info {};
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::geteuid()
        && ::flock(fd, LOCK_EX | LOCK_NB) == 0)
        ::unlinkat(folder, copy, 0);
    ::close(fd);
}

// A writer's private folder holds its temporary file's second name, stale
// with the file; emptied so, it goes.
void removeIfStaleFolder(int folder, const char *name)
{
    const int inside = ::openat(folder, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (inside < 0)
        return;
    struct stat info {};
    if (::fstat(inside, &info) == 0 && info.st_uid == ::geteuid()) {
        removeIfStale(inside, kSpareName);
        ::unlinkat(folder, name, AT_REMOVEDIR);
    }
    ::close(inside);
}

// Whether `entry` is a temporary name of `name`: "." + name + "." and six
// letters or digits.
bool isTemporaryOf(const QByteArray &entry, const QByteArray &name)
{
    const QByteArray head = "." + name + ".";
    if (entry.size() != head.size() + 6 || !entry.startsWith(head))
        return false;
    for (const char c : entry.mid(head.size()))
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')))
            return false;
    return true;
}

void removeStaleIn(int folder, const QByteArray &name)
{
    const int listed = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR *entries = listed >= 0 ? ::fdopendir(listed) : nullptr;
    if (!entries) {
        if (listed >= 0)
            ::close(listed);
        return;
    }
    QList<QByteArray> found;
    while (const dirent *entry = ::readdir(entries))
        if (isTemporaryOf(entry->d_name, name))
            found << entry->d_name;
    ::closedir(entries);
    for (const QByteArray &copy : found) {
        removeIfStale(folder, copy.constData());
        removeIfStaleFolder(folder, copy.constData());
    }
}

// The file written, about to take the place of the file `name` in the
// folder: left as FolderRule says for a file replaced, or for one made. A
// file of someone the programs would not take it from (planted where
// others may write) is replaced by a new one: what was saved is not theirs.
void takeThePlaceOf(int fd, int folder, const char *name)
{
    struct stat status {};
    if (::fstat(folder, &status) != 0)
        return;
    const FolderStatus in(status);
    struct stat old {};
    if (::fstatat(folder, name, &old, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(old.st_mode) && MayUseIn(in, old))
        SettleReplacement(fd, in, old);
    else
        SettleMade(fd, in, S_IRUSR | S_IWUSR);
}

} // namespace

bool IsReadOnlyFile(const QString &path)
{
    return readOnlyIn(AT_FDCWD, QFile::encodeName(path).constData()) != 0;
}

void RemoveStaleTemporaryFiles(const QString &path)
{
    const QFileInfo target(path);
    const int held = ::open(QFile::encodeName(target.absolutePath()).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (held < 0)
        return;
    removeStaleIn(held, QFile::encodeName(target.fileName()));
    ::close(held);
}

AtomicFileWriter::AtomicFileWriter(const QString &path) : m_path(path) {}

AtomicFileWriter::AtomicFileWriter(const SaveTarget &target)
    : m_path(target.file), m_folder(target.folder.duplicate()), m_name(target.name)
{
}

AtomicFileWriter::~AtomicFileWriter()
{
    discard();
}

AtomicFileResult AtomicFileWriter::open()
{
    if (m_name.isEmpty()) {
        // Made from a path: its folder's links are followed once, here, and
        // from now on the folder is held.
        const QFileInfo info(m_path);
        const QString canonical = QFileInfo(info.absolutePath()).canonicalFilePath();
        m_folder = HeldFolder::open(QFile::encodeName(canonical.isEmpty() ? info.absolutePath() : canonical));
        m_name = QFile::encodeName(info.fileName());
    }
    if (!m_folder.held())
        return failed(AtomicFileStep::CreateTemporary, m_folder.error());
    // A rename would replace it all the same: only its folder's rights count.
    if (const int readOnly = readOnlyIn(m_folder.fd(), m_name.constData()))
        return failed(AtomicFileStep::ReadOnly, readOnly);
    removeStaleIn(m_folder.fd(), m_name);
    // Another writer's clean-up may take a new file before it is locked:
    // then it is gone, and another one is made.
    for (;;) {
        QByteArray pattern = folderPrefix(m_folder.fd()) + "." + m_name + ".XXXXXX";
        m_fd = ::mkostemp(pattern.data(), O_CLOEXEC);
        if (m_fd < 0) {
            const int error = errno;
            discard();
            return failed(AtomicFileStep::CreateTemporary, error);
        }
        m_temporary = pattern.mid(pattern.lastIndexOf('/') + 1);
        struct stat made {};
        if (::flock(m_fd, LOCK_EX) == 0 && ::fstat(m_fd, &made) == 0 && made.st_nlink > 0)
            break;
        ::close(m_fd);
        m_fd = -1;
        m_temporary.clear();
    }
    // mkostemp's mode already is 0600; fchmod keeps it so should that change.
    if (::fchmod(m_fd, S_IRUSR | S_IWUSR) != 0) {
        m_error = errno;
        discard();
        return failed(AtomicFileStep::Write, m_error);
    }
    keepSpareName();
    return {};
}

int AtomicFileWriter::nameWritten(const QByteArray &prefix, const QByteArray &suffix, QByteArray *name)
{
    const QByteArray written = "/proc/self/fd/" + QByteArray::number(m_fd);
    static constexpr char kCharacters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    for (int tries = 0; tries < 100; ++tries) {
        QByteArray random(6, Qt::Uninitialized);
        for (char &c : random)
            c = kCharacters[QRandomGenerator::system()->bounded(int(sizeof kCharacters - 1))];
        *name = prefix + random + suffix;
        if (::linkat(AT_FDCWD, written.constData(), m_folder.fd(), name->constData(), AT_SYMLINK_FOLLOW) == 0)
            return 0;
        if (errno != EEXIST)
            break;
    }
    const int error = errno;
    name->clear();
    return error;
}

bool AtomicFileWriter::write(const QByteArray &bytes)
{
    const char *p = bytes.constData();
    qsizetype left = bytes.size();
    while (m_fd >= 0 && !m_error && left > 0) {
        const ssize_t n = ::write(m_fd, p, size_t(left));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            m_error = n == 0 ? ENOSPC : errno;
            break;
        }
        p += n;
        left -= n;
    }
    return m_fd >= 0 && !m_error;
}

AtomicFileResult AtomicFileWriter::commit()
{
    if (m_fd < 0)
        return failed(AtomicFileStep::CreateTemporary, m_error);
    if (!m_error)
        takeThePlaceOf(m_fd, m_folder.fd(), m_name.constData());
    if (!m_error && ::fsync(m_fd) != 0)
        m_error = errno;
    if (m_error) {
        const int error = m_error;
        discard();
        return failed(AtomicFileStep::Write, error);
    }
    // The rename is made in the held folder in any case; this only keeps
    // it from replacing a file that the path no longer names.
    if (const QByteArray changed = m_folder.changed(); !changed.isEmpty()) {
        discard();
        AtomicFileResult result = failed(AtomicFileStep::FolderChanged, ENOENT);
        result.changedFolder = QFile::decodeName(changed);
        return result;
    }
    if (::renameat(m_folder.fd(), m_temporary.constData(), m_folder.fd(), m_name.constData()) != 0) {
        const int error = errno;
        discard();
        return failed(AtomicFileStep::Rename, error);
    }
    m_temporary.clear();
    // The rename moves whatever has the temporary name by then, which
    // another user may have put there in a folder without the sticky bit.
    struct stat written {};
    struct stat placed {};
    const bool ours = ::fstat(m_fd, &written) == 0
                      && ::fstatat(m_folder.fd(), m_name.constData(), &placed, AT_SYMLINK_NOFOLLOW) == 0
                      && written.st_dev == placed.st_dev && written.st_ino == placed.st_ino;
    AtomicFileResult result;
    if (ours) {
        result.written = {written.st_dev, written.st_ino};
    } else {
        // Their file is left where it is: removing it could as well remove
        // another writer's save that came just after ours. Ours, still
        // named in the private folder, is given a name the user sees.
        result = failed(AtomicFileStep::Swapped, EEXIST);
        const QFileInfo info(m_path);
        const QByteArray suffix = info.suffix().isEmpty() ? QByteArray() : "." + QFile::encodeName(info.suffix());
        QByteArray kept;
        if (nameWritten(QFile::encodeName(info.completeBaseName()) + "-saved-", suffix, &kept) == 0)
            result.keptAt = info.absoluteDir().filePath(QFile::decodeName(kept));
    }
    // Closed only now: the lock keeps clean-ups off it until the rename,
    // and after fsync the bytes are on the disk.
    ::close(m_fd);
    m_fd = -1;
    // The new names themselves must reach the disk too.
    const int dir = ::openat(m_folder.fd(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    discard();
    return result;
}

void AtomicFileWriter::keepSpareName()
{
    struct stat folder {};
    if (::fstat(m_folder.fd(), &folder) != 0 || !othersMayReplaceIn(folder))
        return;
    QByteArray pattern = folderPrefix(m_folder.fd()) + "." + m_name + ".XXXXXX";
    if (!::mkdtemp(pattern.data()))
        return;
    m_spareFolderName = pattern.mid(pattern.lastIndexOf('/') + 1);
    m_spareFolder = ::openat(m_folder.fd(), m_spareFolderName.constData(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    // Another program may have put a folder of its own in its place at once.
    struct stat made {};
    if (m_spareFolder < 0 || ::fstat(m_spareFolder, &made) != 0 || made.st_uid != ::geteuid() || (made.st_mode & 077)) {
        if (m_spareFolder >= 0)
            ::close(m_spareFolder);
        m_spareFolder = -1;
        m_spareFolderName.clear();
        return;
    }
    const QByteArray written = "/proc/self/fd/" + QByteArray::number(m_fd);
    if (::linkat(AT_FDCWD, written.constData(), m_spareFolder, kSpareName, AT_SYMLINK_FOLLOW) != 0)
        dropSpareName();
}

void AtomicFileWriter::dropSpareName()
{
    if (m_spareFolder < 0)
        return;
    ::unlinkat(m_spareFolder, kSpareName, 0);
    // Others may have renamed the folder meanwhile: its name is removed only
    // while it still is ours.
    struct stat held {};
    struct stat named {};
    if (::fstat(m_spareFolder, &held) == 0
        && ::fstatat(m_folder.fd(), m_spareFolderName.constData(), &named, AT_SYMLINK_NOFOLLOW) == 0
        && held.st_dev == named.st_dev && held.st_ino == named.st_ino)
        ::unlinkat(m_folder.fd(), m_spareFolderName.constData(), AT_REMOVEDIR);
    ::close(m_spareFolder);
    m_spareFolder = -1;
    m_spareFolderName.clear();
}

void AtomicFileWriter::discard()
{
    dropSpareName();
    if (!m_temporary.isEmpty())
        ::unlinkat(m_folder.fd(), m_temporary.constData(), 0);
    m_temporary.clear();
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    m_folder = HeldFolder();
}

AtomicFileResult ReplaceFileAtomically(const QString &path, const QByteArray &bytes)
{
    // A link of the user's or of root's is written through, to the file
    // its maker chose (a configuration installed as a link to a shared
    // one); another user's is replaced itself.
    const SaveTarget target = ResolveSaveTarget(path);
    std::optional<AtomicFileWriter> writer;
    if (target.outcome == SaveTarget::Outcome::Ready)
        writer.emplace(target);
    else
        writer.emplace(path);
    if (const AtomicFileResult opened = writer->open(); !opened.ok())
        return opened;
    writer->write(bytes);
    return writer->commit();
}

} // namespace platform
