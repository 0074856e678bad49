/*
 * Drives one SMTP dialogue over SmtpTransport. open() connects, reads the greeting, sends EHLO,
 * upgrades to TLS when asked and authenticates. send() then carries one message through MAIL, RCPT
 * and DATA, and quit() ends the dialogue. Every command goes through command(), which writes one
 * CRLF-terminated line and then waits in readReply(). readReply() keeps unparsed bytes in
 * m_received between calls, so a reply split over several reads works, and so do several replies
 * in one read. The capabilities from the latest EHLO decide whether STARTTLS and AUTH are tried,
 * and each auth method maps the server's codes to its own SmtpError.
 */
#include "platform/smtp/SmtpSession.h"

#include "platform/core/AnsiCodePage.h"
#include "platform/smtp/Ntlm.h"
#include "platform/smtp/SmtpCrypto.h"
#include "platform/smtp/SmtpSasl.h"
#include "platform/smtp/SmtpText.h"

#include <unistd.h>

#include <algorithm>
#include <cstring>

namespace platform {
namespace {

// This is the most one transport read asks for; readReply loops until a whole reply is buffered,
// so the value only sets the step size.
constexpr size_t kReadChunk = 16384;

// These are the names as they appear after AUTH in the EHLO reply; the empty fallback is reached
// only for a value outside the enumeration.
QByteArray mechanismName(SmtpMechanism mechanism)
{
    switch (mechanism) {
    case SmtpMechanism::Login: return "LOGIN";
    case SmtpMechanism::Plain: return "PLAIN";
    case SmtpMechanism::CramMd5: return "CRAM-MD5";
    case SmtpMechanism::DigestMd5: return "DIGEST-MD5";
    case SmtpMechanism::Ntlm: return "NTLM";
    }
    return {};
}

// This computer's name for EHLO, reduced to what a domain may hold.
std::optional<QByteArray> clientName()
{
    // Passing one byte less than the buffer leaves the zeroed last byte untouched, so the name
    // stays NUL-terminated even when it is truncated.
    char name[256] = {};
    if (gethostname(name, sizeof name - 1) != 0)
        return std::nullopt;
    QByteArray out;
    // Only letters, digits, hyphens and dots are kept, so "my_pc" becomes "mypc"; a name with none
    // of these falls back to localhost.
    for (const char *c = name; *c; ++c)
        if ((*c >= 'a' && *c <= 'z') || (*c >= 'A' && *c <= 'Z') || (*c >= '0' && *c <= '9') || *c == '-' || *c == '.')
            out += *c;
    return out.isEmpty() ? QByteArray("localhost") : out;
}

std::optional<QByteArray> decodeChallenge(const SmtpReply &reply)
{
    // The challenge is the base64 text of the first reply line; a reply with no lines decodes to
    // an empty challenge.
    const QByteArray text = reply.lines.empty() ? QByteArray() : reply.lines.front().trimmed();
    // Decoding is strict: any character outside base64 makes the challenge unusable instead of
    // being skipped.
    auto decoded = QByteArray::fromBase64Encoding(text, QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    return *decoded;
}

// A reply that ends an AUTH exchange early.
SmtpError stepRefused(const SmtpReply &reply, SmtpError refused)
{
    // 535 means the credentials were rejected; any other refusal gets the mechanism's own error.
    return reply.code == 535 ? SmtpError::BadLogin : refused;
}

// The answer to the last step of an AUTH exchange.
SmtpError authOutcome(const SmtpReply &reply, SmtpError refused)
{
    // 235 is the only success code; every other code goes through stepRefused.
    return reply.code == 235 ? SmtpError::None : stepRefused(reply, refused);
}

} // namespace

SmtpError CheckMailMessage(const MailMessage &message)
{
    // The sender must still be non-empty after CleanMailAddress removes spaces, controls and angle
    // brackets, so "<>" counts as no sender.
    if (CleanMailAddress(message.from.address).isEmpty())
        return SmtpError::NoSender;
    // The message needs at least one address in to or in bcc.
    if (message.to.empty() && message.bcc.empty())
        return SmtpError::NoRecipients;
    for (const auto *list : {&message.to, &message.bcc})
        for (const MailAddress &recipient : *list)
            if (CleanMailAddress(recipient.address).isEmpty())
                return SmtpError::EmptyRecipient;
    return SmtpError::None;
}

SmtpSession::SmtpSession(SmtpSessionOptions options) : m_options(std::move(options)) {}

SmtpSession::~SmtpSession()
{
    // The destructor only closes the transport; QUIT is sent by quit() alone.
    m_transport.close();
}

SmtpError SmtpSession::open()
{
    // The client name is settled before connecting, so a hostname failure costs no connection.
    const auto name = clientName();
    if (!name)
        return SmtpError::HostnameFailed;
    m_clientName = *name;

    // One deadline covers both the TCP connect and, with implicit TLS, the handshake that follows
    // it.
    const auto connectDeadline = SmtpClock::now() + m_options.timeouts.connect;
    if (const SmtpError error = m_transport.connect(m_options.host, m_options.port, connectDeadline);
        error != SmtpError::None)
        return error;
    if (m_options.security == SmtpSecurity::ImplicitTls
        && m_transport.startTls(m_options.host, connectDeadline) != SmtpError::None)
        return SmtpError::TlsFailed;

    // With implicit TLS the 220 greeting arrives over TLS, so it is read only after the handshake.
    SmtpReply reply;
    if (const SmtpError error = readReply(reply, m_options.timeouts.reply); error != SmtpError::None)
        return error;
    if (reply.code != 220)
        return SmtpError::ServerNotReady;
    // hello() is told whether TLS is already up, so it can refuse the HELO fallback when the
    // session depends on EHLO.
    if (const SmtpError error = hello(m_transport.isTls()); error != SmtpError::None)
        return error;

    const bool wantTls = m_options.security == SmtpSecurity::StartTls
                         || m_options.security == SmtpSecurity::StartTlsIfOffered;
    // With StartTlsIfOffered and no STARTTLS capability the session goes on in the clear; with
    // StartTls it fails.
    if (wantTls && !m_transport.isTls()) {
        if (!m_capabilities.startTls) {
            if (m_options.security == SmtpSecurity::StartTls)
                return SmtpError::StartTlsNotOffered;
        } else {
            if (const SmtpError error = command("STARTTLS", reply); error != SmtpError::None)
                return error;
            if (reply.code != 220)
                return SmtpError::TlsFailed;
            // Whatever came in the clear after the go-ahead is not from the
            // server we are about to verify.
            m_received.clear();
            // The STARTTLS handshake gets a fresh connect timeout of its own.
            if (m_transport.startTls(m_options.host, SmtpClock::now() + m_options.timeouts.connect)
                != SmtpError::None)
                return SmtpError::TlsFailed;
            // EHLO must be sent again after STARTTLS; hello() drops the capabilities learnt over
            // the clear connection.
            if (const SmtpError error = hello(true); error != SmtpError::None)
                return error;
        }
    }

    // AUTH is tried only when the server advertised it; with no AUTH offered, m_loggedIn stays
    // false and the session opens anyway.
    if (m_options.login && m_capabilities.auth) {
        // This is checked after EHLO, so LoginNeedsTls arises only when the server really offers
        // AUTH without TLS.
        if (!m_transport.isTls())
            return SmtpError::LoginNeedsTls;
        if (const SmtpError error = authenticate(); error != SmtpError::None)
            return error;
        m_loggedIn = true;
    }
    m_open = true;
    return SmtpError::None;
}

SmtpError SmtpSession::send(const MailMessage &message)
{
    if (const SmtpError error = CheckMailMessage(message); error != SmtpError::None)
        return error;
    // The message is checked first, so a faulty message reports its own error even on a closed
    // session.
    if (!m_open)
        return SmtpError::SendFailed;
    SmtpReply reply;
    if (const SmtpError error = command("MAIL FROM:<" + CleanMailAddress(message.from.address) + ">", reply);
        error != SmtpError::None)
        return error;
    if (reply.code != 250)
        return SmtpError::MailFromRefused;
    // 251 (the server will forward) is accepted along with 250, and the first refused recipient
    // aborts the whole message.
    for (const QByteArray &recipient : EnvelopeRecipients(message)) {
        if (const SmtpError error = command("RCPT TO:<" + recipient + ">", reply); error != SmtpError::None)
            return error;
        if (reply.code != 250 && reply.code != 251)
            return SmtpError::RcptToRefused;
    }
    if (const SmtpError error = command("DATA", reply); error != SmtpError::None)
        return error;
    if (reply.code != 354)
        return SmtpError::DataRefused;

    // The body is dot-stuffed and ends with the lone dot line, so one write sends both the message
    // and its end marker.
    const QByteArray block = DotStuff(FormatMailMessage(message, QDateTime::currentDateTime()));
    const SmtpError sent = m_transport.write(block, SmtpClock::now() + m_options.timeouts.dataEnd);
    // Send failures and timeouts while writing the body become BodySendFailed, which tells them
    // apart from failures on commands; other errors pass through unchanged.
    if (sent == SmtpError::SendFailed || sent == SmtpError::Timeout)
        return SmtpError::BodySendFailed;
    if (sent != SmtpError::None)
        return sent;
    // The final reply also gets the longer dataEnd timeout, since the server answers only after
    // the whole message.
    if (const SmtpError error = readReply(reply, m_options.timeouts.dataEnd); error != SmtpError::None)
        return error;
    return reply.code == 250 ? SmtpError::None : SmtpError::BodyRefused;
}

void SmtpSession::quit()
{
    if (m_open) {
        // The message is already accepted; how QUIT goes changes nothing.
        SmtpReply reply;
        command("QUIT", reply);
    }
    m_open = false;
    m_transport.close();
}

SmtpError SmtpSession::command(const QByteArray &line, SmtpReply &reply)
{
    // The write and the read each get their own deadline from the reply timeout, so a slow write
    // does not shorten the wait for the reply.
    const SmtpError error = m_transport.write(line + "\r\n", SmtpClock::now() + m_options.timeouts.reply);
    if (error != SmtpError::None)
        return error;
    return readReply(reply, m_options.timeouts.reply);
}

SmtpError SmtpSession::readReply(SmtpReply &reply, std::chrono::milliseconds timeout)
{
    const SmtpReplyLimits limits;
    const auto deadline = SmtpClock::now() + timeout;
    // Parse again only when a line may have ended: a server that trickles
    // bytes costs no more than the bytes it sends.
    bool lineEnded = m_received.contains('\n');
    for (;;) {
        // The buffer is also parsed once it reaches the line limit without a line feed, so an
        // over-long line is judged Malformed instead of being read without end.
        if (lineEnded || size_t(m_received.size()) >= limits.maxLineBytes) {
            const SmtpReplyParse parse = ParseSmtpReply(m_received.constData(), size_t(m_received.size()), limits);
            if (parse.status == SmtpReplyStatus::Malformed)
                return SmtpError::MalformedReply;
            if (parse.status == SmtpReplyStatus::Complete) {
                // Only the consumed bytes are removed; anything after them, such as the start of a
                // later reply, stays for the next call.
                m_received.remove(0, qsizetype(parse.consumed));
                reply = parse.reply;
                m_lastReply = parse.reply;
                return SmtpError::None;
            }
        }
        // Only the newly read bytes are searched for a line feed, so each byte is scanned once.
        const qsizetype before = m_received.size();
        if (const SmtpError error = m_transport.read(m_received, kReadChunk, deadline); error != SmtpError::None)
            return error;
        lineEnded = std::memchr(m_received.constData() + before, '\n', size_t(m_received.size() - before)) != nullptr;
    }
}

SmtpError SmtpSession::hello(bool secured)
{
    SmtpReply reply;
    // The capabilities are cleared first, so after a refused EHLO or after HELO the session has
    // neither STARTTLS nor AUTH.
    m_capabilities = {};
    if (const SmtpError error = command("EHLO " + m_clientName, reply); error != SmtpError::None)
        return error;
    if (reply.code == 250) {
        m_capabilities = ParseEhloReply(reply);
        return SmtpError::None;
    }
    // Without EHLO there is no STARTTLS; a session that needs it fails here.
    if (secured || m_options.security == SmtpSecurity::StartTls)
        return SmtpError::EhloRefused;
    if (const SmtpError error = command("HELO " + m_clientName, reply); error != SmtpError::None)
        return error;
    return reply.code == 250 ? SmtpError::None : SmtpError::EhloRefused;
}

SmtpError SmtpSession::authenticate()
{
    // The first mechanism in the caller's order that the server offers wins; the server's order
    // does not matter.
    std::optional<SmtpMechanism> chosen;
    for (SmtpMechanism mechanism : m_options.mechanisms) {
        if (m_capabilities.offers(mechanismName(mechanism))) {
            chosen = mechanism;
            break;
        }
    }
    // When NTLM is offered but missing from the caller's list, the error is its own, so it can be
    // told apart from having no usable mechanism at all.
    if (!chosen) {
        const bool ntlmUsable = std::find(m_options.mechanisms.begin(), m_options.mechanisms.end(),
                                          SmtpMechanism::Ntlm) != m_options.mechanisms.end();
        return m_capabilities.offers("NTLM") && !ntlmUsable ? SmtpError::OnlyNtlmOffered
                                                            : SmtpError::NoKnownMechanism;
    }
    const SmtpLogin &login = *m_options.login;
    // Empty credentials are refused only after a mechanism is chosen, so a server without AUTH
    // needs none.
    if (login.user.isEmpty())
        return SmtpError::NoLogin;
    if (login.password.isEmpty())
        return SmtpError::NoPassword;
    // Every mechanism except NTLM takes the toAnsi form; authNtlm reads the QStrings from the
    // options itself.
    const QByteArray user = toAnsi(login.user);
    const QByteArray password = toAnsi(login.password);
    switch (*chosen) {
    case SmtpMechanism::Plain: return authPlain(user, password);
    case SmtpMechanism::Login: return authLogin(user, password);
    case SmtpMechanism::CramMd5: return authCramMd5(user, password);
    case SmtpMechanism::DigestMd5: return authDigestMd5(user, password);
    case SmtpMechanism::Ntlm: return authNtlm();
    }
    return SmtpError::NoKnownMechanism;
}

SmtpError SmtpSession::authPlain(const QByteArray &user, const QByteArray &password)
{
    SmtpReply reply;
    // PLAIN sends its answer with the AUTH command itself, so one round trip is enough.
    if (const SmtpError error = command("AUTH PLAIN " + PlainResponse(user, password).toBase64(), reply);
        error != SmtpError::None)
        return error;
    return authOutcome(reply, SmtpError::AuthPlainRefused);
}

SmtpError SmtpSession::authLogin(const QByteArray &user, const QByteArray &password)
{
    SmtpReply reply;
    // The AUTH command and the base64 user name must each get 334; the reply to the password then
    // decides the result.
    for (const QByteArray &line : {QByteArray("AUTH LOGIN"), user.toBase64()}) {
        if (const SmtpError error = command(line, reply); error != SmtpError::None)
            return error;
        if (reply.code != 334)
            return stepRefused(reply, SmtpError::AuthLoginRefused);
    }
    if (const SmtpError error = command(password.toBase64(), reply); error != SmtpError::None)
        return error;
    return authOutcome(reply, SmtpError::AuthLoginRefused);
}

SmtpError SmtpSession::authCramMd5(const QByteArray &user, const QByteArray &password)
{
    SmtpReply reply;
    if (const SmtpError error = command("AUTH CRAM-MD5", reply); error != SmtpError::None)
        return error;
    if (reply.code != 334)
        return stepRefused(reply, SmtpError::AuthCramMd5Refused);
    const auto challenge = decodeChallenge(reply);
    // An undecodable or empty challenge leaves nothing to sign, so the exchange stops before the
    // password is used.
    if (!challenge || challenge->isEmpty())
        return SmtpError::AuthCramMd5Refused;
    if (const SmtpError error = command(CramMd5Response(user, password, *challenge).toBase64(), reply);
        error != SmtpError::None)
        return error;
    return authOutcome(reply, SmtpError::AuthCramMd5Refused);
}

SmtpError SmtpSession::authDigestMd5(const QByteArray &user, const QByteArray &password)
{
    SmtpReply reply;
    if (const SmtpError error = command("AUTH DIGEST-MD5", reply); error != SmtpError::None)
        return error;
    if (reply.code != 334)
        return stepRefused(reply, SmtpError::AuthDigestMd5Refused);
    const auto challenge = decodeChallenge(reply);
    if (!challenge)
        return SmtpError::BadDigestChallenge;
    // The digest URI is "smtp/" followed by the host, so it cannot be formed without a host.
    if (m_options.host.isEmpty())
        return SmtpError::NoDigestServerName;
    // 16 random bytes give a 24-character base64 cnonce; an empty cnonce stops the exchange below.
    const QByteArray cnonce = RandomBytes(16).toBase64();
    const auto exchange = DigestMd5Respond(*challenge, user, password, "smtp/" + m_options.host, cnonce);
    if (cnonce.isEmpty() || !exchange)
        return SmtpError::BadDigestChallenge;
    if (const SmtpError error = command(exchange->response.toBase64(), reply); error != SmtpError::None)
        return error;
    // A 334 here carries rspauth, which must appear exactly once and equal the expected value
    // before the exchange can finish; a server that answers 235 straight away skips this check.
    if (reply.code == 334) {
        // The server proves that it knows the password too.
        const auto proof = decodeChallenge(reply);
        const auto directives = proof ? ParseDigestDirectives(*proof) : std::nullopt;
        if (!directives || directives->count("rspauth") != 1
            || directives->find("rspauth")->second != exchange->expectedRspAuth)
            return SmtpError::BadDigestChallenge;
        // An empty line acknowledges the server's proof, and the reply to it is the final outcome.
        if (const SmtpError error = command(QByteArray(), reply); error != SmtpError::None)
            return error;
    }
    return authOutcome(reply, SmtpError::DigestRefused);
}

SmtpError SmtpSession::authNtlm()
{
    SmtpReply reply;
    // The AUTH command and the negotiate message must each get 334; the second 334 carries the
    // NTLM challenge.
    for (const QByteArray &line : {QByteArray("AUTH NTLM"), NtlmNegotiateMessage().toBase64()}) {
        if (const SmtpError error = command(line, reply); error != SmtpError::None)
            return error;
        if (reply.code != 334)
            return stepRefused(reply, SmtpError::AuthNtlmRefused);
    }
    const auto decoded = decodeChallenge(reply);
    const auto challenge = decoded ? ParseNtlmChallenge(*decoded) : std::nullopt;
    const QByteArray clientChallenge = RandomBytes(8);
    // An undecodable challenge or a client challenge shorter than 8 bytes leaves message empty,
    // which refuses the login.
    const auto message = challenge && clientChallenge.size() == 8
                             ? NtlmAuthenticateMessage(*challenge, m_options.login->user, m_options.login->password,
                                                       clientChallenge, NtlmTimestampNow())
                             : std::nullopt;
    if (!message)
        return SmtpError::AuthNtlmRefused;
    if (const SmtpError error = command(message->toBase64(), reply); error != SmtpError::None)
        return error;
    return authOutcome(reply, SmtpError::AuthNtlmRefused);
}

} // namespace platform
