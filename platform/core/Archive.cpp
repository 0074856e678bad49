/*
 * Implements CArchive, a little-endian binary reader and writer. It works on either a QIODevice or
 * a QByteArray in memory. Every method tests m_memory first; a memory archive reads from m_readPos
 * and appends when writing. Every failure throws CArchiveException. Strings are always written
 * with a 16-bit-character prefix. Reading also accepts the older form, whose length is followed by
 * code-page bytes, and decodes it with fromAnsi.
 */
#include "platform/core/Archive.h"

#include "platform/core/AnsiCodePage.h"

#include <QFileDevice>
#include <QVarLengthArray>
#include <QtEndian>
#include <algorithm>
#include <cstring>
#include <type_traits>

namespace platform {

namespace {

// The length prefix of an archive string: one byte below 0xFF, else 0xFF
// and 16 bits below 0xFFFE, else 0xFF, 0xFFFF and 32 bits.
constexpr uint8_t kLength16 = 0xFF;
// The escape value that moves the length on to 32 bits.
constexpr uint16_t kLength32 = 0xFFFF;
// The escape value that moves the length on to 64 bits.
constexpr uint32_t kLength64 = 0xFFFFFFFF;
// After the first 0xFF, this 16-bit value marks UTF-16 characters.
constexpr uint16_t kWideMarker = 0xFFFE;

} // namespace

const char *CArchiveException::what() const noexcept
{
    switch (m_cause) {
    case endOfFile:
        return "archive ends too early";
    case badIndex:
        return "archive seek failed";
    default:
        return "archive error";
    }
}

// Only m_device is set, so every call goes to the device.
CArchive::CArchive(QIODevice *device, Mode mode) : m_device(device), m_mode(mode) {}

// Only m_memory is set, and it takes priority in every method.
CArchive::CArchive(QByteArray *memory, Mode mode) : m_memory(memory), m_mode(mode) {}

void CArchive::Write(const void *data, size_t size)
{
    if (size == 0)
        return;
    if (m_memory) {
        // Grown by doubling, then filled in place: append's general path
        // costs more than the few bytes most values have.
        const qsizetype at = m_memory->size();
        const auto length = static_cast<qsizetype>(size);
        // Reserving at least double the capacity keeps a long run of small writes from
        // reallocating on each one.
        if (m_memory->capacity() - at < length)
            m_memory->reserve(std::max(2 * m_memory->capacity(), at + length));
        m_memory->resize(at + length);
        std::memcpy(m_memory->data() + at, data, size);
        return;
    }
    // A short write is reported as a generic error, not as end of file.
    if (m_device->write(static_cast<const char *>(data), static_cast<qint64>(size)) != static_cast<qint64>(size))
        throw CArchiveException(CArchiveException::genericException);
}

void CArchive::Read(void *data, size_t size)
{
    if (size == 0)
        return;
    if (m_memory) {
        // The size is checked before copying, so a failed read leaves m_readPos unchanged.
        if (bytesLeft() < size)
            throw CArchiveException(CArchiveException::endOfFile);
        std::memcpy(data, m_memory->constData() + m_readPos, size);
        m_readPos += static_cast<qsizetype>(size);
        return;
    }
    // On a sequential device, bytesLeft counts only the buffered bytes, so a read larger than that
    // throws even if more data could still arrive.
    if (bytesLeft() < size || m_device->read(static_cast<char *>(data), static_cast<qint64>(size)) != static_cast<qint64>(size))
        throw CArchiveException(CArchiveException::endOfFile);
}

// A memory archive returns a pointer straight into its array, with no copy; the pointer is valid
// until the array changes. A device archive copies into `scratch`.
const char *CArchive::take(size_t size, QByteArray &scratch)
{
    if (m_memory) {
        if (bytesLeft() < size)
            throw CArchiveException(CArchiveException::endOfFile);
        const char *bytes = m_memory->constData() + m_readPos;
        m_readPos += static_cast<qsizetype>(size);
        return bytes;
    }
    scratch.resize(static_cast<qsizetype>(size));
    Read(scratch.data(), size);
    return scratch.constData();
}

void CArchive::Flush()
{
    if (m_memory)
        return;
    // Only file devices are flushed; other devices and memory archives do nothing here.
    if (auto *file = qobject_cast<QFileDevice *>(m_device); file && !file->flush())
        throw CArchiveException(CArchiveException::genericException);
}

uint64_t CArchive::bytesLeft() const
{
    if (m_memory)
        return static_cast<uint64_t>(m_memory->size() - m_readPos);
    if (m_device->isSequential())
        return static_cast<uint64_t>(qMax<qint64>(0, m_device->bytesAvailable()));
    return static_cast<uint64_t>(qMax<qint64>(0, m_device->size() - m_device->pos()));
}

template<typename T>
void CArchive::writeLittleEndian(T value)
{
    // The order is fixed whatever the host's byte order; float and double are written by their bit
    // pattern.
    unsigned char bytes[sizeof(T)];
    qToLittleEndian(value, bytes);
    Write(bytes, sizeof bytes);
}

template<typename T>
T CArchive::readLittleEndian()
{
    unsigned char bytes[sizeof(T)];
    Read(bytes, sizeof bytes);
    return qFromLittleEndian<T>(bytes);
}

// Written as one byte, 1 or 0; reading treats any non-zero byte as true.
CArchive &CArchive::operator<<(bool value) { return *this << static_cast<uint8_t>(value ? 1 : 0); }
CArchive &CArchive::operator<<(char value) { return *this << static_cast<uint8_t>(value); }
CArchive &CArchive::operator<<(int8_t value) { return *this << static_cast<uint8_t>(value); }
CArchive &CArchive::operator<<(uint8_t value) { Write(&value, 1); return *this; }
CArchive &CArchive::operator<<(int16_t value) { writeLittleEndian(value); return *this; }
CArchive &CArchive::operator<<(uint16_t value) { writeLittleEndian(value); return *this; }
CArchive &CArchive::operator<<(int32_t value) { writeLittleEndian(value); return *this; }
CArchive &CArchive::operator<<(uint32_t value) { writeLittleEndian(value); return *this; }
CArchive &CArchive::operator<<(int64_t value) { writeLittleEndian(value); return *this; }
CArchive &CArchive::operator<<(uint64_t value) { writeLittleEndian(value); return *this; }
CArchive &CArchive::operator<<(float value) { writeLittleEndian(value); return *this; }
CArchive &CArchive::operator<<(double value) { writeLittleEndian(value); return *this; }

CArchive &CArchive::operator>>(bool &value) { value = readLittleEndian<uint8_t>() != 0; return *this; }
CArchive &CArchive::operator>>(char &value) { value = static_cast<char>(readLittleEndian<uint8_t>()); return *this; }
CArchive &CArchive::operator>>(int8_t &value) { value = static_cast<int8_t>(readLittleEndian<uint8_t>()); return *this; }
CArchive &CArchive::operator>>(uint8_t &value) { value = readLittleEndian<uint8_t>(); return *this; }
CArchive &CArchive::operator>>(int16_t &value) { value = readLittleEndian<int16_t>(); return *this; }
CArchive &CArchive::operator>>(uint16_t &value) { value = readLittleEndian<uint16_t>(); return *this; }
CArchive &CArchive::operator>>(int32_t &value) { value = readLittleEndian<int32_t>(); return *this; }
CArchive &CArchive::operator>>(uint32_t &value) { value = readLittleEndian<uint32_t>(); return *this; }
CArchive &CArchive::operator>>(int64_t &value) { value = readLittleEndian<int64_t>(); return *this; }
CArchive &CArchive::operator>>(uint64_t &value) { value = readLittleEndian<uint64_t>(); return *this; }
CArchive &CArchive::operator>>(float &value) { value = readLittleEndian<float>(); return *this; }
CArchive &CArchive::operator>>(double &value) { value = readLittleEndian<double>(); return *this; }

CArchive &CArchive::operator<<(const QString &text)
{
    // The prefix always begins FF FE FF to mark wide characters. "ab" is written as FF FE FF 02 61
    // 00 62 00.
    const auto length = static_cast<uint64_t>(text.size());
    *this << kLength16 << kWideMarker;
    // Lengths up to 254 take one byte. From 255 the prefix is FF plus 16 bits. From 0xFFFE it is
    // FF FF FF plus 32 bits, because a 16-bit 0xFFFE would read as the wide marker and 0xFFFF as
    // the 32-bit escape. A length of 300 gives FF 2C 01.
    if (length < kLength16) {
        *this << static_cast<uint8_t>(length);
    } else if (length < kWideMarker) {
        *this << kLength16 << static_cast<uint16_t>(length);
    } else {
        *this << kLength16 << kLength32 << static_cast<uint32_t>(length);
    }
    // The characters in one write: a map holds tens of thousands of texts.
    QVarLengthArray<char, 512> bytes(text.size() * 2);
    // Converts the whole text to little-endian units in one buffer, so there is a single Write
    // call.
    qToLittleEndian<uint16_t>(text.utf16(), text.size(), bytes.data());
    Write(bytes.data(), static_cast<size_t>(bytes.size()));
    return *this;
}

// A narrow prefix starts with the length itself, so the single byte 05 means five code-page bytes.
// The same escape chain follows the wide marker.
uint64_t CArchive::readStringLength(bool &wide)
{
    wide = false;
    uint8_t length8 = readLittleEndian<uint8_t>();
    if (length8 < kLength16)
        return length8;
    uint16_t length16 = readLittleEndian<uint16_t>();
    // After the marker, the length starts over with a byte of its own.
    if (length16 == kWideMarker) {
        wide = true;
        length8 = readLittleEndian<uint8_t>();
        if (length8 < kLength16)
            return length8;
        length16 = readLittleEndian<uint16_t>();
    }
    if (length16 < kLength32)
        return length16;
    const auto length32 = readLittleEndian<uint32_t>();
    if (length32 < kLength64)
        return length32;
    // The 64-bit form is read only after every shorter escape has been seen.
    return readLittleEndian<uint64_t>();
}

CArchive &CArchive::operator>>(QString &text)
{
    bool wide = false;
    const uint64_t length = readStringLength(wide);
    const uint64_t charSize = wide ? 2 : 1;
    // Checked before any allocation: a damaged length must not ask for gigabytes.
    if (length > bytesLeft() / charSize)
        throw CArchiveException(CArchiveException::endOfFile);
    QByteArray scratch;
    const char *bytes = take(static_cast<size_t>(length * charSize), scratch);
    if (!wide) {
        // Narrow strings are decoded with the current code page, with U+FFFD for bytes it does not
        // define.
        text = platform::fromAnsi(QByteArray(bytes, static_cast<qsizetype>(length)));
        return *this;
    }
    text = QString(static_cast<qsizetype>(length), Qt::Uninitialized);
    // Wide units are copied in from little-endian order straight into the new string's storage.
    qFromLittleEndian<uint16_t>(bytes, static_cast<qsizetype>(length), text.data());
    return *this;
}

} // namespace platform
