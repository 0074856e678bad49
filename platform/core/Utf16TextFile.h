#pragma once
// UTF-16LE text files as the C runtime's text mode with ccs=UTF-16LE keeps
// them: a byte-order mark at the start of a file that was empty, "\n"
// written as CR LF, and read back without the CR and the mark.
#include "platform/core/OwnFile.h"

#include <QString>
#include <cstdint>
#include <optional>

namespace platform {

class Utf16TextFile
{
public:
    enum class Mode {
        Read,      // "r": an existing file
        Write,     // "w": created or emptied
        Append,    // "a": created when missing; every write goes to the end
        ReadWrite, // "r+": an existing file, read and overwritten in place
    };

    Utf16TextFile() = default;
    ~Utf16TextFile();
    Utf16TextFile(const Utf16TextFile &) = delete;
    Utf16TextFile &operator=(const Utf16TextFile &) = delete;

    // The programs' logs lie beside them, where others may write too: a
    // link, a file of another user or anything but a plain file in the
    // log's place is refused (refusal() says which), in every mode. New
    // files, and files opened for writing, are the owner's only.
    bool open(const QString &path, Mode mode);
    bool isOpen() const { return m_fd >= 0; }
    // Why the last open failed, when the file was there but refused.
    const std::optional<FileRefusal> &refusal() const { return m_refusal; }
    void close();

    // Writes `text` at the current position (the end, when appending) with
    // every "\n" as CR LF, in one write call, so lines of writers that share
    // a lock never interleave.
    bool write(const QString &text);

    // As fgetws with a buffer of `bufferChars` characters: the next line up
    // to and with its "\n", or its first bufferChars - 1 characters when it
    // is longer (the rest comes with the next call). 0 reads whole lines.
    // Null at the end of the file.
    std::optional<QString> readLine(int bufferChars = 0);

    // Byte offset of the next character read or written (the mark counts).
    int64_t position() const { return m_position; }
    // Moves to a byte offset, as a character of a line read earlier is at
    // its line's position() plus two bytes for each character before it.
    bool seek(int64_t byteOffset);

private:
    bool fill();

    int m_fd = -1;
    Mode m_mode = Mode::Read;
    int64_t m_position = 0;   // file offset of the next unread or written byte
    bool m_needsMark = false; // the file was empty when opened for writing
    QByteArray m_buffer;      // bytes read ahead from m_position on
    std::optional<FileRefusal> m_refusal;
};

} // namespace platform
