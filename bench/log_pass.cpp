// One pass of the adapters' log collection over 100 devices, 10 of which
// take the connection and never answer: the pass must end within the
// stall guard (here 2 s, which the HTTP layer sees with up to a second's
// delay, so about 10 x 3 s plus the served devices). Needs
// root for its network namespace. The devices are one responder of this
// program on port 80 of 127.0.1.x (serving pages) and 127.0.2.x (stalling).
#include "devlogs/DownloadLogFile.h"
#include "devlogs/LogCollector.h"
#include "engine/AppGlobals.h"
#include "engine/OrbaMap.h"
#include "platform/core/ProgramFolder.h"
#include "platform/core/Registry.h"
#include "resources/Resources.h"
#include "tests/harness/NetNamespace.h"

#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <atomic>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

const std::string kEvents = "UPS Events\r\nDate,Time,Description\r\n05/03/2026,06:59:00,On battery\r\n";

// A single listener on port 80 of every local address stands in for all 100 devices. Its thread
// decides whether to serve or stall from the address each client dialed.
class Responder
{
public:
    Responder()
    {
        m_fd = ::socket(AF_INET, SOCK_STREAM, 0);
        const int on = 1;
        // SO_REUSEADDR lets a rerun bind port 80 again while connections from an earlier run are
        // still in TIME_WAIT.
        setsockopt(m_fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(80);
        address.sin_addr.s_addr = htonl(INADDR_ANY);
        // Without the listener, the pass would only meet refused connections and measure nothing
        // useful, so any bind or listen failure aborts.
        if (::bind(m_fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0 || ::listen(m_fd, 64) != 0)
            std::abort();
        m_thread = std::thread([this] {
            for (;;) {
                // accept fails once the destructor shuts the socket down, and that failure is what
                // ends this thread.
                const int client = ::accept(m_fd, nullptr, nullptr);
                if (client < 0)
                    return;
                sockaddr_in local{};
                socklen_t size = sizeof local;
                ::getsockname(client, reinterpret_cast<sockaddr *>(&local), &size);
                char request[2048];
                (void)::recv(client, request, sizeof request, 0);
                if ((ntohl(local.sin_addr.s_addr) >> 8 & 0xff) == 2) {
                    m_stalled.push_back(client); // silent until the end
                    continue;
                }
                // An HTTP/1.0 reply with Content-Length followed by close marks the end of the
                // body both by length and by EOF. MSG_NOSIGNAL keeps a client that has already
                // gone from raising SIGPIPE.
                const std::string reply = "HTTP/1.0 200 OK\r\nContent-Length: " + std::to_string(kEvents.size()) + "\r\n\r\n" + kEvents;
                (void)::send(client, reply.data(), reply.size(), MSG_NOSIGNAL);
                ::close(client);
            }
        });
    }
    // The order is needed: shutdown wakes the blocked accept so that join can return. m_stalled is
    // written only by the thread, so it is closed after the join.
    ~Responder()
    {
        ::shutdown(m_fd, SHUT_RDWR);
        m_thread.join();
        for (int client : m_stalled)
            ::close(client);
        ::close(m_fd);
    }

private:
    int m_fd = -1;
    std::vector<int> m_stalled;
    std::thread m_thread;
};

// Writes a REG_SZ value under the collection's settings key. The size is UTF-16 units times two
// with no terminating null, so "enable" takes 12 bytes.
void setSetting(const QString &name, const QString &text)
{
    using namespace platform;
    HKEY key = 0;
    RegCreateKeyEx(HKEY_LOCAL_MACHINE, adapterLogCollection().settingsKey, &key);
    RegSetValueEx(key, name, REG_SZ, reinterpret_cast<const BYTE *>(text.utf16()), DWORD(text.size() * 2));
    RegCloseKey(key);
}

void passWithStalledDevices(benchmark::State &state)
{
    std::string whyNot;
    const auto netns = harness::NetNamespace::enter(whyNot);
    if (!netns) {
        state.SkipWithError(("no network namespace: " + whyNot).c_str());
        return;
    }
    resources::initialize();
    QTemporaryDir root;
    // Config home, program folder and log path all point into the temporary dir, which holds what
    // the pass writes.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(root.path() + QStringLiteral("/config")));
    QDir().mkpath(root.path() + QStringLiteral("/bin"));
    QDir().mkpath(root.path() + QStringLiteral("/logs"));
    platform::overrideProgramFolder(root.path() + QStringLiteral("/bin"));
    setSetting(QStringLiteral("SaveLog"), QStringLiteral("enable"));
    setSetting(QStringLiteral("Log View Path"), root.path() + QStringLiteral("/logs"));
    setSetting(QStringLiteral("WaitTime"), QStringLiteral("1"));
    platform::inet::HttpGetLimits limits;
    limits.stallSeconds = 2;
    setLogDownloadLimits(limits);

    OrbaMap document;
    for (int i = 0; i < 100; ++i) {
        Node node;
        node.m_cKind = NodeKind::Device;
        node.m_product.edit().m_strModel = QStringLiteral("21010217");
        node.m_strIP = i % 10 == 9 ? QStringLiteral("127.0.2.%1").arg(i / 10 + 1) : QStringLiteral("127.0.1.%1").arg(i + 1);
        document.m_nodeList << node;
    }
    // The responder is built after entering the namespace, so it listens there, and before the
    // collector first connects.
    Responder responder;
    g_nIpMode = 1;
    LogCollector collector(adapterLogCollection(), &document);
    for (auto _ : state) {
        collector.start();
        collector.check(); // reads the settings; no pass is due yet
        collector.pass();
    }
    // The limits are reset to defaults so nothing run later in the process keeps the 2 s stall
    // guard.
    setLogDownloadLimits({});
    platform::overrideProgramFolder(QString());
    state.counters["stalled"] = 10;
    state.counters["bound_s"] = 10 * 3.0;
}

BENCHMARK(passWithStalledDevices)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace
