#pragma once
// Why a mail dialogue failed. The numbers are those of the first kit's
// error codes (ECSmtp), so that kit passes them on unchanged; the other kits
// only tell failure from success.
namespace platform {

enum class SmtpError : int {
    None = 0,
    SendFailed = 102,
    RecvFailed = 103,
    ConnectFailed = 104,
    UnknownHost = 105,
    InvalidSocket = 106,
    HostnameFailed = 107,
    WaitFailed = 109,            // the connection was refused, or waiting for it failed
    NoSender = 201,
    NoRecipients = 203,
    NoLogin = 204,
    NoPassword = 205,
    BadDigestChallenge = 207,
    NoDigestServerName = 208,
    EmptyRecipient = 209,
    MailFromRefused = 300,
    EhloRefused = 301,
    AuthPlainRefused = 302,
    AuthLoginRefused = 303,
    AuthCramMd5Refused = 304,
    AuthDigestMd5Refused = 305,
    OnlyNtlmOffered = 306,
    DigestRefused = 307,
    DataRefused = 308,
    RcptToRefused = 310,
    BodyRefused = 311,
    ConnectionClosed = 400,      // the server closed while a reply was awaited
    ServerNotReady = 401,
    Timeout = 403,
    BadLogin = 406,              // the server refused the credentials (535)
    MalformedReply = 407,
    TlsFailed = 414,
    BodySendFailed = 415,
    StartTlsNotOffered = 416,
    NoKnownMechanism = 417,
    AuthNtlmRefused = 1000,      // not a code of the first kit, which has no NTLM
    LoginNeedsTls = 1001,        // AUTH offered on a connection without TLS: the login is not given
};

// Why the server's certificate was refused: what the operator can mend.
enum class TlsCertificateProblem {
    None,          // refused for another reason, or not refused
    NotTrusted,    // no trusted authority vouches for it
    NameMismatch,  // made out to another name or address than the server's
    Expired,
};

} // namespace platform
