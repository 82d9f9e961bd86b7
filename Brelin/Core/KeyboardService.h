#pragma once

#include "Brelin/Core/KeyboardTap.h"
#include "Brelin/Core/ModeSwitchNotice.h"

#include <functional>
#include <map>
#include <memory>

namespace brelin {

// Owns the keyboard tap and the switch notice: installs the tap as soon as the Accessibility
// permission allows, polling once a second until then, and tells the windows whether typing works.
class KeyboardService : public std::enable_shared_from_this<KeyboardService> {
public:
    static constexpr MainQueue::Duration permissionPollInterval = std::chrono::seconds(1);

    static std::shared_ptr<KeyboardService> create(Preferences preferences, Platform platform);

    void start();

    // The tap is installed. Never turns false again.
    bool isActive() const { return isActive_; }
    // `handler` is told every change of `isActive` while the subscription lives.
    Subscription observeIsActive(std::function<void(bool)> handler);

    KeyboardTap& tap() { return *tap_; }
    const ModeSwitchNotice& notice() const { return *notice_; }
    bool isPollingForPermission() const { return !permissionPoll_.isCancelled(); }

private:
    KeyboardService(Preferences preferences, Platform platform);

    bool installTap();
    void setActive();
    void announce(ModeSwitchNotice::Content content);

    Preferences preferences_;
    Platform platform_;
    bool isActive_ = false;
    std::shared_ptr<KeyboardTap> tap_;
    std::shared_ptr<ModeSwitchNotice> notice_;
    ScheduledWork permissionPoll_;
    std::map<std::uint64_t, std::function<void(bool)>> activeObservers_;
    std::uint64_t nextObserver_ = 0;
};

} // namespace brelin
