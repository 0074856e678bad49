/*
 * Sends one mail job through up to three kits in turn. Without authentication the job goes
 * straight to the plain kit. Otherwise the first kit tries TLS with the usual AUTH mechanisms. If
 * it fails, its error's marker chooses either the NTLM kit (falling back to the plain kit) or the
 * plain kit directly, and any other error ends the cascade. MailOutcome records the step reached,
 * each kit's error, whether the mail went unencrypted and whether a login was skipped.
 */
#include "platform/smtp/MailCascade.h"

#include "platform/smtp/NtlmSmtp.h"
#include "platform/smtp/SMTPConnection.h"

#include <algorithm>
#include <climits>

namespace platform {
namespace {

// An empty port setting means SMTP's own.
constexpr uint16_t kPlainPort = 25;

// The plain kit has no login step. A failed connect or send keeps the server's last reply, and
// firstKitError is passed through so the outcome still shows why this kit was reached.
MailOutcome plainKit(const MailSettings &settings, const MailJob &job, uint16_t port, ECSmtp firstKitError)
{
    MailOutcome outcome;
    outcome.firstKitError = firstKitError;
    CSMTPConnection connection;
    connection.SetTimeouts(settings.timeouts);
    if (!connection.Connect(settings.server, port)) {
        outcome.step = MailStep::PlainKitConnectFailed;
        outcome.plainKitResponse = connection.GetLastCommandResponse();
        return outcome;
    }
    // A user was set for authentication, but this kit cannot log in, so the mail goes out without
    // the login.
    if (settings.authenticate && !settings.user.isEmpty())
        outcome.loginSkipped = LoginSkip::KitHasNone;
    CSMTPMessage message;
    // A test mail gives the sender's name and uses the receiver as both name and address; any
    // other job gives bare addresses.
    if (job.kind == MailKind::Test) {
        message.m_From = CSMTPAddress(settings.senderName, settings.senderAddress);
        message.m_To.push_back(CSMTPAddress(job.receiver, job.receiver));
    } else {
        message.m_From = CSMTPAddress(settings.senderAddress);
        message.m_To.push_back(CSMTPAddress(job.receiver));
    }
    message.m_sSubject = job.subject;
    message.m_sBody = job.body;
    if (!connection.SendMessage(message)) {
        outcome.step = MailStep::PlainKitSendFailed;
        outcome.plainKitResponse = connection.GetLastCommandResponse();
        return outcome;
    }
    connection.Disconnect();
    outcome.step = MailStep::PlainKitSent;
    outcome.sentInClear = true;
    return outcome;
}

struct NtlmKitResult
{
    SmtpError error = SmtpError::None;
    bool encrypted = false;
    bool loginSkipped = false;
};

// Success is judged only by SendFailed() after both calls, not by Connect or SendMessage alone.
NtlmKitResult ntlmKit(const MailSettings &settings, const MailJob &job, uint16_t port, const SmtpLogin &login)
{
    NtlmSmtpMessage message;
    message.AddMultipleRecipients(job.receiver);
    message.m_sSubject = job.subject;
    message.m_sBody = job.body;
    message.m_From = {settings.senderName, settings.senderAddress};
    NtlmSmtpConnection connection;
    connection.SetTimeouts(settings.timeouts);
    connection.Connect(settings.server, login.user, login.password, port);
    connection.SendMessage(message);
    return {connection.SendFailed() ? connection.LastError() : SmtpError::None, connection.IsEncrypted(),
            connection.LoginSkipped()};
}

} // namespace

// Parses like the C library's integer conversion. It skips leading spaces and tab-through-CR,
// takes an optional sign, reads digits up to the first non-digit and ignores the rest. "587" gives
// 587, " +465x" gives 465, "abc" gives 0, "70000" gives 70000 & 0xFFFF = 4464, and "-1" gives
// 65535.
uint16_t ParseSmtpPort(const QString &text)
{
    if (text.isEmpty())
        return kPlainPort;
    qsizetype i = 0;
    while (i < text.size() && (text[i] == QLatin1Char(' ') || (text[i].unicode() >= 9 && text[i].unicode() <= 13)))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-')))
        negative = text[i++] == QLatin1Char('-');
    long long value = 0;
    for (; i < text.size() && text[i] >= QLatin1Char('0') && text[i] <= QLatin1Char('9'); ++i)
        value = std::min<long long>(value * 10 + (text[i].unicode() - '0'), INT_MAX + 1LL);
    // Out of range like the C library's conversion, then cut to 16 bits.
    const long long clamped = negative ? std::max<long long>(-value, INT_MIN) : std::min<long long>(value, INT_MAX);
    return uint16_t(uint32_t(int32_t(clamped)) & 0xFFFF);
}

CSmtp::SecurityType SecurityTypeForPort(uint16_t port)
{
    // Port 465 takes TLS from the connect; any other port uses STARTTLS.
    return port == 465 ? CSmtp::USE_SSL : CSmtp::USE_TLS;
}

MailOutcome SendMailCascade(const MailSettings &settings, const MailJob &job, const NtlmLoginSource &ntlmLogin)
{
    // The port the operator gave, with or without authentication.
    const uint16_t port = ParseSmtpPort(settings.port);
    if (!settings.authenticate)
        return plainKit(settings, job, port, ECSmtp());

    CSmtp first;
    first.SetSMTPServer(settings.server, port, true);
    first.SetSecurityType(SecurityTypeForPort(port));
    first.SetSubject(job.subject);
    // A test mail's receiver goes in BCC, any other job's in To.
    if (job.kind == MailKind::Test)
        first.AddBCCRecipient(job.receiver);
    else
        first.AddRecipient(job.receiver);
    first.SetLogin(settings.user);
    first.SetPassword(settings.password);
    first.SetSenderName(settings.senderName);
    first.SetSenderMail(settings.senderAddress);
    first.SetXPriority(3);
    first.SetXMailer(QStringLiteral("The Bat! (v3.02) Professional"));
    first.SetMessageBody(job.body);
    first.SetTimeouts(settings.timeouts);
    const ECSmtp error = first.Send();

    MailOutcome outcome;
    outcome.firstKitError = error;
    // This is recorded even when the send succeeded.
    if (first.LoginSkipped())
        outcome.loginSkipped = LoginSkip::NotOffered;
    if (!error.IsError())
        return outcome;
    const QByteArray marker = error.DescribeError();
    // A code that has an English text is final: no other kit is tried.
    if (marker != "NTLM" && marker != "OLD") {
        outcome.step = MailStep::FirstKitFailed;
        return outcome;
    }
    if (marker == "NTLM") {
        // The NTLM login is fetched only when the NTLM kit is chosen; without it the cascade
        // stops, and the plain kit is not tried.
        const std::optional<SmtpLogin> login = ntlmLogin();
        if (!login) {
            outcome.step = MailStep::NtlmLoginUnavailable;
            return outcome;
        }
        const NtlmKitResult ntlm = ntlmKit(settings, job, port, *login);
        if (ntlm.error == SmtpError::None) {
            outcome.step = MailStep::NtlmKitSent;
            outcome.sentInClear = !ntlm.encrypted;
            outcome.loginSkipped = ntlm.loginSkipped ? LoginSkip::NotOffered : LoginSkip::No;
            return outcome;
        }
        // After an NTLM failure the plain kit is tried, and the outcome keeps both the first kit's
        // and the NTLM kit's errors.
        MailOutcome plain = plainKit(settings, job, port, error);
        plain.ntlmKitError = ntlm.error;
        return plain;
    }
    return plainKit(settings, job, port, error);
}

} // namespace platform
