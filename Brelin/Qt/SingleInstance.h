#pragma once

#include <QLocalServer>
#include <expected>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace brelin {

// One running application per desktop session. The instance holds a lock file in the user's runtime
// folder for as long as it runs, and listens on a socket beside it; a later start in the same session
// finds the lock taken, hands its request to the holder and ends. Taking the lock is atomic and the lock
// goes with the process, so starts that race each other, or follow one that crashed, never leave two
// instances. A second display of the same user is another session, with an instance of its own.
class SingleInstance {
public:
    enum class Refusal {
        handedOver,      // another instance runs in this session and has been handed the request
        noRuntimeFolder, // there is no private folder to hold the lock in
        unreachable,     // another instance holds the lock but never answered
    };

    // Becomes this session's instance, or hands `request` (one line of text) to the one that already
    // is.
    static std::expected<std::unique_ptr<SingleInstance>, Refusal> claim(std::string_view request);
    static std::string describe(Refusal refusal);

    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // Runs on the main thread with the request of each later start; requests that came before it
    // was set are answered at once, in order.
    void setOnRequest(std::function<void(const std::string& request)> onRequest);

    // A file name for the session a program runs in: its Wayland display, else its X display
    // (":0", ":0.0" and "unix:0" are one display).
    static std::string sessionName(std::string_view waylandDisplay, std::string_view display);

private:
    SingleInstance(int lock, const QString& socketPath);
    void accept(QLocalSocket* socket);
    void handle(std::string request);

    int lock_;
    QLocalServer server_;
    std::function<void(const std::string&)> onRequest_;
    std::vector<std::string> pending_;
};

} // namespace brelin
