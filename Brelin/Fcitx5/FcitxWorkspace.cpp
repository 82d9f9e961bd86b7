#include "Brelin/Fcitx5/FcitxWorkspace.h"

#include <unistd.h>

namespace brelin {

FcitxWorkspace::FcitxWorkspace(MainQueue& mainQueue, std::function<std::optional<int>()> focusedProcess)
    : mainQueue_(mainQueue), focusedProcess_(std::move(focusedProcess)) {
}

std::optional<RunningApplication> FcitxWorkspace::frontmostApplication() {
    if (program_.empty())
        return accessibleFront_.application();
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

void FcitxWorkspace::focusedProgramChanged(const std::string& program) {
    program_ = program;
    // The accessibility bus may have named the new focus before fcitx5 did.
    if (program_.empty())
        accessibleFocusChanged();
    frontMayHaveChanged();
}

// Only the application of a field without a program is looked for: a desktop file may take reading
// them all to find.
void FcitxWorkspace::accessibleFocusChanged() {
    if (!program_.empty())
        return;
    if (accessibleFront_.follow(focusedProcess_ ? focusedProcess_() : std::nullopt))
        frontMayHaveChanged();
}

void FcitxWorkspace::frontMayHaveChanged() {
    std::optional<RunningApplication> front = frontmostApplication();
    if (front == lastFront_)
        return;
    lastFront_ = front;
    std::weak_ptr<bool> alive = alive_;
    mainQueue_.post([this, alive, front] {
        if (!alive.lock())
            return;
        // A handler may unsubscribe itself or others while being told.
        auto observers = observers_;
        for (const auto& [key, handler] : observers)
            if (observers_.contains(key))
                handler(front);
    });
}

} // namespace brelin
