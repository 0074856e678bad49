// The AT+CMGS dialogue with a scripted modem on a pty: what reaches the
// modem is taken apart and compared with the message the layout gives.
#include "notify/SmsSender.h"
#include "tests/harness/PtyModem.h"
#include "tests/sms/SmsFixture.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using harness::PtyModem;
using platform::CSerialPort;

namespace {

// The modem status that lets a send go ahead. A zero first field, a true second field or a
// default-constructed status all give NoModem.
const SmsModemStatus kReady{1, false};

class SmsSenderTest : public SmsFixture
{
protected:
    void Attach(const PtyModem &modem)
    {
        // Maps serial port 1 to the pty so the sender talks to the scripted modem. This must run
        // before any send.
        MapPort(1, modem.devicePath());
        ASSERT_EQ(port.Open(1, 38400), platform::SerialOpenResult::Opened);
    }

    // The message the modem received, checked field by field.
    static QString Received(const PtyModem::Message &message, const std::string &number)
    {
        // Decodes what the modem took and checks each header field against the SMS-SUBMIT layout.
        // That includes the digit count without the "+" and the length given in AT+CMGS. It
        // returns the decoded user text.
        const DecodedSubmit d = DecodeSubmit(message.pdu);
        EXPECT_TRUE(d.complete) << message.pdu;
        EXPECT_EQ(d.firstOctet, 0x11);
        EXPECT_EQ(d.addressType, 0x91);
        EXPECT_EQ(d.number, number);
        EXPECT_EQ(d.addressDigits, int(number.size()));
        EXPECT_EQ(d.pid, 0);
        EXPECT_EQ(d.dcs, 0x1A);
        EXPECT_EQ(d.validity, 0xA7);
        EXPECT_EQ(d.tpduLength, message.length);
        return d.text;
    }

    // The port used by each test, opened by Attach.
    CSerialPort port;
};

PhoneSet receiver(const char *phone, const char *from, const char *to, int severity, const char *messageTemplate,
                  int enable = 1)
{
    PhoneSet r;
    r.m_strPhone = QString::fromLatin1(phone);
    r.m_strDutyFrom = QString::fromLatin1(from);
    r.m_strDutyTo = QString::fromLatin1(to);
    r.m_nMinSeverity = severity;
    r.m_strTemplate = QString::fromLatin1(messageTemplate);
    r.m_nEnable = enable;
    return r;
}

// An event with severity 4, which the "SE" token renders as "<Warning>".
SmsEvent warning()
{
    return {QStringLiteral("UPS-1"), QStringLiteral("192.168.1.20"), QStringLiteral("12/05/2024"),
            QStringLiteral("17:59:03"), QStringLiteral("On Battery"), 4};
}

TEST_F(SmsSenderTest, TestMessageGoesOutAsItsPdu)
{
    PtyModem modem;
    Attach(modem);
    // The PDU holds 18 octets. The leading "00" is not counted, which gives AT+CMGS=17. A
    // successful send writes nothing to the SMS log.
    const SmsSendResult result = SendSms(port, kReady, QStringLiteral("Hi"), QStringLiteral("123456789"));
    EXPECT_EQ(result.status, SmsSendStatus::Sent);
    EXPECT_EQ(result.partsSent, 1);
    ASSERT_EQ(modem.messages().size(), 1u);
    EXPECT_EQ(modem.messages()[0].length, 17);
    EXPECT_EQ(modem.messages()[0].pdu, "001100099121436587F9001AA70400480069");
    EXPECT_EQ(modem.commands(), std::vector<std::string>{"AT+CMGS=17"});
    EXPECT_TRUE(SmsLogBytes().isEmpty());
}

TEST_F(SmsSenderTest, AnEventReachesTheReceiversThatGetIt)
{
    PtyModem modem;
    Attach(modem);
    // Of these five receivers, only the first and the last get the event. "111" is disabled, "222"
    // needs severity 5 and "333" is off duty at 17:59:03. Sends follow list order, and the "+"
    // never reaches the PDU.
    const QList<PhoneSet> receivers = {
        receiver("0912345678", "08:00:00", "17:00:00", 4, "Alarm-DA-EM-SE-"),
        receiver("111", "00:00:00", "24:00:00", 3, "-EM-", 0),           // disabled
        receiver("222", "00:00:00", "24:00:00", 5, "-EM-"),              // Critical only
        receiver("333", "18:00:00", "23:00:00", 3, "-EM-"),              // off duty
        receiver("+85291234567", "00:00:00", "24:00:00", 3, "-DN-IP-"),  // international
    };
    const std::vector<SmsDelivery> deliveries = SendEventSms(port, kReady, receivers, warning());
    ASSERT_EQ(deliveries.size(), 2u);
    EXPECT_EQ(deliveries[0].receiver.m_strPhone, QStringLiteral("0912345678"));
    EXPECT_EQ(deliveries[0].result.status, SmsSendStatus::Sent);
    EXPECT_EQ(deliveries[1].result.status, SmsSendStatus::Sent);
    ASSERT_TRUE(modem.waitForMessages(2));
    const auto messages = modem.messages();
    // Each template token becomes one line ending in "\n". "Alarm" is kept literally, DA gives the
    // date, EM the message, SE the severity, DN the name and IP the address.
    EXPECT_EQ(Received(messages[0], "0912345678"), QStringLiteral("Alarm\n12/05/2024\nOn Battery\n<Warning>\x1A"));
    EXPECT_EQ(Received(messages[1], "85291234567"), QStringLiteral("UPS-1\n192.168.1.20\n\x1A"));
}

TEST_F(SmsSenderTest, ALongMessageGoesOutInNumberedParts)
{
    PtyModem modem;
    Attach(modem);
    SmsEvent event = warning();
    event.message = QStringLiteral("\u4e2d").repeated(100);
    const std::vector<SmsDelivery> deliveries =
        SendEventSms(port, kReady, {receiver("5551234", "00:00:00", "24:00:00", 3, "-EM-")}, event);
    ASSERT_EQ(deliveries.size(), 1u);
    EXPECT_EQ(deliveries[0].result.partsSent, 2);
    const auto messages = modem.messages();
    ASSERT_EQ(messages.size(), 2u);
    // 100 units plus "\n\x1A" make 102. The first part carries 59 units and the second 43, each
    // followed by its "(1of2)" or "(2of2)" marker.
    const QString text = event.message + QStringLiteral("\n\x1A");
    EXPECT_EQ(Received(messages[0], "5551234"), text.left(59) + QStringLiteral("(1of2)"));
    EXPECT_EQ(Received(messages[1], "5551234"), text.mid(59) + QStringLiteral("(2of2)"));
}

TEST_F(SmsSenderTest, SlowAnswersInPiecesStillCount)
{
    // The modem waits 300 ms, then answers in 2-byte pieces 20 ms apart. The sender has to gather
    // partial reads until the final result line arrives.
    PtyModem::Options options;
    options.answerDelay = 300ms;
    options.pieceSize = 2;
    options.pieceGap = 20ms;
    PtyModem modem(options);
    Attach(modem);
    EXPECT_EQ(SendSms(port, kReady, QStringLiteral("Hi"), QStringLiteral("123")).status, SmsSendStatus::Sent);
}

struct FailureCase
{
    const char *name;
    PtyModem::Options options;
    SmsSendStatus status;
    int errorCode;
    size_t messages;  // PDUs the modem took
};

class SendFailures : public SmsSenderTest, public testing::WithParamInterface<FailureCase> {};

TEST_P(SendFailures, AreReportedAndLogged)
{
    const FailureCase &c = GetParam();
    FastClock fast;  // the modem's silence is waited out ten times faster
    PtyModem modem(c.options);
    Attach(modem);
    // 100 units need two parts. A failure on the first part stops the send, so there is one
    // AT+CMGS command and no part counts as sent.
    const SmsSendResult result = SendSms(port, kReady, QString(100, u'x'), QStringLiteral("123456789"));
    EXPECT_EQ(result.status, c.status);
    EXPECT_EQ(result.errorCode, c.errorCode);
    EXPECT_EQ(result.partsSent, 0);  // the second part is not tried
    EXPECT_EQ(result.parts, 2);
    EXPECT_EQ(modem.messages().size(), c.messages);
    EXPECT_EQ(modem.commands().size(), 1u);
    // Each failure writes a log line starting with this text.
    EXPECT_TRUE(SmsLogBytes().startsWith("Send Short Message Fail ! Data=")) << SmsLogBytes().constData();
}

// Builds modem options: replies maps a command to the answer it gets, and raw holds bytes that are
// written exactly as given.
PtyModem::Options with(std::map<std::string, std::string> replies, std::map<std::string, std::string> raw = {})
{
    PtyModem::Options options;
    options.replies = std::move(replies);
    options.rawReplies = std::move(raw);
    return options;
}

// The modem sends garbage after AT+CMGS instead of the prompt. The sender reports NoPrompt and
// never writes the PDU.
PtyModem::Options babbling()
{
    PtyModem::Options options;
    options.babbleAfter = "AT+CMGS";
    return options;
}

PtyModem::Options locked()
{
    PtyModem::Options options;
    // A modem with a PIN refuses the command with code 311 before any prompt.
    options.pin = "1234";
    return options;
}

INSTANTIATE_TEST_SUITE_P(
    Modem, SendFailures,
    testing::Values(FailureCase{"CmsError", with({{"AT+CMGS", "+CMS ERROR: 500"}}), SmsSendStatus::Refused, 500, 1},
                    FailureCase{"Error", with({{"AT+CMGS", "ERROR"}}), SmsSendStatus::Refused, -1, 1},
                    FailureCase{"Silence", with({{"AT+CMGS", ""}}), SmsSendStatus::NoAnswer, -1, 1},
                    FailureCase{"StopsMidLine", with({}, {{"AT+CMGS", "\r\n+CMGS: 5\r\n\r\nO"}}), SmsSendStatus::NoAnswer, -1, 1},
                    // no prompt: the PDU is never written
                    FailureCase{"LockedCard", locked(), SmsSendStatus::Refused, 311, 0},
                    FailureCase{"Garbage", babbling(), SmsSendStatus::NoPrompt, -1, 0}),
    [](const testing::TestParamInfo<FailureCase> &info) { return std::string(info.param.name); });

TEST_F(SmsSenderTest, NothingIsWrittenWithoutAReadyModemOrAGoodNumber)
{
    PtyModem modem;
    Attach(modem);
    const QList<PhoneSet> everyone = {receiver("123", "00:00:00", "24:00:00", 3, "-EM-")};
    // None of these three statuses lets a send start, for either a single send or an event send.
    for (const SmsModemStatus status : {SmsModemStatus{0, false}, SmsModemStatus{1, true}, SmsModemStatus{}}) {
        EXPECT_EQ(SendSms(port, status, QStringLiteral("Hi"), QStringLiteral("123")).status, SmsSendStatus::NoModem);
        EXPECT_TRUE(SendEventSms(port, status, everyone, warning()).empty());
    }
    // A blank number, or one containing a carriage return, is refused as BadMessage before any
    // command reaches the modem.
    EXPECT_EQ(SendSms(port, kReady, QStringLiteral("Hi"), QStringLiteral(" ")).status, SmsSendStatus::BadMessage);
    EXPECT_EQ(SendSms(port, kReady, QStringLiteral("Hi"), QStringLiteral("12\r34")).status, SmsSendStatus::BadMessage);
    EXPECT_TRUE(modem.commands().empty());
}

} // namespace
