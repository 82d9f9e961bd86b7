#pragma once

#include "Brelin/Core/KeyboardTap.h"
#include "Brelin/Core/ModeSwitchNotice.h"
#include "Brelin/Platform/NoticePanel.h"

#include <functional>
#include <map>
#include <memory>

namespace brelin {

// Owns the keyboard tap and the switch notice: starts the tap, and tells the windows whether typing
// works — which it does once Brelin is one of the user's input sources and the input framework
// answers, as the input sources announce.
class KeyboardService : public std::enable_shared_from_this<KeyboardService> {
public:
    static std::shared_ptr<KeyboardService> create(Preferences preferences, TypingServices typing,
                                                   NoticePanel& noticePanel);

    void start();

    // Brelin may type. Never turns false again.
    bool isActive() const { return isActive_; }
    // `handler` is told every change of `isActive` while the subscription lives.
    [[nodiscard]] Subscription observeIsActive(std::function<void(bool)> handler);

    KeyboardTap& tap() { return *tap_; }
    const ModeSwitchNotice& notice() const { return *notice_; }

private:
    KeyboardService(Preferences preferences, TypingServices typing, NoticePanel& noticePanel);

    void inputSourcesChanged();
    void announce(ModeSwitchNotice::Content content);

    Preferences preferences_;
    TypingServices typing_;
    bool isActive_ = false;
    std::shared_ptr<KeyboardTap> tap_;
    std::shared_ptr<ModeSwitchNotice> notice_;
    Subscription sourcesObserver_;
    std::map<std::uint64_t, std::function<void(bool)>> activeObservers_;
    std::uint64_t nextObserver_ = 0;
};

} // namespace brelin
