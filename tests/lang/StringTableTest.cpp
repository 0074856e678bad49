/*
 * Checks StringTable::parse on its format: per line, an id, a tab and a text. Comments, blank
 * lines and CR LF are allowed, as are the escapes \t, \n and \\, ids from 0 to 65535, and UTF-8
 * texts. A bad source is refused with a problem that names its line or the encoding. The last test
 * loads every table built into the resources.
 */
#include "platform/lang/StringTable.h"

#include "resources/Resources.h"

#include <QDir>
#include <gtest/gtest.h>

using platform::StringTable;

TEST(StringTable, ReadsIdsTextsAndEscapes)
{
    const QByteArray source = "# comment\n"
                              "60580\tClose Velmora\n"
                              "\n"
                              "0\tzero id\r\n"
                              "65535\ttab\\there\\nnext line \\\\ back\\\\n\n"
                              "60001\t\n"
                              "60002\tcaf\xC3\xA9 \xE4\xB8\xAD\ttab kept raw\n";
    QString problem;
    const std::optional<StringTable> table = StringTable::parse(source, &problem);
    ASSERT_TRUE(table) << qPrintable(problem);
    // Five id lines; comment and blank lines are not entries.
    EXPECT_EQ(table->size(), 5);
    EXPECT_EQ(table->text(60580), QStringLiteral("Close Velmora"));
    EXPECT_EQ(table->text(0), QStringLiteral("zero id")) << "a CR LF file reads as LF";
    // \\n in the source is an escaped backslash followed by n, not a newline.
    EXPECT_EQ(table->text(65535), QStringLiteral("tab\there\nnext line \\ back\\n"));
    EXPECT_TRUE(table->contains(60001));
    // An id with an empty text is present. text() gives an empty string both for it and for an
    // absent id, so only contains() tells them apart.
    EXPECT_EQ(table->text(60001), QString());
    EXPECT_EQ(table->text(60002), QStringLiteral("café 中\ttab kept raw"));
    EXPECT_FALSE(table->contains(60003));
    EXPECT_EQ(table->text(60003), QString());
}

TEST(StringTable, RefusesMalformedSourcesNamingTheLine)
{
    const struct
    {
        QByteArray source;
        const char *problem;
    } cases[] = {
        {"1\tok\nno tab here\n", "line 2"},
        {"\ttext\n", "line 1"},
        {"65536\ttoo big\n", "line 1"},
        {"+5\tsigned\n", "line 1"},
        {" 5\tspaced\n", "line 1"},
        {"5 \tspaced\n", "line 1"},
        {"5\tbad \\r escape\n", "line 1"},
        {"5\tends in \\\n", "line 1"},
        {"5\tone\n5\ttwo\n", "line 2: id 5 is there twice"},
        {"5\t\xC3(\n", "not UTF-8"},
    };
    for (const auto &c : cases) {
        QString problem;
        EXPECT_FALSE(StringTable::parse(c.source, &problem)) << c.source.constData();
        // Each problem names the bad line, or for the last case, the encoding.
        EXPECT_TRUE(problem.contains(QLatin1String(c.problem))) << qPrintable(problem);
    }
}

TEST(StringTable, EveryBuiltInTableIsWellFormed)
{
    // Called before the :/strings folder is listed.
    resources::initialize();
    const QDir strings(QStringLiteral(":/strings"));
    const QStringList names = strings.entryList({QStringLiteral("*.txt")});
    ASSERT_TRUE(names.contains(QStringLiteral("pelwick.txt")));
    for (const QString &name : names) {
        QString problem;
        const std::optional<StringTable> table = StringTable::load(strings.filePath(name), &problem);
        // Each table must parse and must hold at least one text.
        EXPECT_TRUE(table && table->size() > 0) << qPrintable(problem);
    }
}
