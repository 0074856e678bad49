#pragma once
// Replaces a file with new bytes in one step: the bytes go to a temporary
// file beside it (".<name>.XXXXXX"), reach the disk, and are renamed over
// it. A full disk, a crash or any failure leaves the old file as it was.
// The new file is the owner's only (0600), whatever the old one allowed:
// the files written so hold communities and passwords. A read-only file is
// never replaced.
#include <QByteArray>
#include <QString>

namespace platform {

enum class AtomicFileStep {
    Done,
    CreateTemporary, // the folder is missing or cannot be written
    Write,           // permissions, writing or flushing the temporary file
    Rename,
    ReadOnly,        // the file is read-only (IsReadOnlyFile)
};

struct AtomicFileResult
{
    AtomicFileStep failedAt = AtomicFileStep::Done;
    int error = 0; // errno of the failure, 0 on success

    bool ok() const { return failedAt == AtomicFileStep::Done; }
};

AtomicFileResult ReplaceFileAtomically(const QString &path, const QByteArray &bytes);

// True when `path` exists and is read-only: we may not write it, or no one
// may (no write permission bit, which holds even for root, as a read-only
// attribute does).
bool IsReadOnlyFile(const QString &path);

} // namespace platform
