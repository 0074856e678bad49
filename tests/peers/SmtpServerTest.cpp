// The mail server takes mail from a real client (curl) under each of the
// security and login offers a mail server can make, and keeps it for the
// test.
#include "tests/harness/NetNamespace.h"
#include "tests/harness/SmtpServer.h"

#include <gtest/gtest.h>

using namespace harness;

namespace {

// Headers and body in CRLF lines. Tests look for the Subject line in the stored mail data.
const std::string kMessage = "From: Velmora <console@velmora.test>\r\nTo: ops@velmora.test\r\n"
                             "Subject: UPS on battery\r\n\r\nOn Battery\r\n";

// url picks the scheme (smtp or smtps) and the port. extra is appended after the fixed options.
struct Send
{
    std::string url;
    std::vector<std::string> extra;  // curl options
};

class SmtpServerTest : public NetNamespaceTest
{
protected:
    // The message goes to curl on stdin through --upload-file -. The server's CA is passed when it
    // has one, so curl can verify its certificate.
    CommandResult send(const SmtpServer &server, const Send &how)
    {
        std::vector<std::string> argv = {"curl", "-sS", "--url", how.url, "--mail-from", "console@velmora.test",
                                         "--mail-rcpt", "ops@velmora.test", "--upload-file", "-"};
        if (!server.caFile().empty())
            argv.insert(argv.end(), {"--cacert", server.caFile()});
        argv.insert(argv.end(), how.extra.begin(), how.extra.end());
        RunOptions options;
        options.input = kMessage;
        return runCommand(argv, options);
    }
};

TEST_F(SmtpServerTest, TakesMailAfterStartTlsAndLogin)
{
    SmtpServer server;
    // On a plain smtp URL, --ssl-reqd makes curl insist on STARTTLS and fail if the server cannot
    // provide it.
    const auto sent = send(server, {"smtp://127.0.0.2", {"--ssl-reqd", "--user", "velmora:mail-pass-1"}});
    ASSERT_EQ(sent.exitCode, 0) << sent.err << server.log();

    // Waits for one stored mail before its fields are checked.
    const auto mails = server.waitForMails(1);
    ASSERT_EQ(mails.size(), 1u);
    EXPECT_EQ(mails[0].mailFrom, "console@velmora.test");
    EXPECT_EQ(mails[0].rcptTo, std::vector<std::string>{"ops@velmora.test"});
    EXPECT_EQ(mails[0].authUser, "velmora");
    EXPECT_TRUE(mails[0].tls);
    EXPECT_NE(mails[0].data.find("Subject: UPS on battery\r\n"), std::string::npos) << mails[0].data;
}

TEST_F(SmtpServerTest, EachMechanismLogsInAndAWrongPasswordIsRefused)
{
    SmtpServer::Options options;
    options.mechanisms = {"LOGIN", "PLAIN", "CRAM-MD5"};
    SmtpServer server(options);
    // Each mechanism becomes a std::string, so "AUTH=" + mechanism forms a string; --login-options
    // makes curl use exactly that mechanism.
    for (const std::string mechanism : {"LOGIN", "PLAIN", "CRAM-MD5"}) {
        const auto sent = send(server, {"smtp://127.0.0.2", {"--ssl-reqd", "--user", "velmora:mail-pass-1",
                                                             "--login-options", "AUTH=" + mechanism}});
        EXPECT_EQ(sent.exitCode, 0) << mechanism << ": " << sent.err;
    }
    const auto refused = send(server, {"smtp://127.0.0.2", {"--ssl-reqd", "--user", "velmora:wrong"}});
    EXPECT_EQ(refused.exitCode, 67) << refused.err;  // login denied
    // Three mails come from the three successful logins; the refused login stored nothing.
    EXPECT_EQ(server.waitForMails(3).size(), 3u);
}

TEST_F(SmtpServerTest, TlsFromTheConnectOnItsOwnPort)
{
    SmtpServer::Options options;
    // Implicit TLS starts at the connection itself, which the smtps scheme on port 465 matches.
    options.tls = SmtpServer::Tls::Implicit;
    options.port = 465;
    SmtpServer server(options);
    const auto sent = send(server, {"smtps://127.0.0.2:465", {"--user", "velmora:mail-pass-1"}});
    ASSERT_EQ(sent.exitCode, 0) << sent.err << server.log();
    const auto mails = server.waitForMails(1);
    ASSERT_EQ(mails.size(), 1u);
    EXPECT_TRUE(mails[0].tls);
    EXPECT_EQ(mails[0].authUser, "velmora");
}

TEST_F(SmtpServerTest, AServerWithoutStartTlsTakesLoginInTheClear)
{
    SmtpServer::Options options;
    options.tls = SmtpServer::Tls::None;
    SmtpServer server(options);
    // 64 is curl's code when the TLS it required cannot be had, so nothing is sent. The next send,
    // without --ssl-reqd, logs in over plain text.
    EXPECT_EQ(send(server, {"smtp://127.0.0.2", {"--ssl-reqd", "--user", "velmora:mail-pass-1"}}).exitCode, 64);
    const auto sent = send(server, {"smtp://127.0.0.2", {"--user", "velmora:mail-pass-1"}});
    ASSERT_EQ(sent.exitCode, 0) << sent.err;
    const auto mails = server.waitForMails(1);
    ASSERT_EQ(mails.size(), 1u);
    EXPECT_FALSE(mails[0].tls);
    EXPECT_EQ(mails[0].authUser, "velmora");
}

TEST_F(SmtpServerTest, WithoutAuthItTakesAnonymousMail)
{
    SmtpServer::Options options;
    options.auth = SmtpServer::Auth::None;
    SmtpServer server(options);
    // With no --user, curl skips AUTH, and the mail is stored with an empty authUser.
    const auto sent = send(server, {"smtp://127.0.0.2", {"--ssl-reqd"}});
    ASSERT_EQ(sent.exitCode, 0) << sent.err;
    EXPECT_EQ(server.waitForMails(1).at(0).authUser, "");
}

TEST_F(SmtpServerTest, ARefusingServerDeniesEveryLogin)
{
    SmtpServer::Options options;
    options.auth = SmtpServer::Auth::Refused;
    SmtpServer server(options);
    // Every login is refused with curl's 67, so no mail is ever stored.
    EXPECT_EQ(send(server, {"smtp://127.0.0.2", {"--ssl-reqd", "--user", "velmora:mail-pass-1"}}).exitCode, 67);
    EXPECT_TRUE(server.mails().empty());
}

TEST_F(SmtpServerTest, OnlyAnUnknownMechanismLeavesNoWayIn)
{
    SmtpServer::Options options;
    options.mechanisms = {"XOAUTH9"};
    SmtpServer server(options);
    // The only mechanism offered is one curl cannot use, so it fails. The log shows the server did
    // offer it.
    EXPECT_NE(send(server, {"smtp://127.0.0.2", {"--ssl-reqd", "--user", "velmora:mail-pass-1"}}).exitCode, 0);
    EXPECT_NE(server.log().find("XOAUTH9"), std::string::npos) << server.log();
    EXPECT_TRUE(server.mails().empty());
}

} // namespace
