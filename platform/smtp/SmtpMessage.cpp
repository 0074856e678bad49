/*
 * Lays out a message for the DATA phase: FormatMailDate renders the Date header, FormatMailMessage
 * writes the fixed header order and encoded body, and EnvelopeRecipients gives the RCPT addresses.
 * Header and envelope both skip an address that CleanMailAddress empties, so a To recipient left
 * out of one is left out of the other.
 */
#include "platform/smtp/SmtpMessage.h"

#include "platform/smtp/SmtpText.h"

namespace platform {
namespace {

// Monday first, matching QDate::dayOfWeek's 1 to 7, indexed with dayOfWeek - 1.
const char *const kDays[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
const char *const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

QByteArray header(const QByteArray &name, const QByteArray &value)
{
    return name + ": " + value + "\r\n";
}

} // namespace

QByteArray FormatMailDate(const QDateTime &when)
{
    const QDate date = when.date();
    const QTime time = when.time();
    // Seconds from UTC cut to minutes: -16200 s gives -270, written as -0430.
    const int offsetMinutes = when.offsetFromUtc() / 60;
    const int magnitude = offsetMinutes < 0 ? -offsetMinutes : offsetMinutes;
    return QByteArray(kDays[date.dayOfWeek() - 1]) + ", " + QByteArray::number(date.day()) + ' '
           + kMonths[date.month() - 1] + ' ' + QByteArray::number(date.year()) + ' '
           + QString::asprintf("%02d:%02d:%02d %c%02d%02d", time.hour(), time.minute(), time.second(),
                               offsetMinutes < 0 ? '-' : '+', magnitude / 60, magnitude % 60)
                 .toLatin1();
}

QByteArray FormatMailMessage(const MailMessage &message, const QDateTime &when)
{
    QByteArray to;
    for (const MailAddress &recipient : message.to) {
        if (CleanMailAddress(recipient.address).isEmpty())
            continue;
        if (!to.isEmpty())
            to += ",\r\n ";
        to += FormatMailbox(recipient.name, recipient.address);
    }
    // EncodeBody picks the transfer encoding, which a header names, along with the bytes written
    // after the blank line.
    const EncodedBody body = EncodeBody(message.body);

    QByteArray out;
    out += header("Date", FormatMailDate(when));
    out += header("From", FormatMailbox(message.from.name, message.from.address));
    out += header("To", to.isEmpty() ? QByteArray("undisclosed-recipients:;") : to);
    out += header("Subject", EncodeHeaderText(message.subject));
    // Values get the same encoding as the subject; names go out unchanged.
    for (const auto &[name, value] : message.extraHeaders)
        out += header(name, EncodeHeaderText(value));
    out += header("MIME-Version", "1.0");
    out += header("Content-Type", "text/plain; charset=UTF-8");
    out += header("Content-Transfer-Encoding", body.transferEncoding);
    // The empty line ends the header block.
    out += "\r\n";
    out += body.data;
    return out;
}

std::vector<QByteArray> EnvelopeRecipients(const MailMessage &message)
{
    std::vector<QByteArray> out;
    // Bcc addresses reach only the envelope, never a header.
    for (const auto *list : {&message.to, &message.bcc})
        for (const MailAddress &recipient : *list)
            if (const QByteArray address = CleanMailAddress(recipient.address); !address.isEmpty())
                out.push_back(address);
    return out;
}

} // namespace platform
