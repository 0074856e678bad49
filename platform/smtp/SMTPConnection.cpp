/*
 * Wraps SmtpSession for the plain kit: Connect opens a session with no security or login set, and
 * SendMessage converts the kit's message and adds an X-Mailer header. Both record the server's
 * last reply text even on failure, so GetLastCommandResponse can show why.
 */
#include "platform/smtp/SMTPConnection.h"

#include "platform/core/AnsiCodePage.h"

namespace platform {
namespace {

const char *const kMailer = "Velmora";

} // namespace

CSMTPConnection::CSMTPConnection() = default;

CSMTPConnection::~CSMTPConnection()
{
    Disconnect();
}

bool CSMTPConnection::Connect(const QString &server, uint16_t port)
{
    Disconnect();
    SmtpSessionOptions options;
    options.host = toAnsi(server);
    options.port = port;
    options.timeouts = m_timeouts;
    auto session = std::make_unique<SmtpSession>(options);
    const bool connected = session->open() == SmtpError::None;
    // Read before the function returns, since a failed session is dropped with it.
    m_lastResponse = session->lastReply().text();
    if (connected)
        m_session = std::move(session);
    return connected;
}

bool CSMTPConnection::SendMessage(const CSMTPMessage &message)
{
    // Nothing is sent and the reply Connect recorded is left in place.
    if (!m_session)
        return false;
    MailMessage mail;
    // Addresses pass through the ANSI code page; display names stay as QString.
    mail.from = {message.m_From.m_sFriendlyName, toAnsi(message.m_From.m_sEmailAddress)};
    for (const CSMTPAddress &to : message.m_To)
        mail.to.push_back({to.m_sFriendlyName, toAnsi(to.m_sEmailAddress)});
    mail.subject = message.m_sSubject;
    mail.body = message.m_sBody;
    mail.extraHeaders.emplace_back("X-Mailer", QString::fromLatin1(kMailer));
    const bool sent = m_session->send(mail) == SmtpError::None;
    m_lastResponse = m_session->lastReply().text();
    return sent;
}

void CSMTPConnection::Disconnect()
{
    if (m_session)
        m_session->quit();
    m_session.reset();
}

} // namespace platform
