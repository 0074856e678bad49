// Malformed and random trap texts: dropped or classified, never a crash.
#include "TrapTextFuzz.h"

#include "engine/TrapClassifier.h"

#include <gtest/gtest.h>

#include <QByteArray>

#include <random>

namespace {

TEST(TrapTextBadInput, MalformedTextsAreDropped)
{
    // Each text must give an empty result: an empty OID, a text led by the separator, letters
    // instead of arcs, or an OID that stops before the trap number.
    const char *const dropped[] = {
        "", "^", "^^^^", "^1.3.6.1.4.1.37662.1.2.1.2.0.4", "abc.def.ghi^x", "1.3.6.1.4.1.37662", "....^..",
    };
    for (const char *text : dropped)
        EXPECT_FALSE(ClassifyTrapText(QString::fromUtf8(text))) << text;
}

TEST(TrapTextBadInput, EdgesOfTheNumbers)
{
    // A sign or a letter where the trap number belongs reads as a missing number: entry 0.
    for (const char *text : {"1.3.6.1.4.1.37662.1.2.1.2.0.-1^x", "1.3.6.1.4.1.37662.1.2.1.2.0.a7^x",
                             "1.3.6.1.4.1.37662.1.2.1.2.0. 7^x"}) {
        // The text still carries the family's OID, so it is classified rather than dropped; only
        // the unreadable number becomes 0.
        const auto result = ClassifyTrapText(QString::fromUtf8(text));
        ASSERT_TRUE(result) << text;
        EXPECT_EQ(result->nEventCode, 0) << text;
    }
}

TEST(TrapTextBadInput, TextWithoutSeparatorHasNoValues)
{
    // With no '^', the event code comes from the OID's last arc (4 here), and strMessage equals an
    // empty QString, so it holds an empty value rather than being absent.
    const auto values = ClassifyTrapText(QStringLiteral("1.3.6.1.4.1.37662.1.2.1.2.0.4"));
    ASSERT_TRUE(values);
    EXPECT_EQ(values->nEventCode, 4);
    EXPECT_EQ(values->strMessage, QString());
    // The 2468 family behaves the same way.
    const auto second = ClassifyTrapText(QStringLiteral("1.3.6.1.4.1.2468.1.3.4.2.0.1"));
    ASSERT_TRUE(second);
    EXPECT_EQ(second->strMessage, QString());
    // An ATS event keeps a message, what was received, so the history shows it.
    const auto ats = ClassifyTrapText(QStringLiteral("1.3.6.1.4.1.37662.1.2.2.1.2.0.2"));
    ASSERT_TRUE(ats);
    EXPECT_EQ(ats->strMessage, QStringLiteral("1.3.6.1.4.1.37662.1.2.2.1.2.0.2"));
}

TEST(TrapTextBadInput, OverLongTexts)
{
    // A value of 100000 characters must come back whole: the message length equals the value
    // length.
    const QString longValue(100000, u'A');
    const auto result = ClassifyTrapText(QStringLiteral("1.3.6.1.4.1.37662.1.2.1.2.0.12^") + longValue);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->strMessage->size(), longValue.size());
    // 100000 digits with no dots, and a trap number of 5000 nines, are both expected to be
    // dropped.
    EXPECT_FALSE(ClassifyTrapText(QString(100000, u'1')));
    EXPECT_FALSE(ClassifyTrapText(QStringLiteral("1.3.6.1.4.1.37662.1.2.1.2.0.") + QString(5000, u'9')));
}

// The seeds are well-formed traps of every family; mutations keep their shape half-intact.
TEST(TrapTextBadInput, RandomAndMutatedTextsKeepTheTablesRules)
{
    const QByteArray seeds[] = {
        "1.3.6.1.2.1.33.2.0.1^x",
        "1.3.6.1.2.1.33.2.0.3^7^1.3.6.1.2.1.33.1.6.3.3^0",
        "1.3.6.1.2.1.33.2.0.4^7^1.3.6.1.2.1.33.1.6.3.26^0",
        "1.3.6.1.4.1.37662.1.2.1.2.0.4^Fan failed^2",
        "1.3.6.1.4.1.2468.1.4.1.2.0.13^a^b",
        "1.3.6.1.4.1.2468.1.4.2.2.0.161^a",
        "1.3.6.1.4.1.2468.1.10.1.2.0.1^a",
        "1.3.6.1.4.1.2468.1.3.1.2.0.22^a",
        "1.3.6.1.4.1.2468.1.3.5.2.0.40^a",
        "1.3.6.1.4.1.2468.1.3.4.2.0.32^Door^b",
        "1.3.6.1.4.1.2468.1.3.2.2.0.21^a^b",
        "1.3.6.1.4.1.37662.1.2.2.1.2.0.30^a^b^c^Probe Humidity over high Set point",
    };
    // The fixed seed makes all 20000 rounds repeatable; pick returns 0 to bound - 1 by modulo.
    std::mt19937 random(20231);
    auto pick = [&](int bound) { return int(random() % unsigned(bound)); };
    // The alphabet mixes OID characters, the separator, a space, a sign, letters and two high
    // bytes that Latin-1 decoding turns into non-ASCII characters.
    const QByteArray alphabet("0123456789.^ -xA\xff\x80");
    int accepted = 0;
    for (int round = 0; round < 20000; ++round) {
        QByteArray input;
        // Every fourth round is random bytes up to 339 long; the other rounds mutate one seed 1 to
        // 4 times.
        if (round % 4 == 0) {
            input.resize(pick(340));
            for (char &c : input)
                c = char(pick(256));
        } else {
            input = seeds[pick(std::size(seeds))];
            for (int m = 1 + pick(4); m > 0; --m) {
                // at can equal the size, where insert appends and remove takes nothing; the
                // replace case guards that index itself.
                const int at = pick(int(input.size()) + 1);
                switch (pick(4)) {
                case 0: input.insert(at, alphabet[pick(int(alphabet.size()))]); break;
                case 1: input.remove(at, 1 + pick(3)); break;
                case 2: if (at < input.size()) input[at] = alphabet[pick(int(alphabet.size()))]; break;
                // Copies a slice of up to 11 bytes from anywhere in the input; mid clamps a slice
                // that runs past the end.
                default: input.insert(at, input.mid(pick(int(input.size()) + 1), pick(12))); break;
                }
            }
        }
        // The fuzz entry traps on a broken rule and returns true only for accepted traps; random
        // bytes may hold a NUL, which cuts the text short.
        accepted += fuzzClassifyTrapText(reinterpret_cast<const uint8_t *>(input.constData()), size_t(input.size()));
    }
    // The mutations must still reach the families' rules, not only the drop.
    EXPECT_GT(accepted, 5000);
}

} // namespace
