// The SMS-SUBMIT text for the modem, against vectors worked out from the
// transfer unit's layout.
#include "notify/SmsPdu.h"
#include "tests/sms/SmsFixture.h"

#include <gtest/gtest.h>

namespace {

struct PduCase
{
    const char16_t *text;
    const char16_t *number;
    const char *pdu;
    int length;
};

class PduVectors : public testing::TestWithParam<PduCase> {};

TEST_P(PduVectors, ComposeGivesTheTextAndTheCommandLength)
{
    const PduCase &c = GetParam();
    const std::optional<SmsPdu> pdu = CSmsPdu::Compose(QString::fromUtf16(c.text), QString::fromUtf16(c.number));
    ASSERT_TRUE(pdu);
    EXPECT_EQ(pdu->text, QByteArray(c.pdu));
    EXPECT_EQ(pdu->tpduLength, c.length);
}

INSTANTIATE_TEST_SUITE_P(
    Layout, PduVectors,
    testing::Values(
        // odd digit count: the last octet is filled with "F"
        PduCase{u"Hi", u"123456789", "001100099121436587F9001AA70400480069", 17},
        // "+" is dropped and not counted
        PduCase{u"Hi", u"+123456", "0011000691214365001AA70400480069", 15},
        PduCase{u"AB", u"12", "001100029121001AA70400410042", 13},
        // even and odd international numbers
        PduCase{u"A", u"+85291234567", "0011000b915892214365F7001AA7020041", 16},
        PduCase{u"A", u"+447700900123", "0011000c91447700091032001AA7020041", 16},
        // UCS2 carries any code unit, lowercase, most significant octet first
        PduCase{u"\u4e2d\u6587", u"5", "0011000191F5001AA7044e2d6587", 13},
        // a character outside the basic plane is two code units
        PduCase{u"\U0001F600", u"12", "001100029121001AA704d83dde00", 13},
        PduCase{u"", u"12", "001100029121001AA700", 9}));

TEST(SmsPdu, SixtyCodeUnitsFillOneMessageOfTheSenders)
{
    const std::optional<SmsPdu> pdu = CSmsPdu::Compose(QString(60, u'x'), QStringLiteral("123456789012"));
    ASSERT_TRUE(pdu);
    EXPECT_EQ(pdu->tpduLength, 134);
    EXPECT_EQ(pdu->text.mid(2 + 2 * 13, 2), "78");  // TP-UDL after the 13 octets before it
    const DecodedSubmit d = DecodeSubmit(pdu->text.toStdString());
    EXPECT_TRUE(d.complete);
    EXPECT_EQ(d.tpduLength, 134);
}

TEST(SmsPdu, RefusesWhatOneMessageCannotCarry)
{
    const QString fits(CSmsPdu::kMaxTextUnits, u'x');
    EXPECT_TRUE(CSmsPdu::Compose(fits, QStringLiteral("12")));
    EXPECT_FALSE(CSmsPdu::Compose(fits + u'x', QStringLiteral("12")));
    EXPECT_TRUE(CSmsPdu::Compose(QStringLiteral("a"), QString(20, u'9')));
    for (const QString &number : {QString(), QStringLiteral("+"), QStringLiteral(" "), QStringLiteral("12a4"),
                                  QStringLiteral("++12"), QStringLiteral("12 34"), QString(21, u'9'),
                                  QStringLiteral("\u0661\u0662")})  // Arabic-Indic digits are not "0".."9"
        EXPECT_FALSE(CSmsPdu::Compose(QStringLiteral("a"), number)) << qPrintable(number);
}

TEST(SmsPdu, PartsReturnWhatTheirCallerCounts)
{
    QByteArray out;
    EXPECT_EQ(CSmsPdu::EncodeSemiOctets(QStringLiteral("+12345"), out), 5);
    EXPECT_EQ(out, "2143F5");
    EXPECT_EQ(out.size(), 6);
    EXPECT_EQ(CSmsPdu::EncodeUserDataUcs2(QStringLiteral("Hi"), out), 4);
    EXPECT_EQ(out, "0400480069");
}

} // namespace
