#include "platform/inet/HttpGet.h"

#include "platform/core/OwnFile.h"
#include "platform/core/Trace.h"

#include <QFile>

#include <curl/curl.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <utility>
#include <unistd.h>

namespace platform::inet {

namespace {

void initCurlOnce()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct Transfer
{
    CURL *curl = nullptr;
    QByteArray path;
    int64_t maxBytes = 0;
    int fd = -1;
    int64_t written = 0;
    bool wrongStatus = false;
    bool tooLarge = false;
    int fileErrno = 0;
    std::optional<FileRefusal> refusal;

    // The file comes only with the first byte of a 200 body, so a refused
    // page never touches it.
    bool openFile()
    {
        if (fd >= 0)
            return true;
        OwnFileOpen opened = OpenOwnFile(QFile::decodeName(path), O_RDWR | O_CREAT | O_TRUNC);
        refusal = std::move(opened.refusal);
        fd = opened.fd.release();
        if (fd < 0)
            fileErrno = opened.error;
        return fd >= 0;
    }

    ~Transfer()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

size_t onBody(char *data, size_t size, size_t count, void *user)
{
    auto *t = static_cast<Transfer *>(user);
    const size_t bytes = size * count;
    long status = 0;
    curl_easy_getinfo(t->curl, CURLINFO_RESPONSE_CODE, &status);
    if (status != 200) {
        t->wrongStatus = true;
        return CURL_WRITEFUNC_ERROR;
    }
    if (t->written + int64_t(bytes) > t->maxBytes) {
        t->tooLarge = true;
        return CURL_WRITEFUNC_ERROR;
    }
    if (!t->openFile())
        return CURL_WRITEFUNC_ERROR;
    size_t done = 0;
    while (done < bytes) {
        const ssize_t n = ::write(t->fd, data + done, bytes - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            t->fileErrno = errno;
            return CURL_WRITEFUNC_ERROR;
        }
        done += size_t(n);
    }
    t->written += int64_t(bytes);
    return bytes;
}

bool isConnectFailure(CURLcode code, CURL *curl)
{
    if (code == CURLE_COULDNT_CONNECT || code == CURLE_COULDNT_RESOLVE_HOST)
        return true;
    if (code != CURLE_OPERATION_TIMEDOUT)
        return false;
    curl_off_t connected = 0;
    curl_easy_getinfo(curl, CURLINFO_CONNECT_TIME_T, &connected);
    return connected == 0;
}

HttpGetResult attempt(const QByteArray &url, const QString &file, const HttpGetLimits &limits)
{
    HttpGetResult result;
    CURL *curl = curl_easy_init();
    if (!curl) {
        result.detail = QStringLiteral("no HTTP handle");
        return result;
    }
    Transfer t;
    t.curl = curl;
    t.path = file.toLocal8Bit();
    t.maxBytes = limits.maxBodyBytes;

    char error[CURL_ERROR_SIZE] = {};
    curl_slist *headers = nullptr;
    // The page must come from the device itself, never from a cache between.
    headers = curl_slist_append(headers, "Cache-Control: no-cache");
    headers = curl_slist_append(headers, "Pragma: no-cache");
    curl_easy_setopt(curl, CURLOPT_URL, url.constData());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_USERAGENT, "Velmora");
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, long(limits.connectTimeoutMs));
    // No cap on the whole transfer: a slow page that keeps arriving is read
    // to its end.
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, limits.stallBytesPerSecond);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, limits.stallSeconds);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, onBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, error);

    const CURLcode code = curl_easy_perform(curl);
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &result.status);
    result.bodyBytes = t.written;

    if (code == CURLE_OK && result.status == 200) {
        // An empty body never called onBody: the file is still made, empty.
        if (t.openFile()) {
            result.outcome = HttpOutcome::Stored;
            result.file.reset(std::exchange(t.fd, -1));
        } else {
            result.outcome = HttpOutcome::FileFailed;
        }
    } else if (code == CURLE_OK || t.wrongStatus) {
        result.outcome = HttpOutcome::HttpStatus;
    } else if (t.tooLarge) {
        result.outcome = HttpOutcome::TooLarge;
    } else if (t.fileErrno) {
        result.outcome = HttpOutcome::FileFailed;
    } else if (code == CURLE_URL_MALFORMAT || code == CURLE_UNSUPPORTED_PROTOCOL) {
        result.outcome = HttpOutcome::BadUrl;
    } else if (isConnectFailure(code, curl)) {
        result.outcome = HttpOutcome::ConnectFailed;
    } else if (code == CURLE_OPERATION_TIMEDOUT) {
        result.outcome = HttpOutcome::TimedOut;
    }

    result.refusal = t.refusal;
    if (t.refusal)
        result.detail = QStringLiteral("%1 is not the user's own plain file").arg(t.refusal->path);
    else if (t.fileErrno)
        result.detail = QString::fromLocal8Bit(std::strerror(t.fileErrno));
    else if (result.outcome == HttpOutcome::HttpStatus)
        result.detail = QStringLiteral("HTTP status %1").arg(result.status);
    else if (t.tooLarge)
        result.detail = QStringLiteral("page larger than %1 bytes").arg(limits.maxBodyBytes);
    else if (code != CURLE_OK)
        result.detail = QString::fromUtf8(error[0] ? error : curl_easy_strerror(code));

    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
    return result;
}

} // namespace

HttpGetResult HttpGetToFile(const QString &url, const QString &file, const HttpGetLimits &limits)
{
    initCurlOnce();
    const QByteArray urlBytes = url.toUtf8();
    if (file.isEmpty() || !(urlBytes.startsWith("http://") || urlBytes.startsWith("HTTP://"))) {
        HttpGetResult result;
        result.outcome = HttpOutcome::BadUrl;
        result.detail = QStringLiteral("not an http address");
        return result;
    }
    HttpGetResult result;
    for (int round = 0; round <= limits.connectRetries; ++round) {
        result = attempt(urlBytes, file, limits);
        if (result.outcome != HttpOutcome::ConnectFailed)
            break;
    }
    qCDebug(lcHttp).noquote() << "GET" << url << "->" << result.status << result.bodyBytes << "bytes"
                              << result.detail;
    return result;
}

} // namespace platform::inet
