#pragma once
// One TCP connection to a mail server, plain or under TLS, where every wait
// ends at a deadline. TLS runs over memory buffers, so all socket I/O stays
// here: non-blocking, with poll(), and never raising SIGPIPE.
#include "platform/smtp/SmtpError.h"

#include <QByteArray>

#include <chrono>
#include <cstdint>
#include <memory>

namespace platform {

using SmtpClock = std::chrono::steady_clock;
using SmtpDeadline = SmtpClock::time_point;

class SmtpTransport
{
public:
    SmtpTransport();
    ~SmtpTransport();
    SmtpTransport(const SmtpTransport &) = delete;
    SmtpTransport &operator=(const SmtpTransport &) = delete;

    // Tries the host's addresses in turn. A refused connection or a wait
    // that fails gives WaitFailed, a wait that runs out Timeout.
    SmtpError connect(const QByteArray &host, uint16_t port, SmtpDeadline deadline);

    // TLS 1.2 or later, the server's certificate checked against the system's
    // CA store (SSL_CERT_FILE and SSL_CERT_DIR honoured) and against `host`,
    // a name or an address. Any failure is TlsFailed.
    SmtpError startTls(const QByteArray &host, SmtpDeadline deadline);
    bool isTls() const;
    // Why the last startTls refused the server's certificate.
    TlsCertificateProblem certificateProblem() const { return m_certificateProblem; }

    SmtpError write(const QByteArray &data, SmtpDeadline deadline);
    // Appends at most `limit` bytes, at least one. ConnectionClosed when the
    // server has closed (or reset) the connection.
    SmtpError read(QByteArray &into, size_t limit, SmtpDeadline deadline);

    void close();

private:
    struct Tls;
    SmtpError rawWrite(const char *data, size_t size, SmtpDeadline deadline);
    SmtpError rawRead(QByteArray &into, size_t limit, SmtpDeadline deadline);
    SmtpError waitFor(short events, SmtpDeadline deadline);
    SmtpError flushTls(SmtpDeadline deadline);
    // Runs one OpenSSL call until it completes, moving bytes as it asks.
    template <class Call>
    SmtpError driveTls(Call call, int &result, SmtpDeadline deadline);

    int m_fd = -1;
    std::unique_ptr<Tls> m_tls;
    TlsCertificateProblem m_certificateProblem = TlsCertificateProblem::None;
};

} // namespace platform
