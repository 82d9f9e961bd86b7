/*
 * Keeps the observers by number and posts one call to each of them on the main queue for every
 * state set, even an unchanged one. Handlers get no argument, so they read whatever state is
 * current when they run.
 */
#include "tests/Support/Simulated/SimulatedInputSources.h"

namespace brelin {

Subscription SimulatedInputSources::observe(std::function<void()> handler) {
    std::uint64_t key = ++nextObserver_;
    observers_.emplace(key, std::make_shared<std::function<void()>>(std::move(handler)));
    return Subscription([this, key] { observers_.erase(key); });
}

void SimulatedInputSources::setState(InputSourceState state) {
    state_ = state;
    for (const auto& [key, handler] : observers_) {
        // Held weakly so that an observer removed before the queue runs is not called.
        std::weak_ptr<std::function<void()>> weak = handler;
        mainQueue_.post([weak] {
            if (auto handler = weak.lock())
                (*handler)();
        });
    }
}

} // namespace brelin
