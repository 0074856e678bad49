/*
 * Carries one SMTP connection's bytes over a non-blocking socket, where every wait goes through
 * waitFor's poll and ends at the caller's deadline. connect tries each resolved address in turn.
 * startTls then lays OpenSSL over the same socket through two memory BIOs, so OpenSSL never
 * touches the descriptor itself. Once m_tls is set, write and read go through driveTls, which
 * repeats one OpenSSL call, sends what it queued with flushTls and feeds it received bytes with
 * rawRead. close sends a close_notify without waiting and frees the TLS state before the socket.
 */
#include "platform/smtp/SmtpTransport.h"

#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace platform {
namespace {

// Size of the stack buffers in flushTls and rawRead; rawRead never asks recv for more than this,
// whatever limit the caller gives.
constexpr size_t kTlsChunk = 16384;

bool isAddressLiteral(const QByteArray &host)
{
    unsigned char bytes[16];
    return inet_pton(AF_INET, host.constData(), bytes) == 1 || inet_pton(AF_INET6, host.constData(), bytes) == 1;
}

// Only the listed verify codes get a reason; X509_V_OK and every code not listed come out as None.
TlsCertificateProblem problemOf(long verifyResult)
{
    switch (verifyResult) {
    case X509_V_OK: return TlsCertificateProblem::None;
    case X509_V_ERR_HOSTNAME_MISMATCH:
    case X509_V_ERR_IP_ADDRESS_MISMATCH: return TlsCertificateProblem::NameMismatch;
    case X509_V_ERR_CERT_HAS_EXPIRED: return TlsCertificateProblem::Expired;
    case X509_V_ERR_DEPTH_ZERO_SELF_SIGNED_CERT:
    case X509_V_ERR_SELF_SIGNED_CERT_IN_CHAIN:
    case X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT:
    case X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT_LOCALLY:
    case X509_V_ERR_UNABLE_TO_VERIFY_LEAF_SIGNATURE:
    case X509_V_ERR_CERT_UNTRUSTED:
    case X509_V_ERR_CERT_REJECTED: return TlsCertificateProblem::NotTrusted;
    default: return TlsCertificateProblem::None;
    }
}

// Lets a unique_ptr give getaddrinfo's list back to freeaddrinfo on every return path of connect.
struct AddrInfoFree
{
    void operator()(addrinfo *info) const { freeaddrinfo(info); }
};

} // namespace

struct SmtpTransport::Tls
{
    SSL_CTX *context = nullptr;
    SSL *ssl = nullptr;
    BIO *fromNetwork = nullptr;  // owned by ssl
    BIO *toNetwork = nullptr;    // owned by ssl

    // SSL_set_bio hands both BIOs to the SSL, and SSL_free frees them with it, so only the SSL and
    // its context are freed here.
    ~Tls()
    {
        SSL_free(ssl);
        SSL_CTX_free(context);
    }
};

SmtpTransport::SmtpTransport() = default;

SmtpTransport::~SmtpTransport()
{
    close();
}

bool SmtpTransport::isTls() const
{
    return m_tls != nullptr;
}

SmtpError SmtpTransport::connect(const QByteArray &host, uint16_t port, SmtpDeadline deadline)
{
    // An earlier connection, plain or TLS, is closed first, so m_fd and m_tls always belong to the
    // new one.
    close();
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_NUMERICSERV;
    addrinfo *found = nullptr;
    if (host.isEmpty() || getaddrinfo(host.constData(), QByteArray::number(port).constData(), &hints, &found) != 0)
        return SmtpError::UnknownHost;
    const std::unique_ptr<addrinfo, AddrInfoFree> addresses(found);

    SmtpError error = SmtpError::ConnectFailed;
    for (const addrinfo *address = found; address; address = address->ai_next) {
        // Non-blocking, so the connect below cannot outlast the deadline.
        m_fd = ::socket(address->ai_family, address->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, address->ai_protocol);
        if (m_fd < 0) {
            error = SmtpError::InvalidSocket;
            continue;
        }
        if (::connect(m_fd, address->ai_addr, address->ai_addrlen) == 0)
            return SmtpError::None;
        // EINPROGRESS is the usual answer of a non-blocking connect; any other errno means this
        // address failed at once, and the next one is tried.
        if (errno != EINPROGRESS) {
            error = SmtpError::ConnectFailed;
        } else {
            // Writability only says that the attempt ended. SO_ERROR tells whether it worked: a
            // refused connection shows here as a nonzero socketError and becomes WaitFailed.
            error = waitFor(POLLOUT, deadline);
            int socketError = 0;
            socklen_t length = sizeof socketError;
            if (error == SmtpError::None
                && (getsockopt(m_fd, SOL_SOCKET, SO_ERROR, &socketError, &length) != 0 || socketError != 0))
                error = SmtpError::WaitFailed;
            if (error == SmtpError::None)
                return SmtpError::None;
        }
        ::close(m_fd);
        m_fd = -1;
        if (error == SmtpError::Timeout)
            break;  // the time is spent; other addresses would get none
    }
    // Once no address is left, the error of the last one tried is returned, such as ConnectFailed
    // or InvalidSocket.
    return error;
}

SmtpError SmtpTransport::startTls(const QByteArray &host, SmtpDeadline deadline)
{
    // Reset first, so an early failure leaves no reason from an earlier call.
    m_certificateProblem = TlsCertificateProblem::None;
    auto tls = std::make_unique<Tls>();
    tls->context = SSL_CTX_new(TLS_client_method());
    if (!tls->context || !SSL_CTX_set_min_proto_version(tls->context, TLS1_2_VERSION)
        || !SSL_CTX_set_default_verify_paths(tls->context))
        return SmtpError::TlsFailed;
    SSL_CTX_set_verify(tls->context, SSL_VERIFY_PEER, nullptr);
    tls->ssl = SSL_new(tls->context);
    tls->fromNetwork = BIO_new(BIO_s_mem());
    tls->toNetwork = BIO_new(BIO_s_mem());
    // If SSL_new failed, the BIOs still belong to this function; only after SSL_set_bio does the
    // SSL own them.
    if (!tls->ssl || !tls->fromNetwork || !tls->toNetwork) {
        BIO_free(tls->fromNetwork);
        BIO_free(tls->toNetwork);
        return SmtpError::TlsFailed;
    }
    // An empty buffer means "wait for the network", not end of stream.
    BIO_set_mem_eof_return(tls->fromNetwork, -1);
    BIO_set_mem_eof_return(tls->toNetwork, -1);
    SSL_set_bio(tls->ssl, tls->fromNetwork, tls->toNetwork);
    // An address literal is checked against the certificate's IP entries and is sent as no server
    // name. A name is sent as SNI and set as the host the certificate must match.
    const bool named = isAddressLiteral(host)
                           ? X509_VERIFY_PARAM_set1_ip_asc(SSL_get0_param(tls->ssl), host.constData()) == 1
                           : SSL_set_tlsext_host_name(tls->ssl, host.constData()) == 1
                                 && SSL_set1_host(tls->ssl, host.constData()) == 1;
    if (!named)
        return SmtpError::TlsFailed;
    SSL_set_connect_state(tls->ssl);

    // m_tls must be set before driveTls, which reaches the session only through it.
    m_tls = std::move(tls);
    int result = 0;
    const SmtpError error = driveTls([&] { return SSL_do_handshake(m_tls->ssl); }, result, deadline);
    // After a failure on the network the verify result is still X509_V_OK, so problemOf gives
    // None, and a timeout is told apart from a refused certificate.
    if (error != SmtpError::None || SSL_get_verify_result(m_tls->ssl) != X509_V_OK) {
        m_certificateProblem = problemOf(SSL_get_verify_result(m_tls->ssl));
        m_tls.reset();
        return SmtpError::TlsFailed;
    }
    return SmtpError::None;
}

SmtpError SmtpTransport::write(const QByteArray &data, SmtpDeadline deadline)
{
    if (m_fd < 0)
        return SmtpError::SendFailed;
    if (!m_tls)
        return rawWrite(data.constData(), size_t(data.size()), deadline);
    // SSL_write of zero bytes cannot return a positive count, and driveTls needs one for success.
    if (data.isEmpty())
        return SmtpError::None;
    int written = 0;
    return driveTls([&] { return SSL_write(m_tls->ssl, data.constData(), int(data.size())); }, written, deadline);
}

SmtpError SmtpTransport::read(QByteArray &into, size_t limit, SmtpDeadline deadline)
{
    if (m_fd < 0)
        return SmtpError::ConnectionClosed;
    if (!m_tls)
        return rawRead(into, limit, deadline);
    // OpenSSL decrypts into a buffer of limit bytes, and only the got bytes it filled are
    // appended.
    QByteArray chunk(qsizetype(limit), '\0');
    int got = 0;
    const SmtpError error = driveTls([&] { return SSL_read(m_tls->ssl, chunk.data(), int(limit)); }, got, deadline);
    if (error == SmtpError::None)
        into.append(chunk.constData(), got);
    return error;
}

void SmtpTransport::close()
{
    // SSL_shutdown queues close_notify in toNetwork. With now as the deadline, flushTls sends it
    // only if the socket takes it at once, because waitFor times out at the first wait.
    if (m_tls && m_fd >= 0) {
        // A courtesy close_notify; no waiting for it.
        SSL_shutdown(m_tls->ssl);
        flushTls(SmtpClock::now());
    }
    m_tls.reset();
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

template <class Call>
SmtpError SmtpTransport::driveTls(Call call, int &result, SmtpDeadline deadline)
{
    // Example: the first SSL_do_handshake queues a ClientHello and reports WANT_READ. The flush
    // sends it, rawRead waits for the server's answer, and the next turn goes on with the
    // handshake.
    for (;;) {
        // SSL_get_error consults the thread's error queue, so a stale entry there would turn this
        // result into SSL_ERROR_SSL.
        ERR_clear_error();
        const int r = call();
        const int reason = SSL_get_error(m_tls->ssl, r);
        // The flush comes before r is judged, so output from a call that then wants input or fails
        // still reaches the server.
        if (const SmtpError error = flushTls(deadline); error != SmtpError::None)
            return error;
        if (r > 0) {
            result = r;
            return SmtpError::None;
        }
        if (reason == SSL_ERROR_ZERO_RETURN)
            return SmtpError::ConnectionClosed;
        // Output goes to the memory BIO and is flushed above, so only a want for input is waited
        // on; every other reason ends as TlsFailed.
        if (reason != SSL_ERROR_WANT_READ)
            return SmtpError::TlsFailed;
        QByteArray chunk;
        if (const SmtpError error = rawRead(chunk, kTlsChunk, deadline); error != SmtpError::None)
            return error;
        BIO_write(m_tls->fromNetwork, chunk.constData(), int(chunk.size()));
    }
}

SmtpError SmtpTransport::flushTls(SmtpDeadline deadline)
{
    char buffer[kTlsChunk];
    while (BIO_ctrl_pending(m_tls->toNetwork) > 0) {
        const int n = BIO_read(m_tls->toNetwork, buffer, int(sizeof buffer));
        if (n <= 0)
            break;
        if (const SmtpError error = rawWrite(buffer, size_t(n), deadline); error != SmtpError::None)
            return error;
    }
    return SmtpError::None;
}

SmtpError SmtpTransport::rawWrite(const char *data, size_t size, SmtpDeadline deadline)
{
    while (size > 0) {
        // MSG_NOSIGNAL: a closed peer gives EPIPE, reported as SendFailed, instead of raising
        // SIGPIPE.
        const ssize_t n = ::send(m_fd, data, size, MSG_NOSIGNAL);
        if (n > 0) {
            // A partial send moves on and loops for the rest, so None means every byte went out.
            data += n;
            size -= size_t(n);
        } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            if (const SmtpError error = waitFor(POLLOUT, deadline); error != SmtpError::None)
                return error;
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else {
            return SmtpError::SendFailed;
        }
    }
    return SmtpError::None;
}

SmtpError SmtpTransport::rawRead(QByteArray &into, size_t limit, SmtpDeadline deadline)
{
    char buffer[kTlsChunk];
    // Example: a limit of 100 reads at most 100 bytes, and a limit of 100000 at most 16384.
    const size_t want = std::min(limit, sizeof buffer);
    for (;;) {
        const ssize_t n = ::recv(m_fd, buffer, want, 0);
        if (n > 0) {
            into.append(buffer, qsizetype(n));
            return SmtpError::None;
        }
        // n is tested first, so errno is read only after a failed recv. A reset counts as a close
        // by the server.
        if (n == 0 || errno == ECONNRESET)
            return SmtpError::ConnectionClosed;
        if (errno == EINTR)
            continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK)
            return SmtpError::RecvFailed;
        if (const SmtpError error = waitFor(POLLIN, deadline); error != SmtpError::None)
            return error;
    }
}

SmtpError SmtpTransport::waitFor(short events, SmtpDeadline deadline)
{
    for (;;) {
        // Rounded up, so a deadline 0.3 ms away polls for 1 ms rather than spinning with 0.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - SmtpClock::now()).count();
        if (left <= 0)
            return SmtpError::Timeout;
        pollfd entry{m_fd, events, 0};
        // Capped at one hour so the count fits poll's int argument.
        const int n = ::poll(&entry, 1, int(std::min<long long>(left, 60 * 60 * 1000)));
        if (n > 0)
            return SmtpError::None;
        if (n == 0)
            return SmtpError::Timeout;
        if (errno != EINTR)
            return SmtpError::WaitFailed;
    }
}

} // namespace platform
