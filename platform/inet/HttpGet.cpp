#include "platform/inet/HttpGet.h"

#include "platform/core/OwnFile.h"
#include "platform/core/StopSignal.h"
#include "platform/core/Trace.h"

#include <QFile>

#include <curl/curl.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <deque>
#include <fcntl.h>
#include <mutex>
#include <utility>
#include <unistd.h>

namespace platform::inet {

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// How often a transfer that waits is looked at: its stall guard and bound.
constexpr milliseconds kLookEvery{250};
// How long a kept connection that went past the length its device told
// stays quiet before its page is taken as ended.
constexpr milliseconds kQuietPastTheLength{5000};

void initCurlOnce()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// The body's length the answer told, where it told one it could mean.
std::optional<int64_t> toldLength(CURL *curl)
{
    curl_header *length = nullptr;
    if (curl_easy_header(curl, "Content-Length", 0, CURLH_HEADER, -1, &length) != CURLHE_OK)
        return std::nullopt;
    bool number = false;
    const qlonglong bytes = QByteArray(length->value).trimmed().toLongLong(&number);
    return number && bytes >= 0 ? std::optional<int64_t>(bytes) : std::nullopt;
}

// curl fails a chunked body whose last chunk never came.
bool cameInChunks(CURL *curl)
{
    curl_header *coding = nullptr;
    return curl_easy_header(curl, "Transfer-Encoding", 0, CURLH_HEADER, -1, &coding) == CURLHE_OK
           && QByteArray(coding->value).toLower().contains("chunked");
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
    // The answer's head as it comes: its status line's version and the
    // words of its Connection header.
    bool http10 = false;
    bool saysClose = false;
    bool saysKeepAlive = false;
    // The length told on a connection the device may keep open after the
    // page, where no close may come to end it.
    std::optional<int64_t> endAt;

    // Once the head has ended: a device that may keep the connection
    // (HTTP/1.1 unless it says close, HTTP/1.0 only where it says
    // keep-alive) may end its page at the length it tells.
    void judgeEnd()
    {
        if (!saysClose && (!http10 || saysKeepAlive) && !cameInChunks(curl))
            endAt = toldLength(curl);
    }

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

size_t onHeader(char *data, size_t size, size_t count, void *user)
{
    auto *t = static_cast<Transfer *>(user);
    const QByteArray line = QByteArray(data, qsizetype(size * count)).trimmed();
    const QByteArray lower = line.toLower();
    if (lower.startsWith("http/")) { // a new answer's head: a 100 Continue's is passed over
        t->http10 = lower.startsWith("http/1.0");
        t->saysClose = t->saysKeepAlive = false;
        t->endAt.reset();
    } else if (lower.startsWith("connection:")) {
        for (const QByteArray &word : lower.mid(11).split(',')) {
            t->saysClose = t->saysClose || word.trimmed() == "close";
            t->saysKeepAlive = t->saysKeepAlive || word.trimmed() == "keep-alive";
        }
    } else if (line.isEmpty()) {
        t->judgeEnd();
    }
    return size * count;
}

// Judges the stall guard over the whole window that ends now, from the
// bytes that had come at moments a look apart: the window measured reaches
// back at least as far as the guard's, so a slow device is never cut early.
class StallGuard
{
public:
    StallGuard(const HttpGetLimits &limits, Clock::time_point start)
        : m_window(std::chrono::seconds(limits.stallSeconds)),
          m_least(int64_t(limits.stallBytesPerSecond) * limits.stallSeconds)
    {
        m_seen.push_back({start, 0});
    }

    // Whether fewer than the least bytes came in the window that ends at
    // `now`, `bytes` having come in all.
    bool stalled(Clock::time_point now, int64_t bytes)
    {
        if (now - m_seen.back().at >= kLookEvery)
            m_seen.push_back({now, bytes});
        while (m_seen.size() > 1 && m_seen[1].at <= now - m_window)
            m_seen.pop_front();
        const Seen &windowStart = m_seen.front();
        return now - windowStart.at >= m_window && bytes - windowStart.bytes < m_least;
    }

private:
    struct Seen
    {
        Clock::time_point at;
        int64_t bytes;
    };
    Clock::duration m_window;
    int64_t m_least;
    std::deque<Seen> m_seen;
};

// What ended a transfer before the HTTP layer did.
enum class Cut { None, Stalled, OverTime, Stopped };

// Runs the transfer until it ends, stalls, outlasts `deadline` or `stop` is
// raised; the HTTP layer's result, CURLE_OK when cut.
CURLcode perform(CURL *curl, const Transfer &t, const HttpGetLimits &limits, Clock::time_point deadline,
                 const StopSignal *stop, Cut &cut)
{
    CURLM *multi = curl_multi_init();
    if (!multi)
        return CURLE_OUT_OF_MEMORY;
    curl_multi_add_handle(multi, curl);
    // The connection has its own time-out: the guard starts once it stands,
    // as it must once that time-out has passed.
    std::optional<StallGuard> guard;
    std::optional<std::pair<Clock::time_point, int64_t>> quiet; // since when, at how many bytes
    const Clock::time_point connectBy = Clock::now() + milliseconds(limits.connectTimeoutMs);
    curl_waitfd wake{stop ? stop->wakeHandle() : -1, CURL_WAIT_POLLIN, 0};
    const unsigned wakes = wake.fd >= 0 ? 1 : 0;
    CURLcode code = CURLE_OK;
    for (;;) {
        int running = 0;
        if (curl_multi_perform(multi, &running) != CURLM_OK) {
            code = CURLE_RECV_ERROR;
            break;
        }
        if (!running) {
            int left = 0;
            while (const CURLMsg *message = curl_multi_info_read(multi, &left))
                if (message->msg == CURLMSG_DONE && message->easy_handle == curl)
                    code = message->data.result;
            break;
        }
        const Clock::time_point now = Clock::now();
        curl_off_t connected = 0;
        if (!guard && (now >= connectBy || (curl_easy_getinfo(curl, CURLINFO_CONNECT_TIME_T, &connected) == CURLE_OK
                                             && connected > 0)))
            guard.emplace(limits, now);
        // On a connection the device may keep, no close may come: the page
        // ends once it has reached its told length and nothing has followed
        // for a look. Bytes past the length show it wrong: the rest of the
        // page may still come, slowly, so only a longer quiet ends it then,
        // not known whole but kept as it came.
        if (!t.endAt || t.written < *t.endAt)
            quiet.reset();
        else if (!quiet || quiet->second != t.written)
            quiet.emplace(now, t.written);
        else if (now - quiet->first >= (t.written == *t.endAt ? kLookEvery : kQuietPastTheLength))
            break;
        if (stop && stop->raised())
            cut = Cut::Stopped;
        else if (now >= deadline)
            cut = Cut::OverTime;
        else if (guard && guard->stalled(now, t.written)) {
            // Past a wrong length on a kept connection, silence ends the page.
            if (t.endAt && t.written > *t.endAt)
                break;
            cut = Cut::Stalled;
        }
        if (cut != Cut::None)
            break;
        const milliseconds wait = std::min(kLookEvery, std::chrono::ceil<milliseconds>(deadline - now));
        curl_multi_poll(multi, wakes ? &wake : nullptr, wakes, int(wait.count()), nullptr);
    }
    curl_multi_remove_handle(multi, curl);
    curl_multi_cleanup(multi);
    return code;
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

HttpGetResult attempt(const QByteArray &url, const QString &file, const HttpGetLimits &limits,
                      Clock::time_point deadline, const StopSignal *stop)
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
    // A page ends where the device closes the connection, not at the length
    // it tells: a device that counts its page short still sends it whole.
    // The length then only tells a page that came whole from one cut, and
    // ends the page of a device that keeps the connection all the same.
    headers = curl_slist_append(headers, "Connection: close");
    curl_easy_setopt(curl, CURLOPT_IGNORE_CONTENT_LENGTH, 1L);
    curl_easy_setopt(curl, CURLOPT_URL, url.constData());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_USERAGENT, "Velmora");
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, long(limits.connectTimeoutMs));
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, onBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, onHeader);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &t);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, error);

    Cut cut = Cut::None;
    const CURLcode code = perform(curl, t, limits, deadline, stop, cut);
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &result.status);
    result.bodyBytes = t.written;
    const bool chunked = cameInChunks(curl);
    const std::optional<int64_t> told = toldLength(curl);

    if (cut == Cut::Stopped) {
        result.outcome = HttpOutcome::Stopped;
    } else if (cut == Cut::OverTime) {
        result.outcome = HttpOutcome::OverTime;
    } else if (cut == Cut::Stalled) {
        result.outcome = HttpOutcome::TimedOut;
    } else if (code == CURLE_OK && result.status == 200 && !chunked && told && t.written < *told) {
        result.outcome = HttpOutcome::TransferFailed;
    } else if (code == CURLE_OK && result.status == 200) {
        // An empty body never called onBody: the file is still made, empty.
        if (t.openFile()) {
            result.outcome = HttpOutcome::Stored;
            result.file.reset(std::exchange(t.fd, -1));
            result.endTold = chunked || (told && t.written == *told);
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
    else if (cut == Cut::Stopped)
        result.detail = QStringLiteral("stopped");
    else if (cut == Cut::OverTime)
        result.detail = QStringLiteral("not whole within %1 s").arg(limits.timeBound.count() / 1000.0);
    else if (cut == Cut::Stalled)
        result.detail = QStringLiteral("fewer than %1 bytes in %2 s")
                            .arg(int64_t(limits.stallBytesPerSecond) * limits.stallSeconds)
                            .arg(limits.stallSeconds);
    else if (code != CURLE_OK)
        result.detail = QString::fromUtf8(error[0] ? error : curl_easy_strerror(code));
    else if (result.outcome == HttpOutcome::TransferFailed && told)
        result.detail = QStringLiteral("the body ended after %1 of the %2 bytes told").arg(t.written).arg(*told);

    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
    return result;
}

} // namespace

HttpGetResult HttpGetToFile(const QString &url, const QString &file, const HttpGetLimits &limits,
                            const StopSignal *stop)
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
    if (limits.timeBound <= milliseconds::zero()) {
        result.outcome = HttpOutcome::OverTime;
        result.detail = QStringLiteral("no time left to ask");
        return result;
    }
    const Clock::time_point deadline = Clock::now() + limits.timeBound;
    for (int round = 0; round <= limits.connectRetries; ++round) {
        result = attempt(urlBytes, file, limits, deadline, stop);
        if (result.outcome != HttpOutcome::ConnectFailed)
            break;
    }
    qCDebug(lcHttp).noquote() << "GET" << url << "->" << result.status << result.bodyBytes << "bytes"
                              << result.detail;
    return result;
}

} // namespace platform::inet
