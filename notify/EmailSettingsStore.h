#pragma once
// The e-mail settings in the registry key HKLM
// "SOFTWARE\Tollary_Velmora\E-Mail": "Authentication", "User", "Password",
// "Mail Server", "Sender", "Sender Address", "SMTP port" and "RecvList",
// each a REG_SZ without its terminating NUL. The store is owner-only; the
// password is kept there as typed and never reaches a log or a trace.
#include "notify/EventMailReceiver.h"
#include "platform/smtp/SmtpSession.h"

#include <QString>

#include <optional>
#include <vector>

struct EmailSettings
{
    bool authentication = false;
    QString user;
    QString password;
    QString server;
    QString senderName;
    QString senderAddress;
    QString port;  // decimal text
    std::vector<RecvAccountSet> receivers;
};

// Settings texts are read into a buffer of this many bytes, "RecvList" into
// one of kMailRecvListMaxBytes; a larger value is not read.
constexpr qsizetype kMailSettingMaxBytes = 720;
constexpr qsizetype kMailRecvListMaxBytes = 1440;

// Per receiver four fields, each followed by "^": address, minimum severity
// digit, subject template, En/Disable word; "  " for no receivers. A field
// cannot hold "^", so every "^" is dropped; an empty field is " ".
QString FormatMailRecvList(const std::vector<RecvAccountSet> &receivers, const QString &enableWord,
                           const QString &disableWord);

// Split at "^", empty pieces skipped, four pieces a receiver; an incomplete
// group ends the list. Enabled only for exactly `enableWord`; a severity
// other than 3 to 5 reads as 3. Nothing from a text over
// kMailRecvListMaxBytes.
std::vector<RecvAccountSet> ParseMailRecvList(const QString &value, const QString &enableWord);

// Reads every value into `settings`: authentication only for exactly
// "Enable"; a text that cannot be read leaves its member as it was; the
// receivers are replaced. False, and nothing changed, when the key cannot
// be opened.
bool LoadEmailSettings(EmailSettings &settings, const QString &enableWord);

// The values Apply writes (all but "RecvList"); false when the key cannot be
// opened or a value not written.
bool SaveEmailSettings(const EmailSettings &settings);
// False, and nothing written, for a list the reader would refuse.
bool SaveMailRecvList(const std::vector<RecvAccountSet> &receivers, const QString &enableWord,
                      const QString &disableWord);

// The NTLM kit's login, read afresh: nothing when the key cannot be opened;
// empty texts unless "Authentication" is exactly "Enable".
std::optional<platform::SmtpLogin> ReadNtlmLogin();
