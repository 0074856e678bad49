#pragma once
// The first mail kit: TLS from the connect or STARTTLS, LOGIN, PLAIN,
// CRAM-MD5 and DIGEST-MD5. A failed send comes back as an ECSmtp value whose
// code tells the caller which kit to try next.
#include "platform/smtp/SmtpSession.h"

#include <QByteArray>
#include <QString>

#include <cstdint>

namespace platform {

class ECSmtp
{
public:
    explicit ECSmtp(int code = 0) : m_code(code) {}
    explicit ECSmtp(SmtpError error, TlsCertificateProblem problem = TlsCertificateProblem::None)
        : m_code(int(error)), m_certificateProblem(problem)
    {
    }

    int GetErrorNum() const { return m_code; }
    // With "SSL problem": why the server's certificate was refused.
    TlsCertificateProblem CertificateProblem() const { return m_certificateProblem; }
    bool IsError() const { return m_code != 0; }
    // The code's English text, or one of the markers "NTLM" (try the NTLM
    // kit) and "OLD" (try the plain kit); empty for 0.
    QByteArray DescribeError() const;

private:
    int m_code;
    TlsCertificateProblem m_certificateProblem = TlsCertificateProblem::None;
};

class CSmtp
{
public:
    enum SecurityType { USE_TLS = 1 /* STARTTLS after EHLO */, USE_SSL = 2 /* TLS from the connect */ };

    // The host, login and addresses go out in the ANSI code page, the
    // subject, sender name and body in UTF-8.
    void SetSMTPServer(const QString &server, uint16_t port, bool authenticate);
    void SetSecurityType(SecurityType type) { m_security = type; }
    void SetSubject(const QString &subject) { m_message.subject = subject; }
    void SetMessageBody(const QString &body) { m_message.body = body; }
    void AddRecipient(const QString &address);
    void AddBCCRecipient(const QString &address);
    void SetLogin(const QString &login) { m_login.user = login; }
    void SetPassword(const QString &password) { m_login.password = password; }
    void SetSenderName(const QString &name) { m_message.from.name = name; }
    void SetSenderMail(const QString &address);
    // 1 (Highest) to 5 (Lowest); 3 is Normal.
    void SetXPriority(int priority) { m_priority = priority; }
    void SetXMailer(const QString &mailer) { m_mailer = mailer; }
    void SetTimeouts(const SmtpTimeouts &timeouts) { m_timeouts = timeouts; }

    // Connects, authenticates when asked to and the server offers AUTH,
    // sends and quits. The result's code is 0 on success.
    ECSmtp Send();
    // After Send: a login was set, and the server, offering no AUTH, was
    // spoken to past its greeting without it.
    bool LoginSkipped() const { return m_loginSkipped; }

private:
    QString m_server;
    uint16_t m_port = 25;
    bool m_authenticate = false;
    SecurityType m_security = USE_TLS;
    SmtpLogin m_login;
    MailMessage m_message;
    int m_priority = 3;
    QString m_mailer;
    SmtpTimeouts m_timeouts;
    bool m_loginSkipped = false;
};

} // namespace platform
