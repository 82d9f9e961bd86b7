#include "tests/Support/Simulated/SimulatedWorkspace.h"

namespace brelin {

SimulatedWorkspace::SimulatedWorkspace(MainQueue& mainQueue, ProcessIdentifier ownProcess)
    : mainQueue_(mainQueue), ownProcess_(ownProcess) {
}

Subscription SimulatedWorkspace::observeActivations(ActivationHandler handler) {
    std::uint64_t key = ++nextObserver_;
    observers_.emplace(key, std::make_shared<ActivationHandler>(std::move(handler)));
    return Subscription([this, key] { observers_.erase(key); });
}

void SimulatedWorkspace::setFrontmost(std::optional<RunningApplication> application) {
    frontmost_ = std::move(application);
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

std::size_t SimulatedWorkspace::observerCount() const {
    return observers_.size();
}

} // namespace brelin
