#include "Brelin/Linux/LinuxWorkspace.h"

#include "Brelin/Linux/DesktopFiles.h"
#include "Brelin/Linux/IbusClientName.h"

#include <filesystem>
#include <unistd.h>

namespace brelin {

// Either function may be empty, so each use tests it first.
LinuxWorkspace::LinuxWorkspace(MainQueue& mainQueue, std::function<bool()> ownWindowHasFocus,
                               std::function<std::optional<int>()> focusedProcess)
    : mainQueue_(mainQueue), ownWindowHasFocus_(std::move(ownWindowHasFocus)),
      focusedProcess_(std::move(focusedProcess)) {
    // Switching to a window without a text field moves no IBus focus; only the window manager says so.
    x11_.watchActiveWindow([this] { frontMayHaveChanged(); });
}

std::optional<std::string> LinuxWorkspace::programOfClient(const std::string& client) {
    std::string program = IbusClientName::parse(client).program;
    return program.empty() ? std::nullopt : std::optional(program);
}

std::optional<std::string> LinuxWorkspace::desktopFileId(const X11WindowFacts& facts) {
    if (facts.applicationId)
        return facts.applicationId;
    for (const std::optional<std::string>& name : {facts.className, facts.instanceName}) {
        if (!name)
            continue;
        if (DesktopFiles::hasDesktopFile(*name))
            return name;
        if (DesktopFiles::hasDesktopFile(DesktopFiles::lowercased(*name)))
            return DesktopFiles::lowercased(*name);
        if (auto id = DesktopFiles::desktopFileForWindowClass(*name))
            return id;
    }
    if (facts.instanceName)
        return facts.instanceName;
    if (facts.processIdentifier != 0)
        return DesktopFiles::processName(facts.processIdentifier);
    return std::nullopt;
}

void LinuxWorkspace::accessibleFocusChanged() {
    if (accessibleFront_.follow(focusedProcess_ ? focusedProcess_() : std::nullopt))
        frontMayHaveChanged();
}

std::optional<RunningApplication> LinuxWorkspace::frontmost() {
    RunningApplication front;
    std::optional<std::string> id;
    if (std::optional<X11WindowFacts> facts = x11_.facts()) {
        if (facts->processIdentifier == ownProcessIdentifier())
            return ownApplication();
        front.processIdentifier = facts->processIdentifier;
        id = desktopFileId(*facts);
    }
    if (!id)
        id = programOfClient(focusedClient_);
    if (!id && front.processIdentifier == 0)
        return accessibleFront_.application();
    if (id) {
        front.bundleIdentifier = id;
        front.localizedName = DesktopFiles::localizedName(*id);
    }
    return front;
}

// Asked at every word and every correction, so it answers from what the last focus change found.
std::optional<RunningApplication> LinuxWorkspace::frontmostApplication() {
    // Asked afresh on each call, ahead of the cache.
    if (ownWindowHasFocus_ && ownWindowHasFocus_())
        return ownApplication();
    // lastFront_ is empty both before the first look and when nothing was found; this flag tells
    // the two apart.
    if (!hasLooked_) {
        lastFront_ = frontmost();
        hasLooked_ = true;
    }
    return lastFront_;
}

RunningApplication LinuxWorkspace::ownApplication() {
    return RunningApplication{ownProcessIdentifier(), std::nullopt, "Brelin"};
}

void LinuxWorkspace::focusedClientChanged(const std::string& client) {
    focusedClient_ = client;
    frontMayHaveChanged();
}

void LinuxWorkspace::frontMayHaveChanged() {
    std::optional<RunningApplication> front = frontmost();
    if (ownWindowHasFocus_ && ownWindowHasFocus_())
        front = ownApplication();
    hasLooked_ = true;
    // Moving between windows of the same application normally ends here, without a word to the
    // observers.
    if (front == lastFront_)
        return;
    // The message posted below carries its own copy of `front`, so it reports this change even if
    // lastFront_ has moved on by then.
    lastFront_ = front;
    // Observers run after the engine call that brought the news has returned.
    mainQueue_.post([this, alive = std::weak_ptr(alive_), front] {
        if (alive.expired())
            return;
        // A copy, because handlers may add or remove observers while the loop runs.
        auto observers = observers_;
        for (const auto& [key, handler] : observers)
            if (observers_.contains(key))
                handler(front);
    });
}

Subscription LinuxWorkspace::observeActivations(ActivationHandler handler) {
    std::uint64_t key = ++nextObserver_;
    observers_.emplace(key, std::move(handler));
    return Subscription([this, alive = std::weak_ptr(alive_), key] {
        if (!alive.expired())
            observers_.erase(key);
    });
}

ProcessIdentifier LinuxWorkspace::ownProcessIdentifier() {
    return static_cast<ProcessIdentifier>(getpid());
}

} // namespace brelin
