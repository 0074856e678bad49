#pragma once
// The archive encoding: values written one after another, little-endian,
// and texts as length-prefixed strings. Map files are exactly this encoding.
#include "platform/core/WinTypes.h"

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <exception>

class QIODevice;

namespace platform {

class CArchiveException : public std::exception
{
public:
    enum Cause { none = 0, genericException = 1, endOfFile = 3, badIndex = 5 };
    explicit CArchiveException(int cause) : m_cause(cause) {}
    const char *what() const noexcept override;
    int m_cause;
};

class CArchive
{
public:
    enum Mode { store = 0, load = 1 };

    // `device` (not owned) is open for reading or writing as `mode` says.
    CArchive(QIODevice *device, Mode mode);
    // Over bytes in memory (not owned), for files read and written whole:
    // storing appends to `*memory`, loading reads it from its start. Values
    // then cost no device call each.
    CArchive(QByteArray *memory, Mode mode);

    BOOL IsLoading() const { return m_mode == load; }
    BOOL IsStoring() const { return m_mode == store; }

    void Write(const void *data, size_t size);
    // Reads exactly `size` bytes; throws endOfFile when fewer are left.
    void Read(void *data, size_t size);
    void Flush();
    // Bytes left to load: what a count read from the input may be checked against.
    uint64_t BytesLeft() const { return bytesLeft(); }

    CArchive &operator<<(bool value);
    CArchive &operator<<(char value);
    CArchive &operator<<(int8_t value);
    CArchive &operator<<(uint8_t value);
    CArchive &operator<<(int16_t value);
    CArchive &operator<<(uint16_t value);
    CArchive &operator<<(int32_t value);
    CArchive &operator<<(uint32_t value);
    CArchive &operator<<(int64_t value);
    CArchive &operator<<(uint64_t value);
    CArchive &operator<<(float value);
    CArchive &operator<<(double value);
    // FF FE FF, the length in characters, then UTF-16LE.
    CArchive &operator<<(const QString &text);

    CArchive &operator>>(bool &value);
    CArchive &operator>>(char &value);
    CArchive &operator>>(int8_t &value);
    CArchive &operator>>(uint8_t &value);
    CArchive &operator>>(int16_t &value);
    CArchive &operator>>(uint16_t &value);
    CArchive &operator>>(int32_t &value);
    CArchive &operator>>(uint32_t &value);
    CArchive &operator>>(int64_t &value);
    CArchive &operator>>(uint64_t &value);
    CArchive &operator>>(float &value);
    CArchive &operator>>(double &value);
    // UTF-16 texts after the FF FE FF marker, else 8-bit texts of the ANSI
    // code page. A length longer than the rest of the input throws endOfFile.
    CArchive &operator>>(QString &text);

private:
    template<typename T>
    void writeLittleEndian(T value);
    template<typename T>
    T readLittleEndian();
    uint64_t readStringLength(bool &wide);
    uint64_t bytesLeft() const;
    // The next `size` bytes: in memory where they are, else read into `scratch`.
    const char *take(size_t size, QByteArray &scratch);

    QIODevice *m_device = nullptr;
    QByteArray *m_memory = nullptr;
    qsizetype m_readPos = 0; // of m_memory, when loading
    Mode m_mode;
};

} // namespace platform
