/*
 * Both sides meet at "<runtime folder><title>.window" and give up when that folder is empty.
 * AskWindowToShow connects, writes "SHOW\n" and disconnects. The listener refuses peers whose user
 * id differs from this process's, reads one line, and calls the show callback only for an exact
 * match.
 */
#include "platform/core/ShowRequest.h"

#include "platform/core/RuntimeFolder.h"

#include <QLocalSocket>
#include <sys/socket.h>
#include <unistd.h>

namespace {

const QByteArray kShowRequest = QByteArrayLiteral("SHOW\n");
// Bounds the constructor's probe and each step of AskWindowToShow, so a listener that never
// answers costs a caller a few seconds at most.
constexpr int kWaitMs = 2000;

bool peerIsThisUser(const QLocalSocket &socket)
{
    ucred credentials{};
    socklen_t size = sizeof credentials;
    if (getsockopt(int(socket.socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0)
        return false;
    return credentials.uid == getuid();
}

} // namespace

QString ShowRequestSocketPath(const QString &title)
{
    const QString folder = platform::runtimeFolder();
    return folder.isEmpty() ? QString() : folder + title + QStringLiteral(".window");
}

ShowRequestListener::ShowRequestListener(const QString &title, std::function<void()> show) : m_show(std::move(show))
{
    const QString path = ShowRequestSocketPath(title);
    if (path.isEmpty())
        return;
    // Only a socket that no one answers on is taken over.
    QLocalSocket probe;
    probe.connectToServer(path);
    // An answer means a live copy owns the socket; this object then stays not listening rather
    // than unlinking it.
    if (probe.waitForConnected(kWaitMs))
        return;
    // A stale socket file would make listen fail, so it is removed first.
    QLocalServer::removeServer(path);
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&m_server, &QLocalServer::newConnection, this, &ShowRequestListener::onConnection);
    m_server.listen(path);
}

ShowRequestListener::~ShowRequestListener()
{
    m_server.close();
}

void ShowRequestListener::onConnection()
{
    while (QLocalSocket *socket = m_server.nextPendingConnection()) {
        // Frees every socket, aborted ones included, once it disconnects.
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        if (!peerIsThisUser(*socket)) {
            socket->abort();
            continue;
        }
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            // The connection is closed after the first whole line, whether or not it was the
            // request.
            if (!socket->canReadLine())
                return;
            if (socket->readLine(64) == kShowRequest)
                m_show();
            socket->disconnectFromServer();
        });
    }
}

bool AskWindowToShow(const QString &title)
{
    const QString path = ShowRequestSocketPath(title);
    if (path.isEmpty())
        return false;
    QLocalSocket socket;
    socket.connectToServer(path);
    if (!socket.waitForConnected(kWaitMs))
        return false;
    socket.write(kShowRequest);
    const bool sent = socket.waitForBytesWritten(kWaitMs);
    socket.disconnectFromServer();
    return sent;
}
