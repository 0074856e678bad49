#pragma once
// What a server's EHLO reply offers, as far as this client uses it.
#include "platform/smtp/SmtpReply.h"

#include <QByteArray>
#include <QList>

namespace platform {

struct SmtpCapabilities
{
    bool startTls = false;
    bool auth = false;                 // an AUTH line was present
    QList<QByteArray> authMechanisms;  // upper case, in the server's order

    bool offers(const QByteArray &mechanism) const { return authMechanisms.contains(mechanism); }
};

// Keywords compare without case; both "AUTH LOGIN" and the older
// "AUTH=LOGIN" form count.
SmtpCapabilities ParseEhloReply(const SmtpReply &reply);

} // namespace platform
