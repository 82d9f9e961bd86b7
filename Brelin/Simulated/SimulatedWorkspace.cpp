/*
 * Stands in for the desktop's workspace from memory: installed applications, opened URLs and the
 * frontmost application are what callers have put in. Activations reach observers through the main
 * queue, so a handler runs when the queue runs its task, not inside the call that changed the
 * frontmost application.
 */
#include "Brelin/Simulated/SimulatedWorkspace.h"

namespace brelin {

SimulatedWorkspace::SimulatedWorkspace(MainQueue& mainQueue, ProcessIdentifier ownProcess)
    : mainQueue_(mainQueue), ownProcess_(ownProcess) {
}

Subscription SimulatedWorkspace::observeActivations(ActivationHandler handler) {
    std::uint64_t key = ++nextObserver_;
    observers_.emplace(key, std::make_shared<ActivationHandler>(std::move(handler)));
    // The map holds the lasting reference to the handler, so erasing it also disarms tasks already
    // queued. The callback keeps a plain `this`, so it must not run after the workspace is
    // destroyed.
    return Subscription([this, key] { observers_.erase(key); });
}

bool SimulatedWorkspace::openURL(std::string_view url) {
    // Only a non-empty scheme is required: "mailto:x" is recorded, while ":x" and "x" are refused
    // and leave no trace.
    auto colon = url.find(':');
    if (colon == std::string_view::npos || colon == 0)
        return false;
    openedURLs_.emplace_back(url);
    return true;
}

std::optional<std::string> SimulatedWorkspace::applicationPath(std::string_view bundleIdentifier) {
    auto found = paths_.find(bundleIdentifier);
    return found == paths_.end() ? std::nullopt : std::optional(found->second);
}

std::string SimulatedWorkspace::displayName(std::string_view path) {
    if (auto found = displayNames_.find(path); found != displayNames_.end())
        return found->second;
    // Without a slash, npos + 1 wraps to 0 and the whole path is the name. "/Apps/Foo.app" gives
    // "Foo".
    std::string_view name = path.substr(path.find_last_of('/') + 1);
    if (name.ends_with(".app"))
        name.remove_suffix(4);
    return std::string(name);
}

void SimulatedWorkspace::setFrontmost(std::optional<RunningApplication> application) {
    frontmost_ = std::move(application);
    // Clearing the frontmost application notifies nobody.
    if (frontmost_)
        post(frontmost_);
}

void SimulatedWorkspace::postActivationWithoutApplication() {
    post(std::nullopt);
}

void SimulatedWorkspace::post(const std::optional<RunningApplication>& application) {
    // Observers registered with the main queue get the notification from it, one task each; one that
    // unregisters before its turn is not called.
    for (const auto& [key, handler] : observers_) {
        std::weak_ptr<ActivationHandler> weak = handler;
        mainQueue_.post([weak, application] {
            if (auto handler = weak.lock())
                (*handler)(application);
        });
    }
}

void SimulatedWorkspace::installApplication(std::string bundleIdentifier, std::string path,
                                            std::string displayName) {
    // The path is copied as a key here, before the next line moves it away.
    displayNames_[path] = std::move(displayName);
    paths_[std::move(bundleIdentifier)] = std::move(path);
}

std::size_t SimulatedWorkspace::observerCount() const {
    return observers_.size();
}

} // namespace brelin
