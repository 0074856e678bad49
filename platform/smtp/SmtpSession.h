#pragma once
// The client side of one SMTP dialogue (RFC 5321): greeting, EHLO (HELO when
// EHLO is refused), STARTTLS or TLS from the start, AUTH, and then messages.
// Everything it needs comes in as a value; it reads no settings, and it
// keeps the password out of everything but the AUTH exchange itself.
#include "platform/smtp/SmtpCapabilities.h"
#include "platform/smtp/SmtpError.h"
#include "platform/smtp/SmtpMessage.h"
#include "platform/smtp/SmtpReply.h"
#include "platform/smtp/SmtpTransport.h"

#include <QByteArray>
#include <QString>

#include <chrono>
#include <cstdint>
#include <optional>
#include <vector>

namespace platform {

enum class SmtpSecurity {
    None,
    StartTls,           // required: StartTlsNotOffered when the server lacks it
    StartTlsIfOffered,  // used when the server offers it, else plain
    ImplicitTls,        // TLS from the connect (port 465)
};

enum class SmtpMechanism { Login, Plain, CramMd5, DigestMd5, Ntlm };

struct SmtpTimeouts
{
    std::chrono::milliseconds connect{10000};  // TCP connect and TLS handshake
    std::chrono::milliseconds reply{30000};    // each command's whole reply
    std::chrono::milliseconds dataEnd{120000}; // the reply to the end of the message
};

struct SmtpLogin
{
    QString user;
    QString password;
};

struct SmtpSessionOptions
{
    QByteArray host;
    uint16_t port = 25;
    SmtpSecurity security = SmtpSecurity::None;
    // Authenticate with this login when the server offers AUTH, and only
    // under TLS: every mechanism lets a listener on the path guess the
    // password (LOGIN and PLAIN show it), so a server that offers AUTH on a
    // connection without TLS gets LoginNeedsTls instead.
    std::optional<SmtpLogin> login;
    // The mechanisms to use, in order of preference.
    std::vector<SmtpMechanism> mechanisms;
    SmtpTimeouts timeouts;
};

// What every kit checks before it connects: a sender, at least one
// recipient, none of them empty.
SmtpError CheckMailMessage(const MailMessage &message);

class SmtpSession
{
public:
    explicit SmtpSession(SmtpSessionOptions options);
    ~SmtpSession();

    // Connects, greets, secures and authenticates as the options say.
    SmtpError open();
    // MAIL, RCPT and DATA for one message on an open session.
    SmtpError send(const MailMessage &message);
    // QUIT, without minding the answer, and closes.
    void quit();

    bool isOpen() const { return m_open; }
    // Whether open() gave the login: false when none was asked for, and when
    // the server offered no AUTH and the session went on without it.
    bool loggedIn() const { return m_loggedIn; }
    // Whether the dialogue runs under TLS (from the connect or by STARTTLS).
    bool isEncrypted() const { return m_transport.isTls(); }
    // Why TLS was refused, when open() gave TlsFailed for the certificate.
    TlsCertificateProblem certificateProblem() const { return m_transport.certificateProblem(); }
    // The last reply the server gave; empty before the first.
    const SmtpReply &lastReply() const { return m_lastReply; }

private:
    SmtpError command(const QByteArray &line, SmtpReply &reply);
    SmtpError readReply(SmtpReply &reply, std::chrono::milliseconds timeout);
    SmtpError hello(bool secured);
    SmtpError authenticate();
    SmtpError authPlain(const QByteArray &user, const QByteArray &password);
    SmtpError authLogin(const QByteArray &user, const QByteArray &password);
    SmtpError authCramMd5(const QByteArray &user, const QByteArray &password);
    SmtpError authDigestMd5(const QByteArray &user, const QByteArray &password);
    SmtpError authNtlm();

    SmtpSessionOptions m_options;
    SmtpTransport m_transport;
    QByteArray m_received;  // bytes of replies not yet parsed
    SmtpReply m_lastReply;
    QByteArray m_clientName;
    SmtpCapabilities m_capabilities;  // of the last EHLO; none after HELO
    bool m_open = false;
    bool m_loggedIn = false;
};

} // namespace platform
