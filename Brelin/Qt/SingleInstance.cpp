#include "Brelin/Qt/SingleInstance.h"

#include <QDir>
#include <QLocalSocket>
#include <QStandardPaths>

namespace brelin {

namespace {

constexpr const char* reopenRequest = "reopen\n";
constexpr int answerTimeout = 2000;

} // namespace

QString SingleInstance::socketPath() {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    return folder + "/brelin.socket";
}

bool SingleInstance::askRunningInstanceToReopen() {
    QLocalSocket socket;
    socket.connectToServer(socketPath());
    if (!socket.waitForConnected(answerTimeout))
        return false;
    socket.write(reopenRequest);
    socket.waitForBytesWritten(answerTimeout);
    socket.disconnectFromServer();
    return true;
}

SingleInstance::SingleInstance(std::function<void()> onReopen) : onReopen_(std::move(onReopen)) {
    // Nobody answered on the socket, so a file left there belongs to an instance that ended.
    QLocalServer::removeServer(socketPath());
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    server_.listen(socketPath());
    QObject::connect(&server_, &QLocalServer::newConnection, &server_, [this] {
        while (QLocalSocket* socket = server_.nextPendingConnection()) {
            QObject::connect(socket, &QLocalSocket::readyRead, socket, [this, socket] {
                if (socket->readAll().contains("reopen") && onReopen_)
                    onReopen_();
            });
            QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
}

} // namespace brelin
