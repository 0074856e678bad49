#pragma once
// The third mail kit: plain SMTP, no TLS and no login. Failures come back as
// false, with the server's last reply kept for the caller to show.
#include "platform/smtp/SmtpSession.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

namespace platform {

struct CSMTPAddress
{
    CSMTPAddress() = default;
    explicit CSMTPAddress(const QString &address) : m_sEmailAddress(address) {}
    CSMTPAddress(const QString &name, const QString &address) : m_sFriendlyName(name), m_sEmailAddress(address) {}

    QString m_sFriendlyName;
    QString m_sEmailAddress;
};

// Sent as MIME text in UTF-8 with the kit's own X-Mailer.
struct CSMTPMessage
{
    CSMTPAddress m_From;
    std::vector<CSMTPAddress> m_To;
    QString m_sSubject;
    QString m_sBody;
};

class CSMTPConnection
{
public:
    CSMTPConnection();
    ~CSMTPConnection();

    bool Connect(const QString &server, uint16_t port);
    bool SendMessage(const CSMTPMessage &message);
    // Sends QUIT and closes.
    void Disconnect();
    // The server's last reply, "" when none came (a refused connection).
    QString GetLastCommandResponse() const { return m_lastResponse; }

    void SetTimeouts(const SmtpTimeouts &timeouts) { m_timeouts = timeouts; }

private:
    std::unique_ptr<SmtpSession> m_session;
    QString m_lastResponse;
    SmtpTimeouts m_timeouts;
};

} // namespace platform
