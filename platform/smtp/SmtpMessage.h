#pragma once
// One message as the kits hand it to the client: who, what, and the few
// headers a kit adds of its own; and its layout on the wire.
#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <utility>
#include <vector>

namespace platform {

struct MailAddress
{
    QString name;        // display name, may be empty
    QByteArray address;  // the mailbox as the kit encodes it
};

struct MailMessage
{
    MailAddress from;
    std::vector<MailAddress> to;
    std::vector<MailAddress> bcc;  // receive the mail; named in no header
    QString subject;
    QString body;
    // Written after Subject in this order, e.g. {"X-Priority", "3 (Normal)"}.
    std::vector<std::pair<QByteArray, QString>> extraHeaders;
};

// RFC 5322 date-time: "Sat, 13 Dec 2025 10:04:05 +0100".
QByteArray FormatMailDate(const QDateTime &when);

// Header and body, lines in CR LF, not yet dot-stuffed. Without a To
// recipient the To header names "undisclosed-recipients:;".
QByteArray FormatMailMessage(const MailMessage &message, const QDateTime &when);

// To, then Bcc, cleaned, empty ones left out.
std::vector<QByteArray> EnvelopeRecipients(const MailMessage &message);

} // namespace platform
