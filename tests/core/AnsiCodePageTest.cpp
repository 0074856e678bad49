/*
 * Converts between QString and 8-bit text in one process-wide code page chosen by setAnsiCodePage,
 * with Windows-1252 as the default. writeAnsiField and readAnsiField move text in and out of
 * fixed-size NUL-padded char fields without splitting a multi-byte character. unheldCharacters
 * reports what the current page would lose. Because the page is shared state, the fixture switches
 * it back after every test.
 */
#include "platform/core/AnsiCodePage.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

// Restores Windows-1252 whatever a test switched to.
struct AnsiCodePageTest : testing::Test
{
    // Later tests expect Windows-1252 as the starting page, so a failed restore must fail the test
    // that changed it.
    void TearDown() override { ASSERT_TRUE(setAnsiCodePage("WINDOWS-1252")); }
};

} // namespace

TEST_F(AnsiCodePageTest, Windows1252IsTheDefaultBothWays)
{
    EXPECT_EQ(ansiCodePage(), QByteArray("WINDOWS-1252"));
    const struct
    {
        QString text;
        QByteArray bytes;
    } cases[] = {
        {QStringLiteral("Velmora 10.0.0.1"), "Velmora 10.0.0.1"},
        {QStringLiteral("Temperature (°C) café €5"), "Temperature (\xB0" "C) caf\xE9 \x80" "5"},
        {QString(), QByteArray()},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(toAnsi(c.text), c.bytes) << qPrintable(c.text);
        EXPECT_EQ(fromAnsi(c.bytes), c.text) << qPrintable(c.text);
    }
}

TEST_F(AnsiCodePageTest, WhatTheCodePageCannotHoldIsReplaced)
{
    // Each character the page lacks becomes one '?'. This holds even for the emoji, which is a
    // surrogate pair of two UTF-16 units.
    EXPECT_EQ(toAnsi(QStringLiteral("a中b\U0001F600c")), QByteArray("a?b?c"));
    EXPECT_EQ(toAnsi(QString(QChar(0xD800)) + u'x'), QByteArray("?x")) << "a lone surrogate";
    // A byte that has no character in the page decodes to U+FFFD rather than being dropped.
    EXPECT_EQ(fromAnsi(QByteArray("a\x81z")), QStringLiteral("a\uFFFDz")) << "0x81 is undefined in 1252";
}

TEST_F(AnsiCodePageTest, FieldIsCutToSizeLessOneAndNulPadded)
{
    const struct
    {
        QString text;
        QByteArray field; // all 8 bytes
    } cases[] = {
        {QStringLiteral("abc"), QByteArray("abc\0\0\0\0\0", 8)},
        {QStringLiteral("abcdefg"), QByteArray("abcdefg\0", 8)},
        {QStringLiteral("abcdefghij"), QByteArray("abcdefg\0", 8)},
        {QStringLiteral("é€"), QByteArray("\xE9\x80\0\0\0\0\0\0", 8)},
        {QString(), QByteArray(8, '\0')},
    };
    for (const auto &c : cases) {
        char field[8];
        // Filling with 'X' first proves the write sets every byte of the field, padding included.
        std::memset(field, 'X', sizeof field);
        writeAnsiField(field, sizeof field, c.text);
        EXPECT_EQ(QByteArray(field, 8), c.field) << qPrintable(c.text);
        // At most 7 of the 8 bytes hold text, so reading back yields the first 7 characters.
        EXPECT_EQ(readAnsiField(field, sizeof field), c.text.left(7));
    }
    const char full[4] = {'a', 'b', 'c', 'd'};
    EXPECT_EQ(readAnsiField(full, 4), QStringLiteral("abcd")) << "a field without NUL ends at its size";
}

TEST_F(AnsiCodePageTest, ADoubleByteCodePageIsNeverCutInsideACharacter)
{
    ASSERT_TRUE(setAnsiCodePage("GBK"));
    EXPECT_EQ(toAnsi(QStringLiteral("中文")), QByteArray("\xD6\xD0\xCE\xC4"));
    char field[5];
    // The 5-byte field has room for 4 text bytes. "a" takes 1 and 中 takes 2, making 3. 文 would
    // bring it to 5, so it is left out whole and 3 is returned.
    EXPECT_EQ(writeAnsiField(field, sizeof field, QStringLiteral("a中文b")), 3u) << "room for 4 bytes, 文 needs 2 more";
    EXPECT_EQ(QByteArray(field, 5), QByteArray("a\xD6\xD0\0\0", 5));
    EXPECT_EQ(readAnsiField(field, sizeof field), QStringLiteral("a中"));
}

TEST_F(AnsiCodePageTest, AnUnknownCodePageChangesNothing)
{
    // A rejected name leaves the earlier page in place.
    EXPECT_FALSE(setAnsiCodePage("NO-SUCH-CODEPAGE"));
    EXPECT_EQ(ansiCodePage(), QByteArray("WINDOWS-1252"));
}

// What a name would lose on its way through 8 bits: each lost character
// once, in order, for the code pages of the three languages.
TEST_F(AnsiCodePageTest, UnheldCharactersAreTheOnesTheCodePageWouldAlter)
{
    // CP936 holds both 们 and 們 as well as €, while CP950 holds 們 but neither 们 nor ü, so the same
    // text loses different characters per page.
    const struct
    {
        const char *codePage;
        QString text;
        QStringList unheld;
    } cases[] = {
        {"WINDOWS-1252", QStringLiteral("Küche-泵10"), {QStringLiteral("泵")}},
        {"WINDOWS-1252", QStringLiteral("泵★泵 Café? €"), {QStringLiteral("泵"), QStringLiteral("★")}},
        {"WINDOWS-1252", QStringLiteral("a\U0001F600b"), {QStringLiteral("\U0001F600")}},
        {"WINDOWS-1252", QString(QChar(0xD800)) + u'x', {QString(QChar(0xD800))}},
        {"CP936", QStringLiteral("Küche-泵10 们們€"), {}},
        {"CP936", QStringLiteral("泵站-한국"), {QStringLiteral("한"), QStringLiteral("국")}},
        {"CP950", QStringLiteral("泵站們 ★"), {}},
        {"CP950", QStringLiteral("Küche-泵10 们"), {QStringLiteral("ü"), QStringLiteral("们")}},
        {"CP950", QString(), {}},
    };
    for (const auto &c : cases) {
        // Each case sets its own page, since cases switch pages mid-loop.
        ASSERT_TRUE(setAnsiCodePage(c.codePage));
        EXPECT_EQ(unheldCharacters(c.text), c.unheld) << c.codePage << ' ' << qPrintable(c.text);
    }
}
