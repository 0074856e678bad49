// The edits' input rules, conversion and clamp, and the SET requests that
// write a Tervalon IO 2400 device, against tables written from the layouts.
#include "monitor/params/Io2400SetRequests.h"
#include "monitor/params/ThresholdText.h"

#include <QLocale>
#include <gtest/gtest.h>

namespace {

// One row of the input-rule table: a text and the answer each of the two checks must give for it.
struct RuleCase
{
    const char *text;
    bool family;    // digits, at most one point, one digit after it
    bool loose;     // digits and at most one point anywhere
};

// Wherever the stricter check accepts a row, the looser one accepts it too. The empty text passes
// both. A trailing point ("12.") or a second decimal digit ("1.25") passes only the looser check.
const RuleCase kRuleCases[] = {
    {"", true, true},       {"7", true, true},       {"204", true, true},       {"198.5", true, true},
    {".5", true, true},     {"999.0", true, true},   {"12.", false, true},      {"1.25", false, true},
    {"1..", false, false},  {"1.2.3", false, false}, {"-5", false, false},      {"1e3", false, false},
    {"1,5", false, false},  {" 5", false, false},    {"5a", false, false},      {"\xd9\xa3", false, false},
};

TEST(ThresholdText, InputRules)
{
    for (const RuleCase &c : kRuleCases) {
        // The text is read as UTF-8, so the last row's multibyte text reaches the checks as
        // decoded characters rather than raw bytes.
        const QString text = QString::fromUtf8(c.text);
        // Streaming the raw case text names the failing row in the failure message.
        EXPECT_EQ(IsThresholdNumber(text), c.family) << c.text;
        EXPECT_EQ(IsDigitsAndPoint(text), c.loose) << c.text;
    }
}

TEST(ThresholdText, LeadingNumberReadsAsTheCLibraryDoes)
{
    // A comma locale must not make "1,5" a number of its own.
    const QLocale previous;
    // With German as the default, the cases show that parsing ignores the locale. "1,5" stops at
    // the comma and gives 1.0. Leading spaces are skipped, a sign or exponent is read, trailing
    // junk is ignored, and "" or "." gives 0.
    QLocale::setDefault(QLocale(QLocale::German));
    const std::pair<const char *, double> cases[] = {
        {"", 0.0},     {"abc", 0.0},  {".5", 0.5},   {"  12.5x", 12.5}, {"-5", -5.0},
        {"+3", 3.0},   {"1,5", 1.0},  {"12.", 12.0}, {"1e2", 100.0},    {".", 0.0},
    };
    for (const auto &[text, value] : cases)
        EXPECT_DOUBLE_EQ(LeadingNumber(QString::fromLatin1(text)), value) << text;
    // The restore still runs after a failed EXPECT, because EXPECT does not leave the test, so
    // later tests do not inherit the German default.
    QLocale::setDefault(previous);
}

TEST(ThresholdText, ClampAboveTheMaximumOnly)
{
    // A result comes back only when the value is above the maximum. It is the maximum written with
    // the given number of decimals: 1000 over 999.0 with one decimal gives "999.0".
    EXPECT_EQ(ClampedText(QStringLiteral("1000"), 999.0, 1), QStringLiteral("999.0"));
    // A value equal to the maximum is not clamped.
    EXPECT_FALSE(ClampedText(QStringLiteral("999.0"), 999.0, 1));
    // The maximum 99.9 written with two decimals gives "99.90".
    EXPECT_EQ(ClampedText(QStringLiteral("100"), 99.9, 2), QStringLiteral("99.90"));
    EXPECT_EQ(ClampedText(QStringLiteral("100"), 99.99, 2), QStringLiteral("99.99"));
    EXPECT_EQ(ClampedText(QStringLiteral("25"), 20.0, 1), QStringLiteral("20.0"));
    // Empty text yields no clamp.
    EXPECT_FALSE(ClampedText(QString(), 20.0, 1));
}

// Each arc is appended as a single byte, so this helper can only express arcs below 128.
QByteArray oid(std::initializer_list<int> tail)
{
    // 1.3.6.1.4.1.2468.1.3.4.1.4 without its first byte 0x2B.
    QByteArray bytes = QByteArray::fromHex("0601040193240103040104");
    // Each tail arc adds one byte, so four arcs give the 15-byte OIDs checked below.
    for (int arc : tail)
        bytes.append(char(arc));
    return bytes;
}

TEST(SetRequests, SixRequestsOfTheSettings)
{
    Io2400Settings s;
    // Each mode is written as its value plus one, so -1 becomes 0: {0,1,2,0,1,2,-1,0} becomes
    // {1,2,3,1} and {2,3,0,1}.
    s.diMode = {0, 1, 2, 0, 1, 2, -1, 0};
    // The types follow the same plus-one rule: {0,1,0,-1} becomes {1,2,1,0}.
    s.aiType = {0, 1, 0, -1};
    // The high values go unchanged to the even arcs 2, 4, 6 and 8 of the .3.3 table. The low
    // values go to the odd arcs.
    s.aiHigh = {20, 15, 0, 7};
    s.aiLow = {1, 2, 3, 4};
    // The outputs also gain one, giving {1,2,3,0} in the sixth request.
    s.doSetting = {0, 1, 2, -1};
    const auto requests = Io2400SettingRequests(s);

    const struct
    {
        std::array<QByteArray, 4> oids;
        std::array<int, 4> values;
    } expected[6] = {
        {{oid({1, 2, 1, 0}), oid({1, 2, 2, 0}), oid({1, 2, 3, 0}), oid({1, 2, 4, 0})}, {1, 2, 3, 1}},
        {{oid({1, 2, 5, 0}), oid({1, 2, 6, 0}), oid({1, 2, 7, 0}), oid({1, 2, 8, 0})}, {2, 3, 0, 1}},
        {{oid({3, 2, 1, 0}), oid({3, 2, 2, 0}), oid({3, 2, 3, 0}), oid({3, 2, 4, 0})}, {1, 2, 1, 0}},
        {{oid({3, 3, 2, 0}), oid({3, 3, 4, 0}), oid({3, 3, 6, 0}), oid({3, 3, 8, 0})}, {20, 15, 0, 7}},
        {{oid({3, 3, 1, 0}), oid({3, 3, 3, 0}), oid({3, 3, 5, 0}), oid({3, 3, 7, 0})}, {1, 2, 3, 4}},
        {{oid({2, 3, 1, 0}), oid({2, 3, 2, 0}), oid({2, 3, 3, 0}), oid({2, 3, 4, 0})}, {1, 2, 3, 0}},
    };
    // The requests come in a fixed order: DI 1-4, DI 5-8, AI types, AI highs, AI lows, then
    // outputs.
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(requests[i].oids, expected[i].oids) << "request " << i + 1;
        EXPECT_EQ(requests[i].values, expected[i].values) << "request " << i + 1;
        for (const QByteArray &o : requests[i].oids)
            EXPECT_EQ(o.size(), 15);
    }
    // The first OID is spelled out in full, so the helper's own prefix is checked as well.
    EXPECT_EQ(requests[0].oids[0], QByteArray::fromHex("060104019324010304010401020100"));
}

TEST(SetRequests, SetDoAndTheCommunityThatFits)
{
    // Set DO values pass through unchanged into the .2.2 table.
    const SnmpSetRequest r = SetDoRequest({1, 2, 2, 1});
    EXPECT_EQ(r.oids[0], QByteArray::fromHex("060104019324010304010402020100"));
    EXPECT_EQ(r.oids[3], oid({2, 2, 4, 0}));
    EXPECT_EQ(r.values, (std::array<int, 4>{1, 2, 2, 1}));
    // 113 bytes plus the community: 16 characters keep the message length below 128.
    EXPECT_TRUE(FitsSetRequest(QString(16, u'w')));
    EXPECT_FALSE(FitsSetRequest(QString(17, u'w')));
    // An empty community fits as well.
    EXPECT_TRUE(FitsSetRequest(QString()));
}

} // namespace
