#include "platform/core/AtomicFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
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
    return {step, error ? error : EIO};
}

QByteArray temporaryPattern(const QFileInfo &info)
{
    return QFile::encodeName(info.absolutePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".XXXXXX"));
}

// A temporary file in use is locked by its writer for its whole life; the
// kernel drops the lock of a killed one.
void removeIfStale(const QByteArray &copy)
{
    const int fd = ::open(copy.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return;
    struct stat info {};
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::geteuid()
        && ::flock(fd, LOCK_EX | LOCK_NB) == 0)
        ::unlink(copy.constData());
    ::close(fd);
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
    for (const QString &name : folder.entryList({u'.' + target.fileName() + QStringLiteral(".??????")},
                                                QDir::Files | QDir::Hidden | QDir::System)) {
        if (pattern.match(name).hasMatch())
            removeIfStale(QFile::encodeName(folder.filePath(name)));
    }
}

AtomicFileWriter::AtomicFileWriter(const QString &path) : m_path(path) {}

AtomicFileWriter::~AtomicFileWriter()
{
    discard();
}

AtomicFileResult AtomicFileWriter::open()
{
    RemoveStaleTemporaryFiles(m_path);
    // Another writer's clean-up may take a new file before it is locked:
    // then it is gone, and another one is made.
    for (;;) {
        m_temporary = temporaryPattern(QFileInfo(m_path));
        m_fd = ::mkostemp(m_temporary.data(), O_CLOEXEC);
        if (m_fd < 0) {
            m_temporary.clear();
            return failed(AtomicFileStep::CreateTemporary, errno);
        }
        struct stat info {};
        if (::flock(m_fd, LOCK_EX) == 0 && ::fstat(m_fd, &info) == 0 && info.st_nlink > 0)
            break;
        ::close(m_fd);
        m_fd = -1;
    }
    // mkostemp's mode already is 0600; fchmod keeps it so should that change.
    if (::fchmod(m_fd, S_IRUSR | S_IWUSR) != 0) {
        m_error = errno;
        discard();
        return failed(AtomicFileStep::Write, m_error);
    }
    return {};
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
    const QFileInfo info(m_path);
    const QByteArray target = QFile::encodeName(info.absoluteFilePath());
    if (::rename(m_temporary.constData(), target.constData()) != 0) {
        const int error = errno;
        discard();
        return failed(AtomicFileStep::Rename, error);
    }
    // The rename moves whatever has the temporary name by then, which
    // another user may have put there in a folder without the sticky bit.
    struct stat written {};
    struct stat placed {};
    const bool ours = ::fstat(m_fd, &written) == 0 && ::lstat(target.constData(), &placed) == 0
                      && written.st_dev == placed.st_dev && written.st_ino == placed.st_ino;
    // Closed only now: the lock keeps clean-ups off it until the rename,
    // and after fsync the bytes are on the disk.
    m_temporary.clear();
    ::close(m_fd);
    m_fd = -1;
    // Their file is left where it is: removing it could as well remove
    // another writer's save that came just after ours.
    if (!ours)
        return failed(AtomicFileStep::Swapped, EEXIST);
    // The new name itself must reach the disk too.
    const int dir = ::open(QFile::encodeName(info.absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return {};
}

void AtomicFileWriter::discard()
{
    if (!m_temporary.isEmpty())
        ::unlink(m_temporary.constData());
    m_temporary.clear();
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

AtomicFileResult ReplaceFileAtomically(const QString &path, const QByteArray &bytes)
{
    // A rename would replace it all the same: only its folder's rights count.
    if (IsReadOnlyFile(path))
        return failed(AtomicFileStep::ReadOnly, EACCES);
    AtomicFileWriter writer(path);
    if (const AtomicFileResult opened = writer.open(); !opened.ok())
        return opened;
    writer.write(bytes);
    return writer.commit();
}

} // namespace platform
