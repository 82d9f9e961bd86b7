#include "Brelin/Qt/SingleInstance.h"

#include <QFile>
#include <QLocalSocket>
#include <QStandardPaths>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <utility>

namespace brelin {

namespace {

using namespace std::chrono_literals;

constexpr int answerTimeout = 2000;
// The holder listens right after taking the lock; this only covers a holder slowed down there.
constexpr auto claimTimeout = 5s;
// Keeps "<runtime folder>/brelin-<name>.socket" well within the length of a socket address.
constexpr std::size_t longestReadableName = 48;
// A request is a short line; a peer that sends more is not one of ours.
constexpr qint64 longestRequest = 256;

bool isPlainNameByte(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
           c == '-' || c == '_';
}

// Every byte that could reach outside a plain file name is escaped, so two sessions never share a
// name and no name leaves the runtime folder.
std::string fileName(std::string_view identity) {
    // The percent sign is not a plain byte either and becomes "%25", so an escaped byte cannot be
    // mistaken for literal text. For example, "a/b" becomes "a%2Fb".
    std::string name;
    for (char c : identity) {
        if (isPlainNameByte(c)) {
            name += c;
        } else {
            // Room for the percent sign, two hex digits and the terminating null. The cast below
            // keeps bytes from 0x80 up from being sign-extended into more digits.
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", static_cast<unsigned char>(c));
            name += escaped;
        }
    }
    if (name.size() <= longestReadableName)
        return name;
    char hashed[24];
    std::snprintf(hashed, sizeof hashed, "h%016zx", std::hash<std::string_view>{}(identity));
    return hashed;
}

std::string_view environment(const char* name) {
    // An unset variable reads as empty, which sessionName() treats as no display of that kind.
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

bool handOver(const QString& socketPath, std::string_view request) {
    QLocalSocket socket;
    socket.connectToServer(socketPath);
    if (!socket.waitForConnected(answerTimeout))
        return false;
    socket.write(QByteArray::fromStdString(std::string(request) + "\n"));
    socket.waitForBytesWritten(answerTimeout);
    socket.disconnectFromServer();
    return true;
}

bool isSameUser(const QLocalSocket& socket) {
    ucred peer{};
    socklen_t size = sizeof peer;
    int descriptor = static_cast<int>(socket.socketDescriptor());
    // The kernel supplies these credentials, not the peer's message. If they cannot be read, the
    // peer counts as another user.
    return getsockopt(descriptor, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == getuid();
}

} // namespace

std::string SingleInstance::sessionName(std::string_view waylandDisplay, std::string_view display) {
    if (!waylandDisplay.empty())
        return fileName("wayland-" + std::string(waylandDisplay));
    // An X display reads host:number.screen. The host is split off first, so dots in it survive
    // the cut at the screen: "pc.lan:10.0" gives "x11-pc.lan-10", and ":0.0" gives "x11-0".
    std::size_t colon = display.rfind(':');
    std::string_view host = colon == std::string_view::npos ? "" : display.substr(0, colon);
    std::string_view number = colon == std::string_view::npos ? display : display.substr(colon + 1);
    number = number.substr(0, number.find('.'));
    if (host == "unix")
        host = "";
    return fileName("x11-" + (host.empty() ? "" : std::string(host) + "-") + std::string(number));
}

std::expected<std::unique_ptr<SingleInstance>, SingleInstance::Refusal>
SingleInstance::claim(std::string_view request) {
    // Qt gives the user's private runtime folder (their own, mode 0700), or none.
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        return std::unexpected(Refusal::noRuntimeFolder);
    QString base =
        folder + "/brelin-" +
        QString::fromStdString(sessionName(environment("WAYLAND_DISPLAY"), environment("DISPLAY")));
    QString socketPath = base + ".socket";
    int lock =
        open(QFile::encodeName(base + ".lock").constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (lock < 0)
        return std::unexpected(Refusal::noRuntimeFolder);

    auto deadline = std::chrono::steady_clock::now() + claimTimeout;
    while (flock(lock, LOCK_EX | LOCK_NB) != 0) {
        if (handOver(socketPath, request)) {
            close(lock);
            return std::unexpected(Refusal::handedOver);
        }
        if (std::chrono::steady_clock::now() > deadline) {
            close(lock);
            return std::unexpected(Refusal::unreachable);
        }
        std::this_thread::sleep_for(20ms);
    }
    return std::unique_ptr<SingleInstance>(new SingleInstance(lock, socketPath));
}

std::string SingleInstance::describe(Refusal refusal) {
    switch (refusal) {
    case Refusal::handedOver:
        return "another instance runs in this session; the request was handed to it";
    case Refusal::noRuntimeFolder:
        return "no private runtime folder (XDG_RUNTIME_DIR) to hold this session's instance lock";
    case Refusal::unreachable:
        return "another instance holds this session but does not answer";
    }
    return "";
}

SingleInstance::SingleInstance(int lock, const QString& socketPath) : lock_(lock) {
    // Only the lock's holder listens, so a socket file found here was left by one that ended.
    QLocalServer::removeServer(socketPath);
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    server_.listen(socketPath);
    QObject::connect(&server_, &QLocalServer::newConnection, &server_, [this] {
        // Several connections may be waiting by the time this runs, so the queue is drained.
        while (QLocalSocket* socket = server_.nextPendingConnection())
            accept(socket);
    });
}

SingleInstance::~SingleInstance() {
    // The socket file goes before the lock: once the lock is free, the file may be a new instance's.
    server_.close();
    close(lock_);
}

void SingleInstance::accept(QLocalSocket* socket) {
    if (!isSameUser(*socket)) {
        socket->abort();
        socket->deleteLater();
        return;
    }
    QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    QObject::connect(socket, &QLocalSocket::readyRead, socket, [this, socket] {
        while (socket->canReadLine()) {
            QByteArray line = socket->readLine(longestRequest).trimmed();
            handle(line.toStdString());
        }
        if (socket->bytesAvailable() > longestRequest)
            socket->abort();
    });
}

void SingleInstance::handle(std::string request) {
    if (onRequest_)
        onRequest_(request);
    else
        pending_.push_back(std::move(request));
}

void SingleInstance::setOnRequest(std::function<void(const std::string&)> onRequest) {
    onRequest_ = std::move(onRequest);
    for (std::string& request : std::exchange(pending_, {}))
        onRequest_(request);
}

} // namespace brelin
