/*
 * Checks CArchive, which stores and loads little-endian integers and length-prefixed strings over
 * either a QIODevice or a QByteArray. The helpers run every case through both backends and require
 * the same bytes, texts and errors. Wide strings are stored with FF FE FF and then a length that
 * grows through 8, 16, 32 and 64-bit forms. Reading past the data raises CArchiveException with
 * cause endOfFile.
 */
#include "platform/core/Archive.h"

#include <QBuffer>
#include <gtest/gtest.h>

using platform::CArchive;
using platform::CArchiveException;

namespace {

QByteArray hex(const char *text)
{
    return QByteArray::fromHex(text);
}

// Every case runs through a device and through memory: both must give the
// same bytes, texts and errors.
template<typename Store>
QByteArray stored(Store store)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    CArchive ar(&buffer, CArchive::store);
    store(ar);
    QByteArray memory;
    CArchive inMemory(&memory, CArchive::store);
    store(inMemory);
    EXPECT_EQ(memory, buffer.data());
    return buffer.data();
}

QString loadString(const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    CArchive ar(&buffer, CArchive::load);
    QString text;
    ar >> text;
    // Both end checks make sure the string consumed exactly its own bytes and nothing after them.
    EXPECT_TRUE(buffer.atEnd());
    QByteArray memory = bytes;
    CArchive inMemory(&memory, CArchive::load);
    QString fromMemory;
    inMemory >> fromMemory;
    EXPECT_EQ(fromMemory, text);
    EXPECT_EQ(inMemory.BytesLeft(), 0u);
    return text;
}

template<typename Archive>
int errorOf(Archive &ar)
{
    try {
        QString text;
        ar >> text;
    } catch (const CArchiveException &e) {
        return e.m_cause;
    }
    return CArchiveException::none;
}

int loadError(const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    CArchive ar(&buffer, CArchive::load);
    const int cause = errorOf(ar);
    QByteArray memory = bytes;
    CArchive inMemory(&memory, CArchive::load);
    // Both backends must fail with the same cause.
    EXPECT_EQ(errorOf(inMemory), cause);
    return cause;
}

} // namespace

TEST(Archive, IntegersAreLittleEndianOfTheirWidth)
{
    const QByteArray bytes = stored([](CArchive &ar) {
        ar << uint8_t(0x01) << uint16_t(0x0203) << uint32_t(0x12345695) << int32_t(-2)
           << uint64_t(0x0102030405060708ull) << int16_t(-1) << true;
    });
    // Each value takes exactly its width, low byte first: 0x0203 becomes 03 02, -2 as int32
    // becomes fe ff ff ff, and true becomes the single byte 01.
    EXPECT_EQ(bytes.toHex(), QByteArray("01" "0302" "95563412" "feffffff" "0807060504030201" "ffff" "01"));

    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    CArchive ar(&buffer, CArchive::load);
    uint8_t b; uint16_t w; uint32_t d; int32_t i; uint64_t q; int16_t s; bool f;
    ar >> b >> w >> d >> i >> q >> s >> f;
    EXPECT_EQ(b, 1); EXPECT_EQ(w, 0x0203); EXPECT_EQ(d, 0x12345695u); EXPECT_EQ(i, -2);
    EXPECT_EQ(q, 0x0102030405060708ull); EXPECT_EQ(s, -1); EXPECT_TRUE(f);
    // Every byte has been read, so one more read must throw.
    EXPECT_THROW(ar >> b, CArchiveException);
}

TEST(Archive, StringGoldenBytesForEachLengthForm)
{
    EXPECT_EQ(stored([](CArchive &ar) { ar << QString(); }), hex("fffeff00"));
    // Characters are stored as UTF-16 little-endian, two bytes each: 'A' is 41 00 after the length
    // byte 02.
    EXPECT_EQ(stored([](CArchive &ar) { ar << QStringLiteral("Ab"); }), hex("fffeff02" "41006200"));

    // 254 characters still fit one byte; 255 take 0xFF and 16 bits.
    EXPECT_EQ(stored([](CArchive &ar) { ar << QString(254, 'x'); }).left(4), hex("fffefffe"));
    // 255 is written as the FF escape followed by ff00, which is 255 as a 16-bit value.
    EXPECT_EQ(stored([](CArchive &ar) { ar << QString(255, 'x'); }).left(6), hex("fffeffffff00"));
    // 0xFFFD is the largest 16-bit length; 0xFFFE needs 0xFF 0xFFFF and 32 bits.
    EXPECT_EQ(stored([](CArchive &ar) { ar << QString(0xFFFD, 'x'); }).left(6), hex("fffefffffdff"));
    const QByteArray long32 = stored([](CArchive &ar) { ar << QString(0xFFFE, 'x'); });
    // 0xFFFE is past the 16-bit form, so FF and FFFF escape to the 32-bit length fe ff 00 00.
    EXPECT_EQ(long32.left(10), hex("fffeffffffff" "feff0000"));
    // 10 header bytes plus 2 bytes for each of the 0xFFFE characters.
    EXPECT_EQ(long32.size(), 10 + 2 * 0xFFFE);
}

TEST(Archive, StringsRoundTrip)
{
    // 300 characters exercise the 16-bit length form, and 0x10000 characters the 32-bit one.
    const QList<QString> texts{QString(), QStringLiteral("Velmora"), QStringLiteral("fe80::1 \u00e9\u4e2d"),
                               QString(300, QChar(0x263A)), QString(0x10000, 'a')};
    for (const QString &text : texts)
        EXPECT_EQ(loadString(stored([&](CArchive &ar) { ar << text; })), text) << text.size();
}

TEST(Archive, ReadsEightBitAndLongLengthForms)
{
    // 8-bit text of the ANSI code page: e-acute and the euro sign.
    EXPECT_EQ(loadString(hex("03" "63e980")), QStringLiteral("c\u00e9\u20ac"));
    // 8-bit text with a 16-bit length.
    EXPECT_EQ(loadString(hex("ff0001") + QByteArray(256, 'z')), QString(256, 'z'));
    // Wide text with the 7-byte and 15-byte length forms of small lengths.
    EXPECT_EQ(loadString(hex("fffeff" "ffffff" "02000000" "4f004b00")), QStringLiteral("OK"));
    // An all-FF 32-bit length escapes to an 8-byte length, here 1, for the single 'Z'.
    EXPECT_EQ(loadString(hex("fffeff" "ffffff" "ffffffff" "0100000000000000" "5a00")), QStringLiteral("Z"));
}

TEST(Archive, LengthPastTheEndIsAnError)
{
    struct Case { const char *name; QByteArray bytes; };
    // In each case the length promises more than follows. For example, "fffeff ff ff00" declares
    // 0x00FF = 255 wide characters, which is 510 bytes, but only 100 bytes are present.
    const Case cases[] = {
        {"8-bit, one byte short", hex("05" "41424344")},
        {"wide, odd byte left", hex("fffeff02" "410062")},
        {"16-bit length", hex("fffeffffff00") + QByteArray(100, 'a')},
        {"32-bit length of 2^31", hex("fffeffffffff" "ffffff7f" "4100")},
        {"64-bit length of 2^63", hex("fffeffffffffffffffff" "0000000000000080" "4100")},
        {"length cut off", hex("fffeffff")},
        {"nothing at all", QByteArray()},
    };
    for (const Case &c : cases)
        EXPECT_EQ(loadError(c.bytes), CArchiveException::endOfFile) << c.name;
}
