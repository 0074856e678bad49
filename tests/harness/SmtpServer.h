#pragma once
// A mail server (aiosmtpd) for tests: STARTTLS or TLS from the connect with a
// certificate made for the test, AUTH LOGIN/PLAIN/CRAM-MD5/NTLM against one
// user, and every message received kept for the test to read.
#include "tests/harness/Process.h"
#include "tests/harness/TempDir.h"
#include "tests/harness/TestCertificate.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace harness {

class SmtpServer
{
public:
    enum class Tls { StartTls, None, Implicit };
    enum class Auth {
        Required,  // AUTH offered (after STARTTLS when that is offered) and needed for MAIL
        Refused,   // AUTH offered, every login refused
        None       // no AUTH in the EHLO reply; mail accepted without it
    };

    struct Options
    {
        std::string address = "127.0.0.2";  // IPv4 or IPv6 text
        uint16_t port = 25;                 // 465 for Tls::Implicit, by custom
        Tls tls = Tls::StartTls;
        Auth auth = Auth::Required;
        bool authBeforeStartTls = false;    // offer AUTH on the plain connection too
        // Offered in this order; a name other than LOGIN, PLAIN, CRAM-MD5 and
        // NTLM (NTLMv2, user without domain) is offered and always refused.
        std::vector<std::string> mechanisms = {"LOGIN", "PLAIN"};
        std::string user = "velmora";
        std::string password = "mail-pass-1";
        pid_t netnsPid = 0;  // see PeerNamespace
        // Closes the connection once a message's data is in, before replying
        // to it; the message is not kept.
        bool closeMidData = false;
        // The names its certificate is made out to; empty: the address and
        // "mail.test".
        std::vector<std::string> certificateNames = {};
        bool certificateExpired = false;
    };

    struct Mail
    {
        std::string mailFrom;
        std::vector<std::string> rcptTo;
        std::string authUser;  // empty when the client did not authenticate
        bool tls = false;      // the message came over TLS
        std::string data;      // the message as sent, bytes unchanged
        // As Python's email package decodes them: headers in order (encoded
        // words decoded), and the body's text after its transfer encoding.
        std::vector<std::pair<std::string, std::string>> headers;
        std::string body;

        // The first header of that name (any case), or nothing.
        std::optional<std::string> header(const std::string &name) const;
    };

    explicit SmtpServer(Options options);
    SmtpServer() : SmtpServer(Options{}) {}

    // The CA that signed the server's certificate: curl --cacert, SSL_CERT_FILE.
    // Empty with Tls::None.
    std::string caFile() const { return certificate_ ? certificate_->caFile() : std::string(); }
    const Options &options() const { return options_; }

    // Messages received so far, oldest first.
    std::vector<Mail> mails() const;
    // Waits (bounded) until at least `count` messages came; returns them all.
    std::vector<Mail> waitForMails(size_t count, std::chrono::milliseconds timeout = 60s) const;
    std::string log() const { return server_->output(); }

private:
    Options options_;
    TempDir dir_;
    std::unique_ptr<TestCertificate> certificate_;
    std::unique_ptr<Process> server_;
};

} // namespace harness
