#pragma once

#include "BrelinEngine/InputMethod.h"
#include "BrelinShared/MainQueue.h"

#include <memory>
#include <optional>
#include <variant>

namespace brelin {

// The short-lived card that confirms a switch made by chord: the new mode (V or E) or the new method.
// This holds when the card shows and hides; drawing it is the backend's.
class ModeSwitchNotice : public std::enable_shared_from_this<ModeSwitchNotice> {
public:
    struct Mode {
        bool typesVietnamese = true;
        bool operator==(const Mode&) const = default;
    };
    using Content = std::variant<Mode, InputMethod>;

    static constexpr MainQueue::Duration visibleFor = std::chrono::milliseconds(900);
    static constexpr MainQueue::Duration fadesOutFor = std::chrono::milliseconds(250);

    static std::shared_ptr<ModeSwitchNotice> create(MainQueue& mainQueue);

    // Shows `content` at once (replacing what is shown) and hides it after its own delay.
    void show(Content content);

    // What is on screen now, if anything.
    const std::optional<Content>& shown() const { return shown_; }
    int showCount() const { return generation_; }

private:
    explicit ModeSwitchNotice(MainQueue& mainQueue) : mainQueue_(mainQueue) {}

    MainQueue& mainQueue_;
    std::optional<Content> shown_;
    ScheduledWork hideWork_;
    ScheduledWork fadeWork_;
    int generation_ = 0;
};

} // namespace brelin
