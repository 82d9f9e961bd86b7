/*
 * Remembers the program that last had the focus and reports a change of program to observers
 * through a task on the main queue. Subscriptions and queued tasks hold a weak reference to a
 * shared flag, so both do nothing once the workspace is gone.
 */
#include "Brelin/Fcitx5/FcitxWorkspace.h"

#include <unistd.h>

namespace brelin {

FcitxWorkspace::FcitxWorkspace(MainQueue& mainQueue) : mainQueue_(mainQueue) {
}

std::optional<RunningApplication> FcitxWorkspace::frontmostApplication() {
    if (program_.empty())
        return std::nullopt;
    return RunningApplication{.bundleIdentifier = program_, .localizedName = program_};
}

Subscription FcitxWorkspace::observeActivations(ActivationHandler handler) {
    // Keys start at 1 and are not reused, so a late unsubscription cannot remove a newer observer.
    std::uint64_t key = ++nextObserver_;
    observers_.emplace(key, std::move(handler));
    std::weak_ptr<bool> alive = alive_;
    return Subscription([this, alive, key] {
        if (alive.lock())
            observers_.erase(key);
    });
}

ProcessIdentifier FcitxWorkspace::ownProcessIdentifier() {
    return ::getpid();
}

// Leaving every field for none is no change of application: the next focus tells.
void FcitxWorkspace::focusedProgramChanged(const std::string& program) {
    if (program.empty() || program == program_)
        return;
    program_ = program;
    std::weak_ptr<bool> alive = alive_;
    mainQueue_.post([this, alive] {
        if (!alive.lock())
            return;
        // Read when the task runs: if two changes are queued before either task runs, both report
        // the later program.
        std::optional<RunningApplication> front = frontmostApplication();
        // A handler may unsubscribe itself or others while being told.
        auto observers = observers_;
        for (const auto& [key, handler] : observers)
            if (observers_.contains(key))
                handler(front);
    });
}

} // namespace brelin
