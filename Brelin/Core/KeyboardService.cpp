/*
 * Ties the keyboard tap, the input sources and the notice together. Starting hooks the tap's chord
 * callbacks to the notice, installs the tap, and then follows the input sources until they allow
 * typing, at which point the service becomes active and tells its observers. The callbacks hold
 * weak pointers, so none of them keeps the service alive.
 */
#include "Brelin/Core/KeyboardService.h"

#include <cassert>

namespace brelin {

// Members are initialised in declaration order, so preferences_ takes its copy before the
// parameter is moved into the tap.
KeyboardService::KeyboardService(Preferences preferences, TypingServices typing, NoticePanel& noticePanel)
    : preferences_(preferences), typing_(typing), tap_(KeyboardTap::create(std::move(preferences), typing)),
      notice_(ModeSwitchNotice::create(typing.mainQueue, noticePanel)) {
}

std::shared_ptr<KeyboardService> KeyboardService::create(Preferences preferences, TypingServices typing,
                                                         NoticePanel& noticePanel) {
    return std::shared_ptr<KeyboardService>(new KeyboardService(std::move(preferences), typing, noticePanel));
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
    tap_->start();
    sourcesObserver_ = typing_.inputSources.observe([weak] {
        if (auto service = weak.lock()) {
            assert(service->typing_.mainQueue.isMainThread());
            service->inputSourcesChanged();
        }
    });
    // Covers sources that already allow typing at start; a second call does no harm, as isActive_
    // stops it.
    inputSourcesChanged();
}

void KeyboardService::inputSourcesChanged() {
    if (isActive_ || !typing_.inputSources.state().allowsTyping())
        return;
    isActive_ = true;
    // A handler may unsubscribe itself or others while being told.
    auto observers = activeObservers_;
    // Handlers run from the copy but only while still registered: if the first of three drops the
    // second, only the first and third run.
    for (const auto& [key, handler] : observers)
        if (activeObservers_.contains(key))
            handler(true);
}

Subscription KeyboardService::observeIsActive(std::function<void(bool)> handler) {
    // Keys are not reused, so dropping a subscription cannot erase another observer's handler.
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
    typing_.mainQueue.post([notice, content] {
        if (auto shown = notice.lock())
            shown->show(content);
    });
}

} // namespace brelin
