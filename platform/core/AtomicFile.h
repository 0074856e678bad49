#pragma once
// Replaces a file with new bytes in one step: the bytes go to a temporary
// file beside it (".<name>.XXXXXX"), reach the disk, and are renamed over
// it. A full disk, a crash or any failure leaves the old file as it was.
// The new file is the owner's only (0600), whatever the old one allowed:
// the files written so hold communities and passwords, and so do the
// temporary files a writer killed half-way leaves; every writer removes
// those of the file it replaces. A read-only file is never replaced.
#include <QByteArray>
#include <QString>

namespace platform {

enum class AtomicFileStep {
    Done,
    CreateTemporary, // the folder is missing or cannot be written
    Write,           // permissions, writing or flushing the temporary file
    Rename,
    ReadOnly,        // the file is read-only (IsReadOnlyFile)
    Swapped,         // what the rename put in place is not the file written (EEXIST)
};

struct AtomicFileResult
{
    AtomicFileStep failedAt = AtomicFileStep::Done;
    int error = 0; // errno of the failure, 0 on success

    bool ok() const { return failedAt == AtomicFileStep::Done; }
};

// A file written piece by piece that takes the place of `path` at commit.
// Destroyed without a commit, it removes its temporary file.
class AtomicFileWriter
{
public:
    explicit AtomicFileWriter(const QString &path);
    ~AtomicFileWriter();
    AtomicFileWriter(const AtomicFileWriter &) = delete;
    AtomicFileWriter &operator=(const AtomicFileWriter &) = delete;

    // Removes stale temporary files of `path` and makes a new one.
    AtomicFileResult open();
    bool write(const QByteArray &bytes);
    // Flushes the temporary file to the disk and renames it over the path.
    // Where others may write the folder, another file can take the temporary
    // file's name before the rename: then the path holds their bytes, and
    // the commit fails.
    AtomicFileResult commit();

private:
    void discard();

    QString m_path;
    QByteArray m_temporary;
    int m_fd = -1;
    int m_error = 0;
};

AtomicFileResult ReplaceFileAtomically(const QString &path, const QByteArray &bytes);

// True when `path` exists and is read-only: we may not write it, or no one
// may (no write permission bit, which holds even for root, as a read-only
// attribute does).
bool IsReadOnlyFile(const QString &path);

// Removes the temporary files of `path` that no writer is using any more:
// our own regular files of the pattern above, left by a writer that was
// killed between the temporary file and the rename.
void RemoveStaleTemporaryFiles(const QString &path);

} // namespace platform
