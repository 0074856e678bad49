/*
 * Runs the first mail kit and turns its result into text or a cascade marker. CSmtp's setters fill
 * a MailMessage and the settings for a session. Send() copies the message, adds the priority and
 * mailer headers, checks it, then opens an SmtpSession, sends and quits. The result comes back as
 * an ECSmtp, which carries a certificate problem only when TLS failed; its DescribeError() maps
 * the code to English text or to "NTLM" or "OLD".
 */
#include "platform/smtp/CSmtp.h"

#include "platform/core/AnsiCodePage.h"

#include <array>
#include <vector>

namespace platform {
namespace {

// A run of consecutive error codes from `first`: texts[i] belongs to code first + i.
struct CodeTexts
{
    int first;
    std::vector<const char *> texts;
};

// For example, code 203 lies in the run from 200 and gets its fourth text. Code 109 falls after
// the nine texts from 100 and before 110, so it matches no run; the runs do not overlap.
const std::array<CodeTexts, 8> kTexts = {{
    {100, {"Unable to initialise winsock2", "Wrong version of the winsock2", "Function send() failed",
           "Function recv() failed", "Function connect() failed", "Unable to determine remote server",
           "Invalid winsock2 socket", "Function hostname() failed", "Function ioctlsocket() failed"}},
    {110, {"Improper IPv4 address"}},
    {200, {"Undefined message header", "Undefined mail sender", "Undefined message subject",
           "Undefined at least one reciepent", "Undefined user login", "Undefined user password",
           "Invalid user login or password", "Server returned a bad digest MD5 response",
           "Unable to determine server name for digest MD5 response", "Undefined recipent mail"}},
    {300, {"Server returned error after sending MAIL FROM", "Server returned error after sending EHLO",
           "Server returned error after sending AUTH PLAIN", "Server returned error after sending AUTH LOGIN",
           "Server returned error after sending AUTH CRAM-MD5", "Server returned error after sending AUTH DIGEST-MD5"}},
    {307, {"Server returned error after sending MD5 DIGEST", "Server returned error after sending DATA",
           "Server returned error after sending QUIT", "Server returned error after sending RCPT TO",
           "Error in message body"}},
    {401, {"Server is not ready", "Server not responding"}},
    {404, {"File not exist", "Message is too big", "Bad login or password", "Undefined xyz SMTP response",
           "Lack of memory", "time() error", "RecvBuf is empty", "SendBuf is empty",
           "Specified line number is out of message size"}},
    {414, {"SSL problem", "Failed to send data block"}},
}};

// Indexed by priority - 1, so only priorities 1 to 5 have an entry.
const char *const kPriorities[] = {"1 (Highest)", "2 (High)", "3 (Normal)", "4 (Low)", "5 (Lowest)"};

// A recipient gets no display name, and its address is converted to the ANSI code page.
MailAddress ansiAddress(const QString &address)
{
    return {QString(), toAnsi(address)};
}

} // namespace

QByteArray ECSmtp::DescribeError() const
{
    if (m_code == 0)
        return {};
    // Only NTLM offered, the server closed while a reply was awaited, and
    // STARTTLS missing lead to the NTLM kit (413 is never raised).
    if (m_code == 306 || m_code == 400 || m_code == 413 || m_code == 416)
        return "NTLM";
    for (const CodeTexts &range : kTexts)
        if (m_code >= range.first && m_code < range.first + int(range.texts.size()))
            return range.texts[size_t(m_code - range.first)];
    // 109 (refused connection), 417 (no known AUTH mechanism) and every
    // code not listed lead to the plain kit.
    return "OLD";
}

void CSmtp::SetSMTPServer(const QString &server, uint16_t port, bool authenticate)
{
    m_server = server;
    m_port = port;
    m_authenticate = authenticate;
}

void CSmtp::AddRecipient(const QString &address)
{
    m_message.to.push_back(ansiAddress(address));
}

void CSmtp::AddBCCRecipient(const QString &address)
{
    m_message.bcc.push_back(ansiAddress(address));
}

void CSmtp::SetSenderMail(const QString &address)
{
    m_message.from.address = toAnsi(address);
}

ECSmtp CSmtp::Send()
{
    // Reset first, so a send that fails its check reports false rather than a stale value.
    m_loginSkipped = false;
    // Headers go on a copy, so m_message stays unchanged and a second Send does not add them
    // twice.
    MailMessage message = m_message;
    // A priority outside 1 to 5 adds no X-Priority header.
    if (m_priority >= 1 && m_priority <= 5)
        message.extraHeaders.emplace_back("X-Priority", QString::fromLatin1(kPriorities[m_priority - 1]));
    if (!m_mailer.isEmpty())
        message.extraHeaders.emplace_back("X-Mailer", m_mailer);
    // A message that fails the check returns here, before any connection is made.
    if (const SmtpError error = CheckMailMessage(message); error != SmtpError::None)
        return ECSmtp(error);

    SmtpSessionOptions options;
    options.host = toAnsi(m_server);
    options.port = m_port;
    options.security = m_security == USE_SSL ? SmtpSecurity::ImplicitTls : SmtpSecurity::StartTls;
    // Without authentication the login stays unset, even if SetLogin and SetPassword were called.
    if (m_authenticate)
        options.login = m_login;
    // Always under TLS here, so the simplest mechanism that works comes first.
    options.mechanisms = {SmtpMechanism::Plain, SmtpMechanism::Login, SmtpMechanism::CramMd5, SmtpMechanism::DigestMd5};
    options.timeouts = m_timeouts;

    SmtpSession session(options);
    SmtpError error = session.open();
    // This is true only when a non-empty user was given and the session opened without error, yet
    // no login happened.
    m_loginSkipped = options.login && !options.login->user.isEmpty() && error == SmtpError::None && !session.loggedIn();
    if (error == SmtpError::None)
        error = session.send(message);
    // QUIT is sent only after a successful send, and its result is not used.
    if (error == SmtpError::None)
        session.quit();
    // The certificate problem is passed on only for a TLS failure; every other error carries None.
    return ECSmtp(error, error == SmtpError::TlsFailed ? session.certificateProblem() : TlsCertificateProblem::None);
}

} // namespace platform
