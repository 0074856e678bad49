#pragma once
// A certificate authority and a server certificate signed by it, made with
// openssl when the test runs (EC P-256, valid two days): no key is ever
// committed. Point a client at caFile() (curl --cacert, SSL_CERT_FILE) to
// make it trust the server.
#include <string>
#include <vector>

namespace harness {

class TestCertificate
{
public:
    // Files go into `folder`; `names` are the server's IP addresses and host
    // names, all written into its subjectAltName. An expired server
    // certificate ended a day ago.
    TestCertificate(const std::string &folder, const std::vector<std::string> &names, bool expired = false);

    const std::string &caFile() const { return ca_; }
    const std::string &certificateFile() const { return certificate_; }
    const std::string &keyFile() const { return key_; }

private:
    std::string ca_;
    std::string certificate_;
    std::string key_;
};

} // namespace harness
