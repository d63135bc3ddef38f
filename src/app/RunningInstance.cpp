/*
 * Lets a later start of the program on the same data file reach the copy already running on it,
 * through a local socket named from the user id and a hash of the file's absolute path. The
 * running copy's constructor clears any socket left at that path, listens there and calls its
 * `show` callback for each client that sends the request. `bringToFront` connects, sends the
 * request and reports whether it was written within the wait.
 */
#include "app/RunningInstance.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <QLocalSocket>

#include <cstdio>
#include <unistd.h>

namespace cardrel {

namespace {

const QByteArray ShowRequest = "show\n";
// Milliseconds allowed for the connection and again for the write.
constexpr int AnswerMs = 2000;

} // namespace

QString RunningInstance::serverName(const std::string &dataFilePath)
{
    const QByteArray path = QFileInfo(QString::fromLocal8Bit(dataFilePath)).absoluteFilePath().toLocal8Bit();
    // The absolute path makes a relative and an absolute spelling of one file share a name; only
    // the first 24 hex digits of the SHA-256 are kept.
    const QByteArray hash = QCryptographicHash::hash(path, QCryptographicHash::Sha256).toHex().left(24);
    return QStringLiteral("cardrel-%1-%2").arg(::getuid()).arg(QString::fromLatin1(hash));
}

QString RunningInstance::socketPath(const QString &socketFolder, const std::string &dataFilePath)
{
    return socketFolder + u'/' + serverName(dataFilePath);
}

bool RunningInstance::bringToFront(const QString &socketFolder, const std::string &dataFilePath)
{
    QLocalSocket socket;
    socket.connectToServer(socketPath(socketFolder, dataFilePath));
    if (!socket.waitForConnected(AnswerMs))
        return false;
    // Only a live copy accepts connections: a socket left by one that died refuses them.
    socket.write(ShowRequest);
    return socket.waitForBytesWritten(AnswerMs);
}

RunningInstance::RunningInstance(
    const QString &socketFolder, const std::string &dataFilePath, std::function<void()> show)
    : m_show(std::move(show))
{
    const QString path = socketPath(socketFolder, dataFilePath);
    // Whoever holds the data file's lock owns the name: a socket left by a copy that died is stale.
    QLocalServer::removeServer(path);
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server.listen(path))
        std::fprintf(stderr, "cardrel: a later start cannot bring this one to the front: %s\n",
            qPrintable(m_server.errorString()));
    connect(&m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *socket = m_server.nextPendingConnection()) {
            connect(socket, &QLocalSocket::readyRead, socket, [this, socket] {
                // Trimmed, the request is compared without its newline, so any text starting with
                // "show" counts.
                if (socket->readAll().startsWith(ShowRequest.trimmed()))
                    m_show();
                // Each client is answered once and then dropped; its disconnection deletes the
                // socket.
                socket->disconnectFromServer();
            });
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
}

} // namespace cardrel
