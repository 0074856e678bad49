#include "platform/core/AtomicFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <cerrno>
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

} // namespace

bool IsReadOnlyFile(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat st {};
    if (::stat(name.constData(), &st) != 0)
        return false;
    return (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || ::access(name.constData(), W_OK) != 0;
}

void RemoveStaleTemporaryFiles(const QString &path)
{
    const QFileInfo target(path);
    const QDir folder(target.absolutePath());
    const QRegularExpression pattern(QStringLiteral("^\\.%1\\.[A-Za-z0-9]{6}$")
                                         .arg(QRegularExpression::escape(target.fileName())));
    const int held = ::open(QFile::encodeName(folder.path()).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (held < 0)
        return;
    for (const QString &name : folder.entryList({u'.' + target.fileName() + QStringLiteral(".??????")},
                                                QDir::Files | QDir::Dirs | QDir::Hidden | QDir::System)) {
        if (!pattern.match(name).hasMatch())
            continue;
        removeIfStale(held, QFile::encodeName(name).constData());
        removeIfStaleFolder(held, QFile::encodeName(name).constData());
    }
    ::close(held);
}

AtomicFileWriter::AtomicFileWriter(const QString &path) : m_path(path) {}

AtomicFileWriter::~AtomicFileWriter()
{
    discard();
}

AtomicFileResult AtomicFileWriter::open()
{
    // A rename would replace it all the same: only its folder's rights count.
    if (IsReadOnlyFile(m_path))
        return failed(AtomicFileStep::ReadOnly, EACCES);
    RemoveStaleTemporaryFiles(m_path);
    const QFileInfo info(m_path);
    m_folder = ::open(QFile::encodeName(info.absolutePath()).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (m_folder < 0)
        return failed(AtomicFileStep::CreateTemporary, errno);
    m_name = QFile::encodeName(info.fileName());
    // Another writer's clean-up may take a new file before it is locked:
    // then it is gone, and another one is made.
    for (;;) {
        QByteArray pattern = folderPrefix(m_folder) + "." + m_name + ".XXXXXX";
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
        if (::linkat(AT_FDCWD, written.constData(), m_folder, name->constData(), AT_SYMLINK_FOLLOW) == 0)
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
    if (!m_error && ::fsync(m_fd) != 0)
        m_error = errno;
    if (m_error) {
        const int error = m_error;
        discard();
        return failed(AtomicFileStep::Write, error);
    }
    if (::renameat(m_folder, m_temporary.constData(), m_folder, m_name.constData()) != 0) {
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
                      && ::fstatat(m_folder, m_name.constData(), &placed, AT_SYMLINK_NOFOLLOW) == 0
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
    const int dir = ::openat(m_folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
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
    if (::fstat(m_folder, &folder) != 0 || !othersMayReplaceIn(folder))
        return;
    QByteArray pattern = folderPrefix(m_folder) + "." + m_name + ".XXXXXX";
    if (!::mkdtemp(pattern.data()))
        return;
    m_spareFolderName = pattern.mid(pattern.lastIndexOf('/') + 1);
    m_spareFolder = ::openat(m_folder, m_spareFolderName.constData(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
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
        && ::fstatat(m_folder, m_spareFolderName.constData(), &named, AT_SYMLINK_NOFOLLOW) == 0
        && held.st_dev == named.st_dev && held.st_ino == named.st_ino)
        ::unlinkat(m_folder, m_spareFolderName.constData(), AT_REMOVEDIR);
    ::close(m_spareFolder);
    m_spareFolder = -1;
    m_spareFolderName.clear();
}

void AtomicFileWriter::discard()
{
    dropSpareName();
    if (!m_temporary.isEmpty())
        ::unlinkat(m_folder, m_temporary.constData(), 0);
    m_temporary.clear();
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    if (m_folder >= 0)
        ::close(m_folder);
    m_folder = -1;
}

AtomicFileResult ReplaceFileAtomically(const QString &path, const QByteArray &bytes)
{
    AtomicFileWriter writer(path);
    if (const AtomicFileResult opened = writer.open(); !opened.ok())
        return opened;
    writer.write(bytes);
    return writer.commit();
}

} // namespace platform
