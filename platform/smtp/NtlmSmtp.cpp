/*
 * Adapts the NTLM-capable kit's calls to one SmtpSession: Connect builds the session options and
 * keeps the session only when open succeeds, and SendMessage turns the kit's message into a
 * MailMessage. Failures land in m_lastError and the send-failed flag rather than in a return
 * value.
 */
#include "platform/smtp/NtlmSmtp.h"

#include "platform/core/AnsiCodePage.h"

#include <QRegularExpression>

namespace platform {

void NtlmSmtpMessage::AddMultipleRecipients(const QString &addresses)
{
    static const QRegularExpression separators(QStringLiteral("[,;]"));
    // Pieces empty after trimming are dropped: "a@x; ,b@y" gives two recipients, trimmed, with no
    // display name.
    for (const QString &address : addresses.split(separators, Qt::SkipEmptyParts))
        if (!address.trimmed().isEmpty())
            m_To.push_back({QString(), address.trimmed()});
}

NtlmSmtpConnection::NtlmSmtpConnection() = default;

NtlmSmtpConnection::~NtlmSmtpConnection()
{
    Disconnect();
}

void NtlmSmtpConnection::Connect(const QString &server, const QString &user, const QString &password, uint16_t port)
{
    Disconnect();
    SmtpSessionOptions options;
    options.host = toAnsi(server);
    options.port = port;
    options.security = SmtpSecurity::StartTlsIfOffered;
    // Kept so LoginSkipped can tell a login that was never given from one the server was not asked
    // for.
    m_hasLogin = !user.isEmpty();
    if (m_hasLogin)
        options.login = SmtpLogin{user, password};
    options.mechanisms = {SmtpMechanism::Ntlm, SmtpMechanism::CramMd5, SmtpMechanism::Login, SmtpMechanism::Plain};
    options.timeouts = m_timeouts;
    auto session = std::make_unique<SmtpSession>(options);
    // A failed open leaves m_session empty, so IsConnected is false and a later SendMessage keeps
    // this connect error.
    m_lastError = session->open();
    if (m_lastError == SmtpError::None)
        m_session = std::move(session);
}

void NtlmSmtpConnection::Disconnect()
{
    // QUIT goes only to an open session; reset then drops it.
    if (m_session)
        m_session->quit();
    m_session.reset();
}

void NtlmSmtpConnection::SendMessage(const NtlmSmtpMessage &message)
{
    m_bSendFailed = false;
    MailMessage mail;
    mail.from = {message.m_From.m_sFriendlyName, toAnsi(message.m_From.m_sEmailAddress)};
    for (const NtlmSmtpAddress &to : message.m_To)
        mail.to.push_back({to.m_sFriendlyName, toAnsi(to.m_sEmailAddress)});
    mail.subject = message.m_sSubject;
    mail.body = message.m_sBody;
    mail.extraHeaders.emplace_back("X-Priority", QStringLiteral("3"));
    // Without a session the connect error stands, and SendFailed is only recorded when no error
    // was, so the flag is set either way.
    if (m_session)
        m_lastError = m_session->send(mail);
    else if (m_lastError == SmtpError::None)
        m_lastError = SmtpError::SendFailed;  // never connected
    m_bSendFailed = m_lastError != SmtpError::None;
}

} // namespace platform
