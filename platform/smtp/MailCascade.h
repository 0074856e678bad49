#pragma once
// One receiver's mail through the three kits: the first kit when
// authentication is on, then the NTLM kit or the plain kit as the first
// kit's error marker says; the plain kit alone when authentication is off.
// Widget-free and settings-free: everything comes in as values, and the
// outcome goes back as one.
#include "platform/smtp/CSmtp.h"
#include "platform/smtp/SmtpSession.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

namespace platform {

struct MailSettings
{
    bool authenticate = false;
    QString user;
    QString password;
    QString server;
    QString senderName;
    QString senderAddress;
    QString port;  // decimal text; read only when authenticating
    SmtpTimeouts timeouts;
};

enum class MailKind {
    Event,  // To the receiver; the plain kit names the sender by address alone
    Test,   // Bcc to the receiver in the first kit; the plain kit names both sides in full
};

struct MailJob
{
    MailKind kind = MailKind::Event;
    QString receiver;
    QString subject;
    QString body;
};

enum class MailStep {
    FirstKitSent,
    FirstKitFailed,         // an error other than a marker: `firstKitError`
    NtlmKitSent,
    NtlmLoginUnavailable,   // the NTLM kit's login could not be read: the walk ends
    PlainKitSent,
    PlainKitConnectFailed,  // the walk ends
    PlainKitSendFailed,
};

// Why a login that authentication asked for did not reach the server.
enum class LoginSkip {
    No,           // given, or none asked for (no user), or the server was never spoken to
    NotOffered,   // the server offered no AUTH, and the kit went on without it
    KitHasNone,   // the plain kit, which has no login, spoke to the server
};

struct MailOutcome
{
    MailStep step = MailStep::FirstKitSent;
    // The first kit's error, a marker included; code 0 when it sent or was
    // not used.
    ECSmtp firstKitError;
    // Why the NTLM kit failed, when it was tried and did not send;
    // LoginNeedsTls when the server offered no TLS for the login.
    SmtpError ntlmKitError = SmtpError::None;
    // The plain kit's last server reply, when it failed.
    QString plainKitResponse;
    // The kit that sent did so without TLS.
    bool sentInClear = false;
    // Of the kit that ended the attempt, whether it sent or not.
    LoginSkip loginSkipped = LoginSkip::No;

    bool sent() const
    {
        return step == MailStep::FirstKitSent || step == MailStep::NtlmKitSent || step == MailStep::PlainKitSent;
    }
    // No further receiver is tried after these.
    bool endsWalk() const { return step == MailStep::NtlmLoginUnavailable || step == MailStep::PlainKitConnectFailed; }
};

// The NTLM kit's login, read afresh whenever that kit is used: nothing when
// its store cannot be opened, empty texts when no login is kept.
using NtlmLoginSource = std::function<std::optional<SmtpLogin>()>;

// The SMTP port text read like atoi: leading white space and a sign,
// digits up to the first other character, 0 without digits, kept to 16 bits.
// An empty text is port 25.
uint16_t ParseSmtpPort(const QString &text);

// Port 465 means TLS from the connect, every other port STARTTLS.
CSmtp::SecurityType SecurityTypeForPort(uint16_t port);

MailOutcome SendMailCascade(const MailSettings &settings, const MailJob &job, const NtlmLoginSource &ntlmLogin);

} // namespace platform
