#pragma once
// The second mail kit: it picks NTLM, CRAM-MD5, LOGIN or PLAIN from what the
// server offers and reports a failed send through a flag, never by a result.
#include "platform/smtp/SmtpSession.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

namespace platform {

struct NtlmSmtpAddress
{
    QString m_sFriendlyName;
    QString m_sEmailAddress;
};

// Sent as MIME text in UTF-8 with "X-Priority: 3" and no X-Mailer.
struct NtlmSmtpMessage
{
    NtlmSmtpAddress m_From;
    std::vector<NtlmSmtpAddress> m_To;
    QString m_sSubject;
    QString m_sBody;

    // Addresses separated by "," or ";", each without a display name.
    void AddMultipleRecipients(const QString &addresses);
};

class NtlmSmtpConnection
{
public:
    NtlmSmtpConnection();
    ~NtlmSmtpConnection();

    // Connects and, when `user` is set and the server offers AUTH,
    // authenticates. STARTTLS is used whenever the server offers it, and
    // the login is given only under it. A connection already made is
    // closed first.
    void Connect(const QString &server, const QString &user, const QString &password, uint16_t port);
    void Disconnect();
    bool IsConnected() const { return m_session != nullptr; }

    // Clears the send-failed flag, then sets it on any failure, a failed
    // Connect included.
    void SendMessage(const NtlmSmtpMessage &message);
    bool SendFailed() const { return m_bSendFailed; }
    // Why the last Connect or SendMessage failed; None after a success.
    SmtpError LastError() const { return m_lastError; }
    bool IsEncrypted() const { return m_session && m_session->isEncrypted(); }
    // Connected with a login to give, which the server, offering no AUTH,
    // was not given.
    bool LoginSkipped() const { return m_session && m_hasLogin && !m_session->loggedIn(); }

    void SetTimeouts(const SmtpTimeouts &timeouts) { m_timeouts = timeouts; }

private:
    std::unique_ptr<SmtpSession> m_session;
    bool m_bSendFailed = false;
    bool m_hasLogin = false;
    SmtpError m_lastError = SmtpError::None;
    SmtpTimeouts m_timeouts;
};

} // namespace platform
