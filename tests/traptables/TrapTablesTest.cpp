// Every family and every trap number classified as the published tables say.
#include "engine/TrapClassifier.h"
#include "engine/TrapTables.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QStringList>

#include <map>

namespace {

// The family trap tables in their published notation: "n F|R pair/severity".
struct PublishedTrapTable {
    // The family number ClassifyTrapText must return for an OID holding this table's fragment.
    int nSource;
    const char *fragment;
    // Entries must be numbered 1, 2, 3 and so on without gaps; expandTable checks this.
    const char *entries;
};

// Each row pairs a family with the OID fragment after "1.3.6.1.4.1." and its published table.
const PublishedTrapTable kPublishedTrapTables[] = {
    {3, "37662.1.2.1.2",
     "1 R0/3, 2 F0/4, 3 R1/3, 4 F1/5, 5 R2/3, 6 F2/5, 7 R3/3, 8 F3/4, 9 R4/3, 10 F4/3, 11 R5/3, "
     "12 F5/3, 13 F6/5, 14 R6/3, 15 F7/4, 16 R7/3, 17 F8/3, 18 R8/3, 19 R9/3, 20 F9/3, "
     "21 R10/3, 22 F10/5, 23 R11/3, 24 F11/5, 25 R12/4, 26 F12/4, 27 R13/3, 28 F13/4, 29 R14/3, "
     "30 F14/4, 31 R15/3, 32 F15/4, 33 R16/3, 34 F16/4, 35 R17/3, 36 F17/4, 37 R18/3, 38 F19/4, "
     "39 F20/4, 40 R20/3, 41 F21/4, 42 R21/3, 43 F22/4, 44 R22/3, 45 F23/4, 46 R23/3, 47 F24/4, "
     "48 R24/3, 49 F25/4, 50 R25/3, 51 F26/4, 52 R26/3, 53 F27/4, 54 R27/3, 55 F28/4, 56 R28/3, "
     "57 F29/4, 58 R29/3, 59 F30/4, 60 R30/3, 61 F31/4, 62 R31/3, 63 F32/4, 64 R32/3, 65 F33/4, "
     "66 R33/3, 67 F34/4, 68 R34/3, 69 F35/4, 70 R35/3, 71 F36/4, 72 R36/3, 73 F37/4, 74 R37/3, "
     "75 F38/4, 76 R38/3, 77 F39/4, 78 R39/3, 79 F40/4, 80 R40/3, 81 F41/4, 82 R41/3, 83 F42/4, "
     "84 R42/3, 85 F43/4, 86 R43/3, 87 F44/4, 88 R44/3, 89 F45/4, 90 R45/3, 91 F46/4, 92 R46/3, "
     "93 F47/4, 94 R47/3, 95 F48/4, 96 R48/3"},
    {4, "2468.1.3.1.2",
     "1 F0/3, 2 R0/4, 3 R1/3, 4 F1/5, 5 R2/3, 6 F2/5, 7 R3/3, 8 F3/4, 9 R4/3, 10 F4/4, 11 R5/3, "
     "12 F5/5, 13 R6/3, 14 F6/5, 15 R7/3, 16 F7/4, 17 R8/3, 18 F8/4, 19 R9/3, 20 F9/5, "
     "21 R10/3, 22 F10/5"},
    {7, "2468.1.3.4.2",
     "1 F0/5, 2 R0/3, 3 F1/5, 4 R1/3, 5 F2/5, 6 R2/3, 7 F3/5, 8 R3/3, 9 F4/5, 10 R4/3, 11 F5/5, "
     "12 R5/3, 13 F6/5, 14 R6/3, 15 F7/5, 16 R7/3, 17 F8/5, 18 R8/3, 19 F9/5, 20 R9/3, "
     "21 F10/5, 22 R10/3, 23 F11/5, 24 R11/3, 25 F12/5, 26 R12/3, 27 F13/5, 28 R13/3, 29 F14/5, "
     "30 R14/3, 31 F15/5, 32 R15/3"},
    {8, "2468.1.3.2.2",
     "1 R0/3, 2 F0/4, 3 R1/3, 4 F1/4, 5 R2/3, 6 F2/4, 7 R3/3, 8 F3/4, 9 R4/3, 10 F4/5, 11 R5/3, "
     "12 F5/5, 13 R6/3, 14 F6/4, 15 R7/3, 16 F7/4, 17 R8/3, 18 F8/5, 19 R9/3, 20 F9/5, "
     "21 F10/3"},
    {10, "2468.1.4.1.2",
     "1 F0/5, 2 R0/4, 3 F1/5, 4 R1/4, 5 F2/5, 6 R2/4, 7 F3/5, 8 R3/4, 9 F4/5, 10 R4/4, 11 F5/5, "
     "12 R5/4, 13 F6/3, 14 R7/3, 15 F7/4, 16 R8/3, 17 F8/4, 18 R9/3, 19 F9/4, 20 R10/3, "
     "21 F10/4, 22 R11/3, 23 F11/4, 24 R12/3, 25 F12/4"},
    {11, "2468.1.4.2.2",
     "1 F0/5, 2 R0/4, 3 F1/5, 4 R1/4, 5 F2/5, 6 R2/4, 7 F3/5, 8 R3/4, 9 F4/5, 10 R4/4, 11 F5/5, "
     "12 R5/4, 13 F6/5, 14 R6/4, 15 F7/5, 16 R7/4, 17 F8/5, 18 R8/4, 19 F9/5, 20 R9/4, "
     "21 F10/5, 22 R10/4, 23 F11/3, 24 R12/3, 25 F12/4, 26 R13/3, 27 F13/4, 28 R14/3, 29 F14/4, "
     "30 R15/3, 31 F15/4, 32 R16/3, 33 F16/4, 34 R17/3, 35 F17/4, 36 F18/5, 37 R18/5, 38 F19/5, "
     "39 R19/5, 40 F20/5, 41 R20/5, 42 F21/5, 43 R21/5, 44 F22/5, 45 R22/5, 46 F23/5, 47 R23/5, "
     "48 R24/3, 49 F24/4, 50 R25/3, 51 F25/4, 52 R26/3, 53 F26/4, 54 R27/3, 55 F27/4, 56 R28/3, "
     "57 F28/4, 58 R29/3, 59 F29/4, 60 F30/4, 61 F31/4, 62 R31/5, 63 F32/5, 64 R32/5, 65 F33/5, "
     "66 R33/5, 67 F34/5, 68 R34/5, 69 F35/5, 70 R35/5, 71 F36/5, 72 R36/5, 73 R37/5, 74 F37/5, "
     "75 R38/3, 76 F38/4, 77 R39/3, 78 F39/4, 79 R40/3, 80 F40/4, 81 R41/3, 82 F41/4, 83 R42/3, "
     "84 F42/4, 85 F43/3, 86 F44/4, 87 R44/4, 88 F45/5, 89 R45/5, 90 F46/5, 91 R46/5, 92 F47/5, "
     "93 R47/5, 94 F48/5, 95 R48/5, 96 F49/5, 97 R49/5, 98 R50/5, 99 F50/5, 100 R51/3, "
     "101 F51/4, 102 R52/3, 103 F52/4, 104 R53/3, 105 F53/4, 106 R54/3, 107 F54/4, 108 R55/3, "
     "109 F55/4, 110 F56/3, 111 F57/4, 112 R57/4, 113 F58/5, 114 R58/5, 115 F59/5, 116 R59/5, "
     "117 F60/5, 118 R60/5, 119 F61/5, 120 R61/5, 121 F62/5, 122 R62/5, 123 R63/5, 124 F63/5, "
     "125 R64/3, 126 F64/4, 127 R65/3, 128 F65/4, 129 R66/3, 130 F66/4, 131 R67/3, 132 F67/4, "
     "133 R68/3, 134 F68/4, 135 F69/3, 136 F70/4, 137 R70/4, 138 F71/5, 139 R71/5, 140 F72/5, "
     "141 R72/5, 142 F73/5, 143 R73/5, 144 F74/5, 145 R74/5, 146 F75/5, 147 R75/5, 148 R76/5, "
     "149 F76/5, 150 R77/3, 151 F77/4, 152 R78/3, 153 F78/4, 154 R79/3, 155 F79/4, 156 R80/3, "
     "157 F80/4, 158 R81/3, 159 F81/4, 160 F82/3, 161 R0/4, 162 R0/4"},
    {12, "2468.1.3.5.2",
     "1 R0/3, 2 F0/4, 3 R1/3, 4 F1/4, 5 R2/3, 6 F2/4, 7 R3/3, 8 F3/4, 9 R4/3, 10 F4/4, 11 R5/3, "
     "12 F5/5, 13 R6/3, 14 F6/5, 15 R7/3, 16 F7/4, 17 R8/3, 18 F8/4, 19 R9/3, 20 F9/5, "
     "21 R10/3, 22 F10/5, 23 R11/3, 24 F11/4, 25 R12/3, 26 F12/4, 27 R13/3, 28 F13/4, 29 R14/3, "
     "30 F14/5, 31 R15/3, 32 F15/5, 33 R16/3, 34 F16/4, 35 R17/3, 36 F17/4, 37 R18/3, 38 F18/5, "
     "39 R19/3, 40 F19/5"},
    {13, "37662.1.2.2.1.2",
     "1 R0/4, 2 F0/4, 3 R1/4, 4 F1/4, 5 R2/4, 6 F2/4, 7 R3/4, 8 F3/4, 9 R4/4, 10 F4/4, 11 R5/4, "
     "12 F5/4, 13 R6/4, 14 F6/4, 15 R7/4, 16 F7/4, 17 R8/4, 18 F8/4, 19 R9/4, 20 F9/4, "
     "21 R10/4, 22 F10/4, 23 R11/4, 24 F11/4, 25 R12/5, 26 F12/3, 27 R13/3, 28 F13/4, 29 R14/3, "
     "30 F14/4, 31 R15/3, 32 F15/4, 33 R16/3, 34 F16/4, 35 R17/3, 36 F17/4, 37 R18/3, 38 F18/4"},
};

// One expected table entry: fault or recovery, pair number and severity.
struct Expected {
    bool bFault;
    int nPair;
    int nSeverity;
};

// Entry 0 is R0/9 everywhere; entries after the listed ones are R0/0.
std::map<int, Expected> expandTable(const char *entries)
{
    // Trap numbers 0 to 200 are all filled, so every number up to 200 is checked, including the
    // unlisted ones.
    std::map<int, Expected> table;
    for (int n = 0; n < 201; ++n)
        table[n] = {false, 0, 0};
    table[0] = {false, 0, 9};
    // One entry. For example, "12 F5/3" gives number 12, a fault, pair 5 and severity 3.
    const QRegularExpression item(QStringLiteral("^(\\d+) ([FR])(\\d+)/(\\d+)$"));
    int expectedNumber = 1;
    for (const QString &part : QString::fromUtf8(entries).split(QStringLiteral(", "))) {
        const auto m = item.match(part);
        EXPECT_TRUE(m.hasMatch()) << part.toStdString();
        const int n = m.captured(1).toInt();
        // A missing or repeated number in the published text fails here.
        EXPECT_EQ(n, expectedNumber++);
        table[n] = {m.captured(2) == u"F", m.captured(3).toInt(), m.captured(4).toInt()};
    }
    return table;
}

// For example, "37662.1.2.1.2" with ".0.3^v" gives "1.3.6.1.4.1.37662.1.2.1.2.0.3^v".
QString enterpriseOid(const char *fragment, const QString &tail)
{
    return QStringLiteral("1.3.6.1.4.1.") + QString::fromUtf8(fragment) + tail;
}

// Checks each number twice: directly in the table, and through ClassifyTrapText on an OID ending
// in ".0.n".
TEST(TrapTables, EveryTrapNumberOfEveryFamilyIsClassifiedAsPublished)
{
    for (const PublishedTrapTable &published : kPublishedTrapTables) {
        SCOPED_TRACE(published.nSource);
        EXPECT_TRUE(HasTrapTable(published.nSource));
        const auto table = expandTable(published.entries);
        for (const auto &[n, want] : table) {
            SCOPED_TRACE(n);
            const TrapTableEntry *entry = FindTrapTableEntry(published.nSource, n);
            ASSERT_NE(entry, nullptr);
            // bFault is compared as 1 or 0.
            EXPECT_EQ(entry->bFault, want.bFault ? 1 : 0);
            EXPECT_EQ(entry->nPair, want.nPair);
            EXPECT_EQ(entry->nSeverity, want.nSeverity);

            // The trap text is the OID, then '^' and a value field.
            const auto result = ClassifyTrapText(enterpriseOid(published.fragment, QStringLiteral(".0.%1^v").arg(n)));
            ASSERT_TRUE(result.has_value());
            EXPECT_EQ(result->nSource, published.nSource);
            EXPECT_EQ(result->cTrapType, 6);
            EXPECT_EQ(result->nEventCode, n);
            // Faults classify as event kind 3 and recoveries as 4.
            EXPECT_EQ(result->cEventKind, want.bFault ? 3 : 4);
            EXPECT_EQ(result->cSeverity, want.nSeverity);
        }
        // Outside 0 to 200 the lookup finds nothing.
        EXPECT_EQ(FindTrapTableEntry(published.nSource, -1), nullptr);
        EXPECT_EQ(FindTrapTableEntry(published.nSource, 201), nullptr);
    }
}

// These family numbers have no table, and lookups in them find nothing.
TEST(TrapTables, FamiliesWithoutTableHaveNoEntries)
{
    for (int source : {0, 1, 2, 5, 6, 9, 14, 98, 99})
        EXPECT_FALSE(HasTrapTable(source)) << source;
    EXPECT_EQ(FindTrapTableEntry(2, 1), nullptr);
    EXPECT_EQ(FindTrapTableEntry(9, 0), nullptr);
}

TEST(TrapTables, PublishedSpecialEntries)
{
    // ATS 25 is a recovery of severity 5, 26 a fault of severity 3; Sorvik 1200's last two are recoveries of pair 0.
    const auto ats25 = ClassifyTrapText(QStringLiteral("1.3.6.1.4.1.37662.1.2.2.1.2.0.25^x"));
    const auto ats26 = ClassifyTrapText(QStringLiteral("1.3.6.1.4.1.37662.1.2.2.1.2.0.26^x"));
    ASSERT_TRUE(ats25 && ats26);
    EXPECT_EQ(ats25->cEventKind, 4);
    EXPECT_EQ(ats25->cSeverity, 5);
    EXPECT_EQ(ats26->cEventKind, 3);
    EXPECT_EQ(ats26->cSeverity, 3);
    // Entries 161 and 162 of family 11 are recoveries of pair 0.
    for (int n : {161, 162}) {
        const TrapTableEntry *entry = FindTrapTableEntry(11, n);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->bFault, 0);
        EXPECT_EQ(entry->nPair, 0);
    }
}

struct FamilyCase {
    const char *oid;
    int nSource;
    // The message expected when the values are "first^second^third".
    const char *message; // for the values "first^second^third"
};

TEST(TrapTables, FamilyAndMessageFieldByOid)
{
    // Families 7 and 8 keep only the first value field; the others keep every field from the first
    // on.
    const FamilyCase cases[] = {
        {"1.3.6.1.4.1.37662.1.2.1.2.0.3", 3, "first^second^third"},
        {"1.3.6.1.4.1.2468.1.4.1.2.0.3", 10, "first^second^third"},
        {"1.3.6.1.4.1.2468.1.4.2.2.0.3", 11, "first^second^third"},
        {"1.3.6.1.4.1.2468.1.3.1.2.0.3", 4, "first^second^third"},
        {"1.3.6.1.4.1.2468.1.3.5.2.0.3", 12, "first^second^third"},
        {"1.3.6.1.4.1.2468.1.3.4.2.0.3", 7, "first"},
        {"1.3.6.1.4.1.2468.1.3.2.2.0.3", 8, "first"},
    };
    for (const FamilyCase &c : cases) {
        SCOPED_TRACE(c.oid);
        // The same three value fields follow each family's OID.
        const auto result = ClassifyTrapText(QString::fromUtf8(c.oid) + QStringLiteral("^first^second^third"));
        ASSERT_TRUE(result.has_value());
        EXPECT_EQ(result->nSource, c.nSource);
        EXPECT_EQ(result->strMessage, QString::fromUtf8(c.message));
    }
    // A trailing separator stays part of the values.
    const auto trailing = ClassifyTrapText(QStringLiteral("1.3.6.1.4.1.37662.1.2.1.2.0.2^a^b^"));
    // The message keeps the trailing '^'.
    ASSERT_TRUE(trailing);
    EXPECT_EQ(trailing->strMessage, QStringLiteral("a^b^"));
}

// Family 13 takes its message from a field chosen by trap number. With these values, 1 and 26 take
// field 1, 27 and 34 take field 4, 35 and 38 take field 3, and 39 takes field 1.
TEST(TrapTables, AtsMessageComesFromTheFieldOfItsTrapNumber)
{
    // The leading '^' separates the OID from field 1, "Source A no power".
    const QString values = QStringLiteral("^Source A no power^other^Output Over Load^Cabinet temperature abnormal");
    const std::pair<int, const char *> cases[] = {
        {1, "Source A no power"}, {26, "Source A no power"}, {27, "Cabinet temperature abnormal"},
        {34, "Cabinet temperature abnormal"}, {35, "Output Over Load"}, {38, "Output Over Load"},
        {39, "Source A no power"},
    };
    for (const auto &[n, message] : cases) {
        SCOPED_TRACE(n);
        const auto result = ClassifyTrapText(QStringLiteral("1.3.6.1.4.1.37662.1.2.2.1.2.0.%1").arg(n) + values);
        ASSERT_TRUE(result);
        EXPECT_EQ(result->nSource, 13);
        EXPECT_EQ(result->strMessage, QString::fromUtf8(message));
    }
}

TEST(TrapTables, AnAtsTextOfNoTranslationIsShownAsReceived)
{
    // An empty message would keep the event out of the history.
    const std::pair<const char *, const char *> cases[] = {
        {"1.3.6.1.4.1.37662.1.2.2.1.2.0.1^Source A n\x01 power", "Source A n\x01 power"},
        {"1.3.6.1.4.1.37662.1.2.2.1.2.0.30^Source A no power",
         "1.3.6.1.4.1.37662.1.2.2.1.2.0.30^Source A no power"}, // the field it names is missing
        {"1.3.6.1.4.1.37662.1.2.2.1.2.0.1^", "1.3.6.1.4.1.37662.1.2.2.1.2.0.1^"},
    };
    // A text the family does not know, a field that is missing, or an empty field each leaves the
    // whole received text, never an empty message.
    for (const auto &[text, message] : cases) {
        const auto result = ClassifyTrapText(QString::fromUtf8(text));
        ASSERT_TRUE(result) << text;
        EXPECT_EQ(result->strMessage, QString::fromUtf8(message)) << text;
    }
}

// A family with no table is still accepted. Only source, trap type 6 and kind 255 are set, and
// every other optional field stays empty.
TEST(TrapTables, UntabledFamilyIsAcceptedWithKind255Only)
{
    const auto result = ClassifyTrapText(QStringLiteral("1.3.6.1.4.1.2468.1.10.1.2.0.7^text"));
    ASSERT_TRUE(result);
    EXPECT_EQ(result->nSource, 9);
    EXPECT_EQ(result->cTrapType, 6);
    EXPECT_EQ(result->cEventKind, 255);
    EXPECT_FALSE(result->strMessage);
    EXPECT_FALSE(result->cSeverity);
    EXPECT_FALSE(result->nEventCode);
}

TEST(TrapTables, FragmentPositionDecides)
{
    // A fragment at the very start is not recognised.
    EXPECT_FALSE(ClassifyTrapText(QStringLiteral("37662.1.2.1.2.0.4^x")));
    EXPECT_FALSE(ClassifyTrapText(QStringLiteral("1.2.1.33.2.0.1")));
    // An OID that ends after the fragment and its arc 0 reads trap number 0,
    // also when a value field follows with digits.
    for (const char *text : {"1.3.6.1.4.1.37662.1.2.1.2.0", "1.3.6.1.4.1.37662.1.2.1.2.0^55"}) {
        // A trap that ends at arc 0 is read as number 0, whose entry is R0/9: kind 4, severity 9.
        const auto result = ClassifyTrapText(QString::fromUtf8(text));
        ASSERT_TRUE(result) << text;
        EXPECT_EQ(result->nEventCode, 0);
        EXPECT_EQ(result->cEventKind, 4);
        EXPECT_EQ(result->cSeverity, 9);
    }
    // Only the OID is searched for a family, not the values.
    EXPECT_FALSE(ClassifyTrapText(QStringLiteral("1.3.6.1.4.1.99.0.1^1.3.6.1.4.1.37662.1.2.1.2.0.4")));
}

TEST(TrapTables, TrapNumbersWithoutEntryAreDropped)
{
    // 201, 1000 and a number too large for an int all have no entry, so the trap is dropped.
    for (const char *tail : {".0.201", ".0.1000", ".0.99999999999999999999999"})
        EXPECT_FALSE(ClassifyTrapText(enterpriseOid("37662.1.2.1.2", QString::fromUtf8(tail)) + QStringLiteral("^x"))) << tail;
    // 200 is the last number accepted.
    EXPECT_TRUE(ClassifyTrapText(enterpriseOid("37662.1.2.1.2", QStringLiteral(".0.200^x"))));
}

TEST(TrapTables, ApplyKeepsWhatTheTrapDoesNotDerive)
{
    // The local struct offers the six fields ApplyTrapClassification fills. It starts with values
    // no classification here produces, so anything left untouched shows.
    struct Record {
        QString m_strMessage = QStringLiteral("earlier");
        BYTE m_cSeverity = 5;
        int m_nSource = 1;
        BYTE m_cTrapType = 127;
        BYTE m_cEventKind = 127;
        int m_nEventCode = 42;
    } record;
    // The untabled family sets only source, trap type and kind. Message, severity and code keep
    // their earlier values.
    ApplyTrapClassification(*ClassifyTrapText(QStringLiteral("1.3.6.1.4.1.2468.1.10.1.2.0.1")), record);
    EXPECT_EQ(record.m_nSource, 9);
    EXPECT_EQ(record.m_cTrapType, 6);
    EXPECT_EQ(record.m_cEventKind, 255);
    EXPECT_EQ(record.m_strMessage, QStringLiteral("earlier"));
    EXPECT_EQ(record.m_cSeverity, 5);
    EXPECT_EQ(record.m_nEventCode, 42);

    // Family 7 sets message, kind and code. Its entry 1 is F0/5, so kind becomes 3, and severity
    // is 5 as before.
    ApplyTrapClassification(*ClassifyTrapText(QStringLiteral("1.3.6.1.4.1.2468.1.3.4.2.0.1^Door open")), record);
    EXPECT_EQ(record.m_nSource, 7);
    EXPECT_EQ(record.m_cEventKind, 3);
    EXPECT_EQ(record.m_strMessage, QStringLiteral("Door open"));
    EXPECT_EQ(record.m_cSeverity, 5);
    EXPECT_EQ(record.m_nEventCode, 1);
}

} // namespace
