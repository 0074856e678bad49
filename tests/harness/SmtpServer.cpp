/*
 * Runs a Python SMTP server script as a child process, configured through its command line, and
 * reads back the messages it stores as JSON files in a spool folder. The constructor makes the
 * spool folder and, for TLS modes, a certificate, writes an OpenSSL config, starts the process and
 * blocks until the port is bound. After that, mails() can be called at any time: it parses
 * whatever JSON files exist, and waitForMails polls it.
 */
#include "tests/harness/SmtpServer.h"
#include "tests/harness/TimeScale.h"

#include "tests/harness/PortWait.h"
#include "tests/harness/Scripts.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <filesystem>
#include <thread>

namespace harness {
namespace {

// Subfolder shared by the constructor, which creates it and passes it as --spool, and by mails(),
// which reads it.
const char *kSpool = "spool";

// Parses one spool file. A key that is missing, or text that is not valid JSON, gives an empty
// string, false or an empty list in that field rather than an error.
SmtpServer::Mail parseMail(const std::string &json)
{
    const QJsonObject object = QJsonDocument::fromJson(QByteArray::fromStdString(json)).object();
    SmtpServer::Mail mail;
    mail.mailFrom = object["mail_from"].toString().toStdString();
    for (const auto &to : object["rcpt_tos"].toArray())
        mail.rcptTo.push_back(to.toString().toStdString());
    mail.authUser = object["auth_user"].toString().toStdString();
    mail.tls = object["tls"].toBool();
    // toLatin1 turns each character back into a single byte, whereas the other text fields come
    // out as UTF-8 through toStdString.
    mail.data = object["data"].toString().toLatin1().toStdString();
    // Each header is a two-element [name, value] array; a shorter array yields empty strings for
    // the missing parts.
    for (const auto &pair : object["headers"].toArray())
        mail.headers.emplace_back(pair.toArray().at(0).toString().toStdString(),
                                  pair.toArray().at(1).toString().toStdString());
    mail.body = object["body"].toString().toStdString();
    return mail;
}

// MD4 for the NTLM check lives in OpenSSL's legacy provider.
const char *kLegacyProviders = "openssl_conf = openssl_init\n"
                               "[openssl_init]\nproviders = provider_sect\n"
                               "[provider_sect]\ndefault = default_sect\nlegacy = legacy_sect\n"
                               "[default_sect]\nactivate = 1\n"
                               "[legacy_sect]\nactivate = 1\n";

} // namespace

SmtpServer::SmtpServer(Options options) : options_(std::move(options))
{
    // The folder must exist before the server starts and before mails() runs, because
    // directory_iterator throws on a missing folder.
    std::filesystem::create_directories(dir_.file(kSpool));
    if (options_.tls != Tls::None)
        certificate_ = std::make_unique<TestCertificate>(
            dir_.path(),
            options_.certificateNames.empty() ? std::vector<std::string>{options_.address, "mail.test"} : options_.certificateNames,
            options_.certificateExpired);
    // Joins the list with commas, so {"LOGIN", "PLAIN"} becomes "LOGIN,PLAIN"; an empty list
    // passes "" as the argument.
    std::string mechanisms;
    for (const auto &name : options_.mechanisms)
        mechanisms += (mechanisms.empty() ? "" : ",") + name;
    const char *auth = options_.auth == Auth::Required ? "required" : options_.auth == Auth::Refused ? "refused" : "none";

    Process::Options process;
    process.name = "smtp server " + endpointText(Protocol::Tcp, options_.address, options_.port);
    process.argv = {kPython, "-u", scriptPath("smtp_server.py"), "--host", options_.address,
                    "--port", std::to_string(options_.port), "--spool", dir_.file(kSpool),
                    "--auth", auth, "--mechanisms", mechanisms, "--user", options_.user};
    if (certificate_)
        process.argv.insert(process.argv.end(), {"--cert", certificate_->certificateFile(), "--key", certificate_->keyFile()});
    if (options_.tls == Tls::StartTls)
        process.argv.push_back("--starttls");
    if (options_.tls == Tls::Implicit)
        process.argv.push_back("--implicit-tls");
    // Clear-text AUTH is allowed with Tls::None and Tls::Implicit, and with StartTls only when
    // authBeforeStartTls is set.
    if (options_.authBeforeStartTls || options_.tls != Tls::StartTls)
        process.argv.push_back("--auth-in-clear");
    if (options_.closeMidData)
        process.argv.push_back("--close-mid-data");
    dir_.write("openssl.cnf", kLegacyProviders);
    // The password is passed through the environment, not argv.
    process.env = {"SMTP_TEST_PASSWORD=" + options_.password, "OPENSSL_CONF=" + dir_.file("openssl.cnf")};
    process.netnsPid = options_.netnsPid;
    server_ = std::make_unique<Process>(process);
    // Blocks until this pid has bound the TCP port in the given namespace. The lambda captures by
    // reference, which is fine because it is used only during this call.
    server_->waitUntil([&] { return portIsBound(Protocol::Tcp, options_.address, options_.port, options_.netnsPid, server_->pid()); },
                       "listen on " + endpointText(Protocol::Tcp, options_.address, options_.port));
}

// Compares names through QString without regard to case, and returns the first match in header
// order.
std::optional<std::string> SmtpServer::Mail::header(const std::string &name) const
{
    const QString wanted = QString::fromStdString(name);
    for (const auto &[key, value] : headers)
        if (QString::fromStdString(key).compare(wanted, Qt::CaseInsensitive) == 0)
            return value;
    return std::nullopt;
}

std::vector<SmtpServer::Mail> SmtpServer::mails() const
{
    std::vector<std::string> files;
    for (const auto &entry : std::filesystem::directory_iterator(dir_.file(kSpool)))
        if (entry.path().extension() == ".json")
            files.push_back(entry.path());
    // directory_iterator gives no defined order, so sorting by file name makes the result
    // repeatable.
    std::sort(files.begin(), files.end());
    std::vector<Mail> result;
    for (const auto &file : files)
        result.push_back(parseMail(readFile(file)));
    return result;
}

// Polls every 20 ms until the stretched deadline. If fewer than `count` messages arrived by then,
// it returns them anyway, so the caller must check the size.
std::vector<SmtpServer::Mail> SmtpServer::waitForMails(size_t count, std::chrono::milliseconds timeout) const
{
    const auto deadline = std::chrono::steady_clock::now() + stretched(timeout);
    for (;;) {
        auto received = mails();
        if (received.size() >= count || std::chrono::steady_clock::now() >= deadline)
            return received;
        std::this_thread::sleep_for(20ms);
    }
}

} // namespace harness
