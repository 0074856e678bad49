// The message text of an event or a test, its parts, and who is on duty.
#include "notify/SmsText.h"

#include <gtest/gtest.h>

namespace {

// The SUB control character (0x1A) that EventSmsText puts after the layout. LayoutSmsText, used
// for the test message, leaves it off.
const QString kSub = QString(QChar(0x1A));

// The event most cases use. Severity 5 renders as "<Critical>", and every field differs from the
// others, so a field in the wrong place shows up in the expected text.
SmsEvent criticalOnBattery()
{
    return {QStringLiteral("UPS-1"), QStringLiteral("192.168.1.20"), QStringLiteral("12/05/2024"),
            QStringLiteral("17:59:03"), QStringLiteral("On Battery"), 5};
}

struct LayoutCase
{
    const char *messageTemplate;
    const char *text;  // without the closing SUB
};

class EventLayout : public testing::TestWithParam<LayoutCase> {};

TEST_P(EventLayout, PrefixThenTagsInTheirFixedOrder)
{
    // Whatever order the template lists its tags in, the fields come out as prefix, DA, TI, DN,
    // IP, EM, SE. Each is followed by "\n" except the severity, which ends the text. A non-empty
    // prefix gets its "\n" even when no tag follows.
    EXPECT_EQ(EventSmsText(QString::fromUtf8(GetParam().messageTemplate), criticalOnBattery()),
              QString::fromUtf8(GetParam().text) + kSub);
}

// In "-EM-Alarm", EM counts because dashes stand on both sides of it. The trailing "Alarm" is
// neither prefix nor tag, so it vanishes.
INSTANTIATE_TEST_SUITE_P(
    Templates, EventLayout,
    testing::Values(LayoutCase{"Alarm-DA-EM-SE-", "Alarm\n12/05/2024\nOn Battery\n<Critical>"},
                    // the template's own order does not matter
                    LayoutCase{"-SE-IP-DN-TI-DA-", "12/05/2024\n17:59:03\nUPS-1\n192.168.1.20\n<Critical>"},
                    LayoutCase{"-DA-TI-DN-IP-EM-SE-", "12/05/2024\n17:59:03\nUPS-1\n192.168.1.20\nOn Battery\n<Critical>"},
                    // no "-": all of it is the prefix
                    LayoutCase{"Alarm", "Alarm\n"},
                    // beginning with "-": no prefix, even with text after the tags
                    LayoutCase{"-EM-Alarm", "On Battery\n"},
                    LayoutCase{"-", ""},
                    LayoutCase{"", ""},
                    // a tag counts only with a dash on both sides
                    LayoutCase{"Alarm-DA", "Alarm\n"}));

TEST(SmsText, SeverityNamesAreTheStatusNames)
{
    SmsEvent event = criticalOnBattery();
    // The bare "-SE-" template yields just the severity name and SUB, which isolates the mapping
    // for 3, 4 and 5.
    for (const auto &[severity, name] : {std::pair{3, "<Information>"}, {4, "<Warning>"}, {5, "<Critical>"}}) {
        event.severity = severity;
        EXPECT_EQ(EventSmsText(QStringLiteral("-SE-"), event), QString::fromLatin1(name) + kSub);
    }
}

TEST(SmsText, NonLatinFieldsKeepTheirCharacters)
{
    SmsEvent event = criticalOnBattery();
    // The device name mixes CJK characters with ASCII, and the output must keep them as the same
    // UTF-16 units.
    event.deviceName = QStringLiteral("\u673a\u623f UPS");
    EXPECT_EQ(EventSmsText(QStringLiteral("\u8b66\u544a-DN-"), event),
              QStringLiteral("\u8b66\u544a\n\u673a\u623f UPS\n") + kSub);
}

TEST(SmsText, OverlongTemplateAndMessageAreCut)
{
    SmsEvent event = criticalOnBattery();
    // 2000 units is far beyond the limit, so the result is cut to exactly kSmsTextLimit units with
    // SUB still last.
    event.message = QString(2000, u'm');
    const QString text = EventSmsText(QStringLiteral("-EM-"), event);
    EXPECT_EQ(text.size(), kSmsTextLimit);
    EXPECT_TRUE(text.endsWith(kSub));
    // A template longer than the limit loses its tail, tags included.
    EXPECT_EQ(EventSmsText(QString(kSmsTemplateLimit, u'p') + QStringLiteral("-DA-"), event),
              QString(kSmsTemplateLimit, u'p') + u'\n' + kSub);
    // A cut never leaves half of a surrogate pair.
    event.message = QString(kSmsTextLimit - 2, u'm') + QStringLiteral("\U0001F600");
    // kSmsTextLimit - 2 units of 'm', the emoji's two units and the "\n" come to kSmsTextLimit +
    // 1. Keeping kSmsTextLimit - 1 units before SUB would therefore end on the emoji's high
    // surrogate. chopped(1) drops SUB, and the unit left at the end must not be that lone high
    // surrogate.
    const QString emoji = EventSmsText(QStringLiteral("-EM-"), event);
    EXPECT_FALSE(emoji.chopped(1).back().isHighSurrogate());
}

TEST(SmsText, TheTestMessageUsesTheSameLayout)
{
    // The same layout as for events, but the severity arrives as ready text ("<Normal>") and no
    // SUB is appended.
    const SmsFields fields{QStringLiteral("01/02/2025"), QStringLiteral("09:00:00"), QStringLiteral("Velmora"),
                           QStringLiteral("198.18.0.1"), QStringLiteral("Velmora Test."), QStringLiteral("<Normal>")};
    EXPECT_EQ(LayoutSmsText(QStringLiteral("Test-DN-EM-SE-"), fields),
              QStringLiteral("Test\nVelmora\nVelmora Test.\n<Normal>"));
}

struct SplitCase
{
    int length;
    std::vector<std::pair<int, const char *>> parts;  // code units of the text, suffix
};

class Split : public testing::TestWithParam<SplitCase> {};

TEST_P(Split, CutsIntoFiftyNineUnitsWithTheirNumbers)
{
    QString text;
    // The letters cycle a–z, so neighbouring slices differ and a cut one unit off is caught.
    for (int i = 0; i < GetParam().length; ++i)
        text += QChar(u'a' + i % 26);
    const QStringList parts = SplitSmsText(text);
    ASSERT_EQ(parts.size(), qsizetype(GetParam().parts.size()));
    int from = 0;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const auto &[units, suffix] = GetParam().parts[size_t(i)];
        // Each part must be the next `units` code units plus its suffix. `from` walks the text, so
        // the parts have to cover it in order with nothing skipped or repeated.
        EXPECT_EQ(parts[i], text.mid(from, units) + QString::fromLatin1(suffix)) << i;
        from += units;
    }
}

// Up to 60 units go out as one part with no suffix. Beyond that, every part but the last takes 59
// units and carries "(iofn)": 61 = 59 + 2, 119 = 59 + 59 + 1, and 599 = 10 × 59 + 9 gives 11
// parts. Parts stay 59 units even where the suffix grows to "(10of11)". An empty text still yields
// one empty part.
INSTANTIATE_TEST_SUITE_P(Boundaries, Split,
                         testing::Values(SplitCase{0, {{0, ""}}}, SplitCase{60, {{60, ""}}},
                                         SplitCase{61, {{59, "(1of2)"}, {2, "(2of2)"}}},
                                         SplitCase{118, {{59, "(1of2)"}, {59, "(2of2)"}}},
                                         SplitCase{119, {{59, "(1of3)"}, {59, "(2of3)"}, {1, "(3of3)"}}},
                                         SplitCase{599, {{59, "(1of11)"}, {59, "(2of11)"}, {59, "(3of11)"},
                                                         {59, "(4of11)"}, {59, "(5of11)"}, {59, "(6of11)"},
                                                         {59, "(7of11)"}, {59, "(8of11)"}, {59, "(9of11)"},
                                                         {59, "(10of11)"}, {9, "(11of11)"}}}));

TEST(SmsText, DutyHours)
{
    struct Case
    {
        const char *from, *to, *time;
        bool onDuty;
    };
    // Only the leading number of each time counts, so 17:59 is hour 17 and is on duty within
    // 08–17. Both bounds are included, except that equal bounds (09–09) mean off. When from
    // exceeds to, as in 22–06, the span wraps midnight: 23 and 06 are in, while 07 and 21 are out.
    // An empty time reads as 0, which lies outside 08–17.
    for (const Case &c : {Case{"00:00:00", "24:00:00", "00:00:01", true}, Case{"00:00:00", "24:00:00", "23:59:59", true},
                          Case{"08:00:00", "17:00:00", "17:59:00", true}, Case{"08:00:00", "17:00:00", "18:00:00", false},
                          Case{"08:00:00", "17:00:00", "07:59:59", false}, Case{"08:00:00", "17:00:00", "08:00:00", true},
                          Case{"09:00:00", "09:00:00", "09:30:00", false},
                          // across midnight: from the evening to the morning, both hours included
                          Case{"22:00:00", "06:00:00", "23:10:00", true}, Case{"22:00:00", "06:00:00", "06:59:00", true},
                          Case{"22:00:00", "06:00:00", "07:00:00", false}, Case{"22:00:00", "06:00:00", "21:59:00", false},
                          // no leading number counts as 0
                          Case{" ", "05:00:00", "00:10:00", true}, Case{"x", "05:00:00", "06:00:00", false},
                          Case{"08:00:00", "17:00:00", "", false}})
        EXPECT_EQ(IsOnDuty(LeadingNumber(QString::fromLatin1(c.from)), LeadingNumber(QString::fromLatin1(c.to)),
                           LeadingNumber(QString::fromLatin1(c.time))),
                  c.onDuty)
            << c.from << " " << c.to << " " << c.time;
}

TEST(SmsText, LeadingNumbers)
{
    // LeadingNumber skips leading whitespace and takes no sign, so "-3" is 0. It counts only ASCII
    // digits, so U+0669 gives 0. It caps the value, here at 1000000, so a run of 40 nines cannot
    // overflow.
    EXPECT_EQ(LeadingNumber(QStringLiteral("08:00:00")), 8);
    EXPECT_EQ(LeadingNumber(QStringLiteral(" 24:00:00")), 24);
    EXPECT_EQ(LeadingNumber(QStringLiteral("-3")), 0);
    EXPECT_EQ(LeadingNumber(QStringLiteral("\u0669")), 0);
    EXPECT_EQ(LeadingNumber(QString(40, u'9')), 1000000);  // no overflow
}

} // namespace
