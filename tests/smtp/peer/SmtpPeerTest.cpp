// The mail kits and their cascade against aiosmtpd, each test in its own
// network namespace: what arrives, or which error ends the attempt.
#include "platform/smtp/MailCascade.h"
#include "tests/harness/NetNamespace.h"
#include "tests/harness/SmtpServer.h"
#include "tests/harness/StartTlsStripper.h"
#include "tests/harness/TempDir.h"
#include "tests/harness/TimeScale.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <atomic>
#include <netinet/in.h>
#include <optional>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

using namespace platform;
using harness::SmtpServer;

namespace {

const char *const kReceiver = "ops@example.com";
// The subject ends in a space, and expectEventMail compares it exactly, so any kit that trims the
// header fails.
const char *const kEventSubject = "UPS Rack 3 Warning ";
// The body already uses CRLF and holds a blank line. expectEventMail expects it back unchanged
// apart from one CRLF added at the end.
const char *const kEventBody = "Date: 13/12/2025\r\nTime: 10:04:05\r\nUPS Name: Rack 3\r\nIP Address: 192.168.1.20\r\n"
                               "Trap Event: The UPS has switched to battery backup power.\r\n\r\nSeverity: Warning";

// Adds to the network-namespace base a fixed set of mail settings, a counted NTLM login source and
// control of SSL_CERT_FILE. The certificate file is process-wide, so the fixture must put it back
// after each test.
class SmtpPeerTest : public harness::NetNamespaceTest
{
protected:
    // Restores the value saved by trust(), or unsets the variable if it was not set before.
    // Without this, a later test would trust this test's CA.
    void TearDown() override
    {
        if (m_oldCertFile)
            qputenv("SSL_CERT_FILE", *m_oldCertFile);
        else
            qunsetenv("SSL_CERT_FILE");
        NetNamespaceTest::TearDown();
    }

    // The server's CA is the one the client trusts.
    void trust(const std::string &caFile)
    {
        // Only the first call in a test saves the prior value. Later calls would otherwise record
        // this test's own CA file as the one to restore.
        if (!m_oldCertFile && qEnvironmentVariableIsSet("SSL_CERT_FILE"))
            m_oldCertFile = qgetenv("SSL_CERT_FILE");
        qputenv("SSL_CERT_FILE", QByteArray::fromStdString(caFile));
    }

    static MailSettings settings(const char *port = "25", const char *server = "127.0.0.2")
    {
        MailSettings s;
        s.authenticate = true;
        s.user = "velmora";
        s.password = "mail-pass-1";
        s.server = server;
        s.senderName = "Velmora Alarm";
        s.senderAddress = "alarm@velmora.test";
        s.port = port;
        s.timeouts = {std::chrono::seconds(3), std::chrono::seconds(5), std::chrono::seconds(5)};
        return s;
    }

    static MailJob eventJob()
    {
        // An event job: MailKind::Event to the receiver, with the fixed subject and body.
        return {MailKind::Event, kReceiver, kEventSubject, kEventBody};
    }

    // The NTLM kit's login as the registry would give it.
    NtlmLoginSource login(const char *password = "mail-pass-1")
    {
        // Each call of the returned source adds one to m_loginReads, so a test can tell whether
        // the cascade asked for the NTLM login at all, and how often. The lambda captures this, so
        // it must not outlive the fixture.
        return [this, password]() -> std::optional<SmtpLogin> {
            ++m_loginReads;
            return SmtpLogin{"velmora", password};
        };
    }

    int m_loginReads = 0;

private:
    std::optional<QByteArray> m_oldCertFile;
};

// Checks what every delivered event mail shares. The envelope sender is the settings address and
// the envelope has exactly one recipient. To is the bare receiver address, a Date header exists
// and the Content-Type is as the server reports it. The body arrives with one trailing CRLF added.
void expectEventMail(const SmtpServer::Mail &mail)
{
    EXPECT_EQ(mail.mailFrom, "alarm@velmora.test");
    EXPECT_EQ(mail.rcptTo, std::vector<std::string>{kReceiver});
    EXPECT_EQ(mail.header("Subject"), kEventSubject);
    EXPECT_EQ(mail.header("To"), kReceiver);
    EXPECT_TRUE(mail.header("Date"));
    EXPECT_EQ(mail.header("Content-Type"), "text/plain; charset=\"UTF-8\"");
    EXPECT_EQ(mail.body, std::string(kEventBody) + "\r\n");
}

// Failure text for assertions: the step as a number, the first kit's error number and the plain
// kit's last server response.
std::string outcomeText(const MailOutcome &outcome)
{
    return "step " + std::to_string(int(outcome.step)) + ", first kit " + std::to_string(outcome.firstKitError.GetErrorNum())
           + ", response " + outcome.plainKitResponse.toStdString();
}

// With authentication off, the outcome is a plain-kit send on the configured port 2525 and the
// NTLM login is never read. The mail arrives without TLS or an authenticated user, and an event's
// From header carries the address alone.
TEST_F(SmtpPeerTest, PlainKitAloneWithoutAuthentication)
{
    // The port the settings give is used without authentication too.
    SmtpServer server({.port = 2525, .tls = SmtpServer::Tls::None, .auth = SmtpServer::Auth::None});
    MailSettings s = settings("2525");
    s.authenticate = false;
    const MailOutcome outcome = SendMailCascade(s, eventJob(), login());
    ASSERT_EQ(outcome.step, MailStep::PlainKitSent) << outcomeText(outcome);
    EXPECT_EQ(m_loginReads, 0);
    EXPECT_EQ(outcome.loginSkipped, LoginSkip::No) << "no login was asked for";

    const auto mails = server.waitForMails(1);
    ASSERT_EQ(mails.size(), 1u);
    expectEventMail(mails[0]);
    EXPECT_FALSE(mails[0].tls);
    EXPECT_EQ(mails[0].authUser, "");
    EXPECT_EQ(mails[0].header("From"), "alarm@velmora.test");  // the address alone for an event
    EXPECT_EQ(mails[0].header("X-Mailer"), "Velmora");
}

// Runs the first-kit test once per AUTH mechanism listed in INSTANTIATE_TEST_SUITE_P.
class SmtpMechanismTest : public SmtpPeerTest, public testing::WithParamInterface<const char *>
{
};

TEST_P(SmtpMechanismTest, FirstKitAfterStartTls)
{
    // The server offers only the parameter's mechanism and otherwise keeps its default options.
    // The client trusts the server's CA so the TLS handshake after STARTTLS can succeed.
    SmtpServer server({.mechanisms = {GetParam()}});
    trust(server.caFile());
    const MailOutcome outcome = SendMailCascade(settings("25"), eventJob(), login());
    ASSERT_EQ(outcome.step, MailStep::FirstKitSent) << outcomeText(outcome) << server.log();
    EXPECT_FALSE(outcome.sentInClear);
    EXPECT_EQ(outcome.loginSkipped, LoginSkip::No);

    const auto mails = server.waitForMails(1);
    ASSERT_EQ(mails.size(), 1u);
    expectEventMail(mails[0]);
    EXPECT_TRUE(mails[0].tls);
    EXPECT_EQ(mails[0].authUser, "velmora");
    // The first kit writes the sender's display name into From, unlike the plain kit's bare
    // address for an event.
    EXPECT_EQ(mails[0].header("From"), "Velmora Alarm <alarm@velmora.test>");
    EXPECT_EQ(mails[0].header("X-Priority"), "3 (Normal)");
    EXPECT_EQ(mails[0].header("X-Mailer"), "The Bat! (v3.02) Professional");
    // The password must not appear anywhere in the stored message data.
    EXPECT_EQ(mails[0].data.find("mail-pass-1"), std::string::npos);
}

// gtest parameter names may hold only letters, digits and underscores, so "CRAM-MD5" is renamed
// "CRAM_MD5".
INSTANTIATE_TEST_SUITE_P(Mechanisms, SmtpMechanismTest, testing::Values("LOGIN", "PLAIN", "CRAM-MD5"),
                         [](const auto &info) { return std::string(info.param == std::string("CRAM-MD5") ? "CRAM_MD5" : info.param); });

// On port 465 TLS starts at the connect rather than through STARTTLS. The first kit must still
// authenticate and deliver under TLS.
TEST_F(SmtpPeerTest, Port465IsTlsFromTheConnect)
{
    SmtpServer server({.port = 465, .tls = SmtpServer::Tls::Implicit});
    trust(server.caFile());
    const MailOutcome outcome = SendMailCascade(settings("465"), eventJob(), login());
    ASSERT_EQ(outcome.step, MailStep::FirstKitSent) << outcomeText(outcome) << server.log();
    const auto mails = server.waitForMails(1);
    ASSERT_EQ(mails.size(), 1u);
    EXPECT_TRUE(mails[0].tls);
    EXPECT_EQ(mails[0].authUser, "velmora");
}

// A test mail's receiver goes only into the envelope. RCPT TO names it, yet the data never
// contains the address and there is no Bcc header. To reads "undisclosed-recipients:;".
TEST_F(SmtpPeerTest, TestMailGoesToItsReceiverAsBcc)
{
    SmtpServer server;
    trust(server.caFile());
    const MailJob job{MailKind::Test, kReceiver, "Velmora-Velmora Test.-", "Velmora Test."};
    const MailOutcome outcome = SendMailCascade(settings(), job, login());
    ASSERT_EQ(outcome.step, MailStep::FirstKitSent) << outcomeText(outcome) << server.log();

    const auto mails = server.waitForMails(1);
    ASSERT_EQ(mails.size(), 1u);
    EXPECT_EQ(mails[0].rcptTo, std::vector<std::string>{kReceiver});
    EXPECT_EQ(mails[0].data.find(kReceiver), std::string::npos) << mails[0].data;
    EXPECT_FALSE(mails[0].header("Bcc"));
    EXPECT_EQ(mails[0].header("To"), "undisclosed-recipients:;");
    EXPECT_EQ(mails[0].header("Subject"), "Velmora-Velmora Test.-");
    EXPECT_EQ(mails[0].body, "Velmora Test.\r\n");
}

// A listener between us and the server removes STARTTLS from its offer.
// No kit may then log in by any mechanism: each of them lets the listener
// recover the password (CRAM-MD5 and NTLM by guessing against the captured
// exchange).
TEST_F(SmtpPeerTest, NoLoginByAnyMechanismWhenStartTlsIsStripped)
{
    for (const char *mechanism : {"CRAM-MD5", "NTLM", "LOGIN", "PLAIN"}) {
        SmtpServer server({.port = 587, .authBeforeStartTls = true, .mechanisms = {mechanism, "LOGIN", "PLAIN"}});
        trust(server.caFile());
        harness::StartTlsStripper stripper({.port = 587, .upstreamPort = 587});
        const MailOutcome outcome = SendMailCascade(settings("587", "127.0.0.3"), eventJob(), login());
        EXPECT_EQ(outcome.firstKitError.GetErrorNum(), 416) << mechanism;
        EXPECT_EQ(outcome.ntlmKitError, SmtpError::LoginNeedsTls) << mechanism << ": " << outcomeText(outcome);
        // The plain kit has no login, and this server wants one.
        EXPECT_EQ(outcome.step, MailStep::PlainKitSendFailed) << mechanism << ": " << outcomeText(outcome);
        EXPECT_TRUE(server.mails().empty());
        // The stripper's record of client lines must show the EHLO but no AUTH command at all, so
        // no credentials crossed the unencrypted link.
        const std::string seen = stripper.clientLines();
        EXPECT_NE(seen.find("EHLO"), std::string::npos) << seen;
        EXPECT_EQ(seen.find("AUTH"), std::string::npos) << mechanism << ":\n" << seen;
    }
}

// With neither TLS nor AUTH offered, the first kit fails with 416 and the NTLM kit delivers in the
// clear. The outcome marks this with sentInClear and LoginSkip::NotOffered. This kit writes a bare
// "3" as X-Priority and no X-Mailer header.
TEST_F(SmtpPeerTest, ServerWithoutTlsOrLoginGetsTheMailInTheClearAndSaysSo)
{
    SmtpServer server({.tls = SmtpServer::Tls::None, .auth = SmtpServer::Auth::None});
    const MailOutcome outcome = SendMailCascade(settings(), eventJob(), login());
    ASSERT_EQ(outcome.step, MailStep::NtlmKitSent) << outcomeText(outcome) << server.log();
    EXPECT_EQ(outcome.firstKitError.GetErrorNum(), 416);
    EXPECT_TRUE(outcome.sentInClear);
    EXPECT_EQ(outcome.loginSkipped, LoginSkip::NotOffered);

    const auto mails = server.waitForMails(1);
    ASSERT_EQ(mails.size(), 1u);
    expectEventMail(mails[0]);
    EXPECT_FALSE(mails[0].tls);
    EXPECT_EQ(mails[0].authUser, "");
    EXPECT_EQ(mails[0].header("From"), "Velmora Alarm <alarm@velmora.test>");
    EXPECT_EQ(mails[0].header("X-Priority"), "3");
    EXPECT_FALSE(mails[0].header("X-Mailer"));
}

// STARTTLS but no AUTH: the first kit sends under TLS, and the outcome
// tells that the login it was given never reached the server.
TEST_F(SmtpPeerTest, ServerWithoutLoginTakesTheFirstKitsMailAndSaysSo)
{
    // STARTTLS is still offered here; only AUTH is missing.
    SmtpServer server({.auth = SmtpServer::Auth::None});
    trust(server.caFile());
    const MailOutcome outcome = SendMailCascade(settings(), eventJob(), login());
    ASSERT_EQ(outcome.step, MailStep::FirstKitSent) << outcomeText(outcome) << server.log();
    EXPECT_FALSE(outcome.sentInClear);
    EXPECT_EQ(outcome.loginSkipped, LoginSkip::NotOffered);
    const auto mails = server.waitForMails(1);
    ASSERT_EQ(mails.size(), 1u);
    EXPECT_TRUE(mails[0].tls);
    EXPECT_EQ(mails[0].authUser, "");
}

// A login source that yields no value stops the outcome at NtlmLoginUnavailable rather than at any
// plain-kit step. endsWalk() reports it as final, and no mail reaches the server.
TEST_F(SmtpPeerTest, NtlmLoginUnreadableEndsTheWalk)
{
    SmtpServer server({.tls = SmtpServer::Tls::None, .mechanisms = {"CRAM-MD5"}});
    const MailOutcome outcome = SendMailCascade(settings(), eventJob(), [] { return std::optional<SmtpLogin>(); });
    EXPECT_EQ(outcome.step, MailStep::NtlmLoginUnavailable);
    EXPECT_TRUE(outcome.endsWalk());
    EXPECT_TRUE(server.mails().empty());
}

// An unrecognised mechanism makes the first kit fail with 417 without reading the NTLM login. The
// outcome then records the plain kit's 530 refusal and LoginSkip::KitHasNone. Unlike an unreadable
// login, this does not end the walk.
TEST_F(SmtpPeerTest, UnknownMechanismOnlyLeadsToThePlainKit)
{
    SmtpServer server({.mechanisms = {"XOAUTH9"}});
    trust(server.caFile());
    const MailOutcome outcome = SendMailCascade(settings(), eventJob(), login());
    EXPECT_EQ(outcome.firstKitError.GetErrorNum(), 417);
    EXPECT_EQ(m_loginReads, 0);
    // The plain kit goes without a login, which this server requires.
    ASSERT_EQ(outcome.step, MailStep::PlainKitSendFailed) << outcomeText(outcome);
    EXPECT_TRUE(outcome.plainKitResponse.startsWith("530")) << outcome.plainKitResponse.toStdString();
    EXPECT_EQ(outcome.loginSkipped, LoginSkip::KitHasNone);
    EXPECT_FALSE(outcome.endsWalk());
}

// With only NTLM offered, the first kit fails with 306 and the NTLM kit then logs in and delivers.
TEST_F(SmtpPeerTest, NtlmOnlyServerGetsTheNtlmKit)
{
    SmtpServer server({.mechanisms = {"NTLM"}});
    trust(server.caFile());
    const MailOutcome outcome = SendMailCascade(settings(), eventJob(), login());
    ASSERT_EQ(outcome.step, MailStep::NtlmKitSent) << outcomeText(outcome) << server.log();
    EXPECT_EQ(outcome.firstKitError.GetErrorNum(), 306);

    const auto mails = server.waitForMails(1);
    ASSERT_EQ(mails.size(), 1u);
    expectEventMail(mails[0]);
    EXPECT_EQ(mails[0].authUser, "velmora");
    EXPECT_TRUE(mails[0].tls);  // STARTTLS taken as offered
    EXPECT_FALSE(outcome.sentInClear);
}

// The server's log confirms that it refused the NTLM login itself. So BadLogin reflects the
// server's answer, and the plain kit fails after it as well.
TEST_F(SmtpPeerTest, NtlmWithAWrongPasswordFails)
{
    SmtpServer server({.mechanisms = {"NTLM"}});
    trust(server.caFile());
    const MailOutcome outcome = SendMailCascade(settings(), eventJob(), login("wrong"));
    EXPECT_EQ(outcome.firstKitError.GetErrorNum(), 306);
    EXPECT_EQ(outcome.ntlmKitError, SmtpError::BadLogin);
    EXPECT_EQ(outcome.step, MailStep::PlainKitSendFailed) << outcomeText(outcome);
    EXPECT_NE(server.log().find("NTLM login of 'velmora' refused"), std::string::npos) << server.log();
    EXPECT_TRUE(server.mails().empty());
}

// A login refused by the server stops the outcome at FirstKitFailed. The NTLM login is never read,
// so no further kit tried.
TEST_F(SmtpPeerTest, RefusedLoginIsTheFirstKitsError)
{
    SmtpServer server({.auth = SmtpServer::Auth::Refused});
    trust(server.caFile());
    const MailOutcome outcome = SendMailCascade(settings(), eventJob(), login());
    ASSERT_EQ(outcome.step, MailStep::FirstKitFailed) << outcomeText(outcome);
    EXPECT_EQ(outcome.firstKitError.DescribeError(), QByteArray("Bad login or password"));
    EXPECT_EQ(m_loginReads, 0);
    EXPECT_TRUE(server.mails().empty());
}

// The server drops the connection during DATA, so every kit fails. The NTLM login is read exactly
// once. The plain kit's last response is the 354 that invited the data it could not finish.
TEST_F(SmtpPeerTest, ServerClosingMidDataFailsEveryKit)
{
    SmtpServer server({.auth = SmtpServer::Auth::None, .closeMidData = true});
    trust(server.caFile());
    const MailOutcome outcome = SendMailCascade(settings(), eventJob(), login());
    EXPECT_EQ(outcome.firstKitError.GetErrorNum(), 400);
    EXPECT_EQ(m_loginReads, 1);
    ASSERT_EQ(outcome.step, MailStep::PlainKitSendFailed) << outcomeText(outcome);
    EXPECT_TRUE(outcome.plainKitResponse.startsWith("354")) << outcome.plainKitResponse.toStdString();
    EXPECT_TRUE(server.mails().empty());
}

TEST_F(SmtpPeerTest, RefusedConnectionEndsTheWalk)
{
    const MailOutcome outcome = SendMailCascade(settings("587", "127.0.0.9"), eventJob(), login());
    EXPECT_EQ(outcome.firstKitError.GetErrorNum(), 109);
    EXPECT_EQ(outcome.firstKitError.DescribeError(), QByteArray("OLD"));
    EXPECT_EQ(outcome.step, MailStep::PlainKitConnectFailed);
    EXPECT_TRUE(outcome.plainKitResponse.isEmpty());
    EXPECT_TRUE(outcome.endsWalk());
}

// A refused certificate is an "SSL problem" that says what is wrong with it,
// after STARTTLS and with TLS from the connect alike.
TEST_F(SmtpPeerTest, RefusedCertificateIsAnSslProblemThatSaysWhy)
{
    // Each case breaks the server certificate in one way. "untrusted" trusts an empty CA file. The
    // name case issues the certificate only for "mail.test" while the client connects to the
    // configured server address. "expired" backdates the validity.
    const struct
    {
        const char *what;
        std::vector<std::string> names;
        bool expired;
        bool trusted;
        TlsCertificateProblem problem;
    } cases[] = {
        {"untrusted", {}, false, false, TlsCertificateProblem::NotTrusted},
        {"made out to another name", {"mail.test"}, false, true, TlsCertificateProblem::NameMismatch},
        {"expired", {}, true, true, TlsCertificateProblem::Expired},
    };
    harness::TempDir empty;
    for (const auto &c : cases) {
        // Every case runs once with STARTTLS on port 25 and once with TLS from the connect on port
        // 465. Both runs must report the same certificate problem.
        for (const SmtpServer::Tls tls : {SmtpServer::Tls::StartTls, SmtpServer::Tls::Implicit}) {
            const bool implicit = tls == SmtpServer::Tls::Implicit;
            SmtpServer server({.port = uint16_t(implicit ? 465 : 25), .tls = tls, .certificateNames = c.names,
                               .certificateExpired = c.expired});
            // An empty CA file makes the client trust no certificate at all.
            trust(c.trusted ? server.caFile() : empty.write("ca.pem", ""));
            const MailOutcome outcome = SendMailCascade(settings(implicit ? "465" : "25"), eventJob(), login());
            ASSERT_EQ(outcome.step, MailStep::FirstKitFailed) << c.what << ", " << outcomeText(outcome);
            EXPECT_EQ(outcome.firstKitError.DescribeError(), QByteArray("SSL problem")) << c.what;
            EXPECT_EQ(outcome.firstKitError.CertificateProblem(), c.problem) << c.what << (implicit ? ", port 465" : "");
            EXPECT_TRUE(server.mails().empty());
        }
    }
}

// A hostile peer of our own: listens on 127.0.0.3:25 and, when `script` is
// set, answers each connection with it, repeated until the client goes.
class RawServer
{
public:
    // SO_REUSEADDR lets a loop bind the same address again right after the previous RawServer
    // closed. A failed bind or listen throws. Only a non-empty script starts the serving thread.
    // With an empty one the socket still listens, so connects complete that nobody answers.
    explicit RawServer(std::string script) : m_script(std::move(script))
    {
        m_fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(25);
        inet_pton(AF_INET, "127.0.0.3", &address.sin_addr);
        const int on = 1;
        setsockopt(m_fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        if (::bind(m_fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0 || ::listen(m_fd, 8) != 0)
            throw std::runtime_error("cannot listen on 127.0.0.3:25");
        if (!m_script.empty())
            m_thread = std::thread([this] { serve(); });
    }
    // Setting m_stop and then shutting down the listening socket wakes a blocked accept() with an
    // error, so serve() returns and the join can finish. The descriptor is closed only after the
    // join, so the thread never uses a closed descriptor.
    ~RawServer()
    {
        m_stop = true;
        ::shutdown(m_fd, SHUT_RDWR);
        if (m_thread.joinable())
            m_thread.join();
        ::close(m_fd);
    }
    // Bytes the kernel accepted from send(), summed over every connection this server served.
    size_t bytesSent() const { return m_sent; }

private:
    void serve()
    {
        // Each accepted client gets the script resent until send() fails or m_stop is set.
        // MSG_NOSIGNAL turns a closed peer into a send() error instead of a SIGPIPE that would end
        // the test process.
        while (!m_stop) {
            const int client = ::accept(m_fd, nullptr, nullptr);
            if (client < 0)
                return;
            // A small send buffer: what is counted as sent is then close to what
            // the client took, not what the system queued for it (megabytes on a
            // loopback link whose buffers grow with the load).
            const int sendBuffer = 64 * 1024;
            setsockopt(client, SOL_SOCKET, SO_SNDBUF, &sendBuffer, sizeof sendBuffer);
            while (!m_stop) {
                const ssize_t n = ::send(client, m_script.data(), m_script.size(), MSG_NOSIGNAL);
                if (n <= 0)
                    break;
                m_sent += size_t(n);
            }
            ::close(client);
        }
    }

    std::string m_script;
    int m_fd = -1;
    // Atomic because the destructor sets it on the test thread while serve() reads it.
    std::atomic<bool> m_stop{false};
    // Atomic because serve() adds to it while bytesSent() reads it from the test thread.
    std::atomic<size_t> m_sent{0};
    std::thread m_thread;
};

TEST_F(SmtpPeerTest, SilentServerTimesOut)
{
    RawServer silent("");  // the kernel completes the connect; no one greets
    MailSettings s = settings("25", "127.0.0.3");
    // Only the reply timeout is shortened to 400 ms, so an unanswered greeting must end the
    // attempt long before the 3-second settings timeouts.
    s.timeouts.reply = std::chrono::milliseconds(400);
    QElapsedTimer timer;
    timer.start();
    const MailOutcome outcome = SendMailCascade(s, eventJob(), login());
    EXPECT_EQ(outcome.firstKitError.GetErrorNum(), 403);
    EXPECT_EQ(outcome.step, MailStep::PlainKitConnectFailed);
    // The bound is scaled by harness::stretched, and the whole cascade, every kit included, must
    // finish inside it.
    EXPECT_LT(timer.elapsed(), harness::stretched(std::chrono::seconds(3)).count());
}

TEST_F(SmtpPeerTest, EndlessReplyIsRefusedNotStored)
{
    // Continuation lines without end, and one line without end.
    for (const std::string &script : {"220-mail.test " + std::string(100, 'x') + "\r\n", std::string(1000, 'x')}) {
        RawServer flood(script);
        const MailOutcome outcome = SendMailCascade(settings("25", "127.0.0.3"), eventJob(), login());
        EXPECT_EQ(outcome.firstKitError.DescribeError(), QByteArray("Undefined xyz SMTP response")) << script;
        EXPECT_EQ(outcome.step, MailStep::FirstKitFailed);
        // What was read is bounded by the reply limits, not by the server.
        EXPECT_LT(flood.bytesSent(), 2u * 1024 * 1024);
    }
}

} // namespace
