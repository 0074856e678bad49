/*
 * Builds a throwaway CA and a server certificate by running the openssl command line three times:
 * a self-signed CA, a server key with a signing request, then signing with an extensions file.
 * Every file goes into the given folder, and the constructor throws through runChecked when any
 * step fails.
 */
#include "tests/harness/TestCertificate.h"

#include "tests/harness/Process.h"
#include "tests/harness/TempDir.h"

#include <arpa/inet.h>

namespace harness {
namespace {

// Decides whether a name goes into subjectAltName as IP: or DNS:; both IPv4 and IPv6 text count as
// addresses.
bool isAddress(const std::string &name)
{
    unsigned char bytes[16];
    return inet_pton(AF_INET, name.c_str(), bytes) == 1 || inet_pton(AF_INET6, name.c_str(), bytes) == 1;
}

} // namespace

TestCertificate::TestCertificate(const std::string &folder, const std::vector<std::string> &names, bool expired)
    : ca_(folder + "/ca.pem"), certificate_(folder + "/server.pem"), key_(folder + "/server.key")
{
    const std::string caKey = folder + "/ca.key", request = folder + "/server.csr",
                      extensions = folder + "/server.ext";
    std::string altNames;
    for (const auto &name : names)
        altNames += (altNames.empty() ? "" : ",") + std::string(isAddress(name) ? "IP:" : "DNS:") + name;
    writeFileAtomically(extensions, "basicConstraints=critical,CA:FALSE\n"
                                    "keyUsage=critical,digitalSignature\n"
                                    "extendedKeyUsage=serverAuth\n"
                                    "subjectAltName=" + altNames + "\n");
    // A fresh P-256 key with no passphrase, so the servers can load it without a prompt.
    const std::vector<std::string> newKey = {"-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes"};
    // Prepends "openssl", appends `more`, and runs the command, failing on a nonzero exit.
    auto openssl = [](std::vector<std::string> arguments, const std::vector<std::string> &more = {}) {
        arguments.insert(arguments.begin(), "openssl");
        arguments.insert(arguments.end(), more.begin(), more.end());
        runChecked(arguments);
    };
    openssl({"req", "-x509", "-days", "2", "-subj", "/CN=Velmora test CA", "-keyout", caKey, "-out", ca_,
             "-addext", "basicConstraints=critical,CA:TRUE", "-addext", "keyUsage=critical,keyCertSign,cRLSign"},
            newKey);
    // The first name becomes the CN; an empty `names` throws from at().
    openssl({"req", "-subj", "/CN=" + names.at(0), "-keyout", key_, "-out", request}, newKey);
    // With -days -1 the certificate's end date falls a day before now. -CAcreateserial writes a
    // serial file beside ca.pem.
    openssl({"x509", "-req", "-in", request, "-CA", ca_, "-CAkey", caKey, "-CAcreateserial", "-days", expired ? "-1" : "2",
             "-extfile", extensions, "-out", certificate_});
}

} // namespace harness
