#pragma once
// Replaces a file with new bytes in one step: the bytes go to a temporary
// file beside it (".<name>.XXXXXX"), reach the disk, and are renamed over
// it. A full disk, a crash or any failure leaves the old file as it was.
// The new file leaves the old one usable by everyone who could use it:
// its owner where the writer may give it, else its group with the group's
// read and write, and its mode as it was (SettleReplacement). A new file,
// or one replacing a file of someone the programs would not take it from,
// is made as SettleMade says: the owner's only, root's in a folder of
// another user's that user's, and in a folder its group shares, that
// group's too. The temporary files a writer killed half-way leaves are
// the owner's only (the files written so hold communities and passwords);
// every writer removes those of the file it replaces. A read-only file is
// never replaced.
//
// The folder is held by descriptor from the start to the rename, so the
// file replaced is in the folder first found; when a folder on the way has
// been moved or replaced meanwhile, the path no longer names that file, and
// the rename is not made.
#include "platform/core/HeldFolder.h"
#include "platform/core/RegularFile.h"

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
    FolderChanged,   // a folder on the way was moved or replaced before the rename
};

struct AtomicFileResult
{
    AtomicFileStep failedAt = AtomicFileStep::Done;
    int error = 0; // errno of the failure, 0 on success
    FileId written; // Done: the file now at the path
    // Swapped: where the bytes written are now, a new name beside the path;
    // empty when they could not be kept.
    QString keptAt;
    // FolderChanged: the first folder on the way that is no longer there.
    QString changedFolder;

    bool ok() const { return failedAt == AtomicFileStep::Done; }
};

// A file written piece by piece that takes the place of `path` at commit.
// Destroyed without a commit, it removes its temporary file.
class AtomicFileWriter
{
public:
    explicit AtomicFileWriter(const QString &path);
    // Into the folder that `target` holds, which ResolveSaveTarget found.
    explicit AtomicFileWriter(const SaveTarget &target);
    ~AtomicFileWriter();
    AtomicFileWriter(const AtomicFileWriter &) = delete;
    AtomicFileWriter &operator=(const AtomicFileWriter &) = delete;

    // Refuses a read-only file, removes stale temporary files of `path` and
    // makes a new one.
    AtomicFileResult open();
    bool write(const QByteArray &bytes);
    // Flushes the temporary file to the disk and renames it over the path.
    // Where others may write the folder and it lacks the sticky bit, another
    // file can take the temporary file's name before the rename: then the
    // path holds their bytes, the commit fails, and the bytes written are
    // linked back under a new name beside the path.
    AtomicFileResult commit();

private:
    // Gives the file written one more name in the folder, `prefix` + six
    // random characters + `suffix`, a name no file had; errno when it cannot.
    int nameWritten(const QByteArray &prefix, const QByteArray &suffix, QByteArray *name);
    // Where others may rename files in the folder, the temporary file has a
    // second name in a private folder of ours beside it, out of their reach,
    // until the commit: what the rename lost can be named again.
    void keepSpareName();
    void dropSpareName();
    void discard();

    QString m_path;
    HeldFolder m_folder;    // held to the commit, whatever its path comes to name
    QByteArray m_name;      // the file's name in it
    QByteArray m_temporary; // the temporary file's name in it
    int m_spareFolder = -1;
    QByteArray m_spareFolderName;
    int m_fd = -1;
    int m_error = 0;
};

// Through a link of the user's or of root's, to the file it leads to.
AtomicFileResult ReplaceFileAtomically(const QString &path, const QByteArray &bytes);

// True when `path` exists and is read-only: we may not write it, or no one
// may (no write permission bit, which holds even for root, as a read-only
// attribute does).
bool IsReadOnlyFile(const QString &path);

// Removes the temporary files of `path` that no writer is using any more:
// our own regular files of the pattern above, and our folders of that
// pattern with their copy, left by a writer that was killed between the
// temporary file and the rename.
void RemoveStaleTemporaryFiles(const QString &path);

} // namespace platform
