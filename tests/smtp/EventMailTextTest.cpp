// What an event mail says, whom it reaches, and the error texts' ids.
#include "notify/EventMailError.h"
#include "notify/EventMailText.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

// Severity 4 renders as "Warning". The fields contain spaces and dots, so the joining in subjects
// stays visible.
TrapSet warningFromRack3()
{
    TrapSet event;
    event.m_strName = "Rack 3";
    event.m_strIP = "192.168.1.20";
    event.m_strDate = "13/12/2025";
    event.m_strTime = "10:04:05";
    event.m_strMessage = "The UPS has switched to battery backup power.";
    event.m_cSeverity = 4;
    return event;
}

TEST(EventMailSubject, FromTheTemplate)
{
    const TrapSet event = warningFromRack3();
    const std::vector<std::pair<QString, QString>> cases = {
        {"UPS-DN-SE-", "UPS Rack 3 Warning "},
        {"-", ""},
        {"-DN-IP-EM-SE-", "Rack 3 192.168.1.20 The UPS has switched to battery backup power. Warning "},
        {"Alarm-EM-", "Alarm The UPS has switched to battery backup power. "},
        // Tags in any order and text around them change nothing.
        {"X-SE-junk-DN-", "X Rack 3 Warning "},
        {"NoDash", "NoDash "},
        {"-dn-", ""},
    };
    // The subject is the prefix, then the DN, IP, EM and SE fields in that fixed order, each
    // followed by one space. An empty prefix adds nothing. Tags are matched case-sensitively, so
    // "-dn-" yields an empty subject.
    for (const auto &[subjectTemplate, subject] : cases)
        EXPECT_EQ(ComposeEventMailSubject(subjectTemplate, event), subject) << subjectTemplate.toStdString();

    TrapSet critical = event;
    critical.m_cSeverity = 5;
    EXPECT_EQ(ComposeEventMailSubject("-SE-", critical), QString("Critical "));
    critical.m_cSeverity = 3;
    EXPECT_EQ(ComposeEventMailSubject("-SE-", critical), QString("Information "));
}

TEST(EventMailBody, Exactly)
{
    // Lines are CRLF-separated, with an empty line before Severity and no CRLF after it.
    EXPECT_EQ(ComposeEventMailBody(warningFromRack3()),
              QString("Date: 13/12/2025\r\nTime: 10:04:05\r\nUPS Name: Rack 3\r\nIP Address: 192.168.1.20\r\n"
                      "Trap Event: The UPS has switched to battery backup power.\r\n\r\nSeverity: Warning"));
    EXPECT_EQ(TestMailBody(), QString("Velmora Test."));
}

TEST(EventMailReceiversTest, ByMinimumSeverityAndEnabled)
{
    const auto receiver = [](const char *address, uint8_t minimum, int enabled) {
        RecvAccountSet r;
        r.m_strAddress = address;
        r.m_cMinSeverity = minimum;
        r.m_nEnabled = enabled;
        return r;
    };
    const std::vector<RecvAccountSet> list = {receiver("info@x", 3, 1), receiver("crit@x", 5, 1),
                                              receiver("warn@x", 4, 1), receiver("off@x", 3, 0),
                                              receiver("on@x", 4, -1)};
    const auto addresses = [&](uint8_t severity) {
        QStringList out;
        for (const RecvAccountSet &r : EventMailReceivers(list, severity))
            out << r.m_strAddress;
        return out;
    };
    // A receiver gets the mail when its minimum is at most the event's severity and its enabled
    // flag is non-zero, so -1 counts as on. The list order is kept. At severity 4, crit@x (minimum
    // 5) and off@x (disabled) drop out.
    EXPECT_EQ(addresses(4), (QStringList{"info@x", "warn@x", "on@x"}));
    EXPECT_EQ(addresses(5), (QStringList{"info@x", "crit@x", "warn@x", "on@x"}));
    EXPECT_EQ(addresses(3), (QStringList{"info@x"}));
    EXPECT_TRUE(EventMailReceivers({}, 5).empty());
}

TEST(SmtpErrorTranslation, IdsInTableOrder)
{
    // Each known text maps to a fixed id.
    EXPECT_EQ(SmtpErrorStringId("Unable to initialise winsock2"), 60937u);
    EXPECT_EQ(SmtpErrorStringId("Unable to determine remote server"), 60942u);
    EXPECT_EQ(SmtpErrorStringId("Undefined recipent mail"), 60951u);
    EXPECT_EQ(SmtpErrorStringId("Invalid user login or password"), 60954u);
    EXPECT_EQ(SmtpErrorStringId("Error in message body"), 60967u);
    EXPECT_EQ(SmtpErrorStringId("Bad login or password"), 60972u);
    EXPECT_EQ(SmtpErrorStringId("SSL problem"), 60979u);
    EXPECT_EQ(SmtpErrorStringId("AUTH LOGIN is not supported by the server"), 60981u);
    EXPECT_EQ(SmtpErrorStringId("Undefined error id"), 60982u);
    // Exact and case-sensitive; markers and other texts stay as they are.
    for (const char *text : {"ssl problem", "SSL problem ", "NTLM", "OLD", ""})
        EXPECT_FALSE(SmtpErrorStringId(text)) << text;
    // A text with no id is returned unchanged.
    EXPECT_EQ(TranslateSmtpError("Something else"), QString("Something else"));
}

} // namespace
