#include "Brelin/Core/KeyboardService.h"

#include <cassert>

namespace brelin {

KeyboardService::KeyboardService(Preferences preferences, Platform platform)
    : preferences_(preferences), platform_(platform),
      tap_(KeyboardTap::create(std::move(preferences), platform)),
      notice_(ModeSwitchNotice::create(platform.mainQueue, platform.noticePanel)) {
}

std::shared_ptr<KeyboardService> KeyboardService::create(Preferences preferences, Platform platform) {
    return std::shared_ptr<KeyboardService>(new KeyboardService(std::move(preferences), platform));
}

void KeyboardService::start() {
    std::weak_ptr<KeyboardService> weak = weak_from_this();
    tap_->onModeSwitchedByChord = [weak](bool typesVietnamese) {
        if (auto service = weak.lock())
            service->announce(ModeSwitchNotice::Mode{typesVietnamese});
    };
    tap_->onMethodSwitchedByChord = [weak](InputMethod method) {
        if (auto service = weak.lock())
            service->announce(method);
    };
    if (installTap())
        return;
    permissionPoll_ = platform_.mainQueue.repeatEvery(permissionPollInterval, [weak] {
        auto service = weak.lock();
        if (!service)
            return;
        assert(service->platform_.mainQueue.isMainThread());
        if (service->installTap())
            service->permissionPoll_.cancel();
    });
}

bool KeyboardService::installTap() {
    if (isActive_)
        return true;
    if (!platform_.accessibility.isProcessTrusted() || !tap_->start())
        return false;
    setActive();
    return true;
}

void KeyboardService::setActive() {
    isActive_ = true;
    // A handler may unsubscribe itself or others while being told.
    auto observers = activeObservers_;
    for (const auto& [key, handler] : observers)
        if (activeObservers_.contains(key))
            handler(true);
}

Subscription KeyboardService::observeIsActive(std::function<void(bool)> handler) {
    std::uint64_t key = ++nextObserver_;
    activeObservers_.emplace(key, std::move(handler));
    std::weak_ptr<KeyboardService> weak = weak_from_this();
    return Subscription([weak, key] {
        if (auto service = weak.lock())
            service->activeObservers_.erase(key);
    });
}

void KeyboardService::announce(ModeSwitchNotice::Content content) {
    if (!preferences_.showsModeSwitchNotice())
        return;
    // Shown after the key event that caused it has been handled.
    std::weak_ptr<ModeSwitchNotice> notice = notice_;
    platform_.mainQueue.post([notice, content] {
        if (auto shown = notice.lock())
            shown->show(content);
    });
}

} // namespace brelin
