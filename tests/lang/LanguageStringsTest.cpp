/*
 * Drives platform::LanguageStrings against library files that the fixture writes into a temporary
 * folder. loadLanguageLibrary serves 0404.Dll when it is there, otherwise 0804.Dll. text() gives
 * the library's text, else the built-in one, else an empty string, and it can cut the text to a
 * buffer size. A load also sets the process's 8-bit code page from the library in use, so TearDown
 * sets it back to WINDOWS-1252 for the tests that follow.
 */
#include "platform/lang/LanguageStrings.h"

#include "platform/core/AnsiCodePage.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using platform::LanguageStrings;

namespace {

struct LanguageStringsTest : testing::Test
{
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    void TearDown() override { platform::setAnsiCodePage("WINDOWS-1252"); }

    // The QFile closes when it goes out of scope, so the bytes are on disk before the next load
    // reads them.
    void library(const char *name, const QByteArray &content)
    {
        QFile file(folder + QLatin1String(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    QTemporaryDir dir;
    // dir is declared first, so its path exists when folder is built from it.
    QString folder = dir.path() + u'/';
    LanguageStrings strings{QStringLiteral("pelwick")};
};

} // namespace

TEST_F(LanguageStringsTest, WithoutALibraryTheBuiltInTextsServe)
{
    // An empty folder holds no library, and the load says so.
    EXPECT_FALSE(strings.loadLanguageLibrary(folder));
    EXPECT_EQ(strings.text(60580), QStringLiteral("Close Velmora"));
    EXPECT_EQ(strings.text(60561), QStringLiteral("Cannot get host name !"));
    // An id that no table holds gives an empty string.
    EXPECT_EQ(strings.text(1), QString());
}

TEST_F(LanguageStringsTest, TheFirstLibraryFoundIsUsed)
{
    library("0804.Dll", "60580\t关闭 Velmora\n60561\tsimplified\n");
    ASSERT_TRUE(strings.loadLanguageLibrary(folder));
    EXPECT_EQ(strings.text(60580), QStringLiteral("关闭 Velmora"));

    library("0404.Dll", "60580\t關閉 Velmora\n");
    // Each load looks again, and the new 0404.Dll now wins.
    ASSERT_TRUE(strings.loadLanguageLibrary(folder));
    EXPECT_EQ(strings.text(60580), QStringLiteral("關閉 Velmora")) << "0404 before 0804";
    // Libraries are not merged: an id that 0404.Dll lacks falls to the built-in text, not to
    // 0804.Dll.
    EXPECT_EQ(strings.text(60561), QStringLiteral("Cannot get host name !")) << "0804 is not read for what 0404 lacks";
}

// A library made for an older release lacks the newer ids: those must still
// say something, and the stop boxes above all.
TEST_F(LanguageStringsTest, AnIdTheLibraryLacksHasItsBuiltInText)
{
    library("0404.Dll", "60580\t關閉 Velmora\n");
    ASSERT_TRUE(strings.loadLanguageLibrary(folder));
    EXPECT_EQ(strings.text(60580), QStringLiteral("關閉 Velmora"));
    EXPECT_TRUE(strings.text(61400).startsWith(QStringLiteral("The runtime folder %1 is not used")));
    EXPECT_EQ(strings.text(62310), QStringLiteral("Quorlane cannot be started from %1: %2"));
    // A size of 12 keeps 11 characters, "The runtime", leaving room for the terminator as a C
    // buffer would.
    EXPECT_EQ(strings.text(61400, 12), QStringLiteral("The runtime"));
    EXPECT_EQ(strings.text(1), QString()) << "an id neither table holds";
}

TEST_F(LanguageStringsTest, AnUnreadableLibraryLeavesTheBuiltInTexts)
{
    // This file is not a table. The load fails, names the file on stderr, and does not fall on to
    // 0804.Dll.
    library("0404.Dll", "\x7F" "ELF binary code");
    library("0804.Dll", "60580\tsimplified\n");
    testing::internal::CaptureStderr();
    EXPECT_FALSE(strings.loadLanguageLibrary(folder));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("0404.Dll"), std::string::npos);
    EXPECT_EQ(strings.text(60580), QStringLiteral("Close Velmora"));
}

TEST_F(LanguageStringsTest, TextsComeWholeOrCutToABuffer)
{
    const QString longText = QString(120, u'a') + u'\n' + QString(137, u'b');
    // In a library, \n is the escape for a newline, so the text is 120 + 1 + 137 = 258 characters.
    library("0404.Dll", "60848\t" + QByteArray(120, 'a') + "\\n" + QByteArray(137, 'b') + "\n");
    ASSERT_TRUE(strings.loadLanguageLibrary(folder));
    EXPECT_EQ(strings.text(60848).size(), 258);
    EXPECT_EQ(strings.text(60848), longText);
    // A buffer of 100 holds 99 characters. A buffer of 1 holds only the terminator, so the text is
    // empty.
    EXPECT_EQ(strings.text(60848, 100), longText.left(99));
    EXPECT_EQ(strings.text(60848, 1), QString());
}

// Names and other 8-bit texts are kept in the code page of the language in
// use: the language's own characters must fit.
TEST_F(LanguageStringsTest, TheLibraryInUseChoosesTheCodePage)
{
    EXPECT_FALSE(strings.loadLanguageLibrary(folder));
    EXPECT_EQ(platform::ansiCodePage(), QByteArray("WINDOWS-1252"));
    library("0804.Dll", "60580\t关闭 Velmora\n");
    ASSERT_TRUE(strings.loadLanguageLibrary(folder));
    // 0804.Dll brings CP936, and 0404.Dll, when present, brings CP950.
    EXPECT_EQ(platform::ansiCodePage(), QByteArray("CP936"));
    library("0404.Dll", "60580\t關閉 Velmora\n");
    ASSERT_TRUE(strings.loadLanguageLibrary(folder));
    EXPECT_EQ(platform::ansiCodePage(), QByteArray("CP950"));
    // The built-in English texts serve, so the Western code page does.
    library("0404.Dll", "\x7F" "ELF binary code");
    testing::internal::CaptureStderr();
    EXPECT_FALSE(strings.loadLanguageLibrary(folder));
    // Ends the capture; the message itself is checked in the unreadable-library test.
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(platform::ansiCodePage(), QByteArray("WINDOWS-1252"));
}
