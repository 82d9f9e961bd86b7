#pragma once

#include "Brelin/Platform/NoticePanel.h"
#include "BrelinEngine/InputMethod.h"
#include "BrelinShared/MainQueue.h"

#include <memory>
#include <optional>
#include <variant>

namespace brelin {

// The short-lived card that confirms a switch made by chord: the new mode (V or E) or the new method.
// It shows at once and hides after its own delay; a newer card replaces it in place and postpones
// the hide, and a fade already running never hides a newer card.
class ModeSwitchNotice : public std::enable_shared_from_this<ModeSwitchNotice> {
public:
    struct Mode {
        bool typesVietnamese = true;
        bool operator==(const Mode&) const = default;
    };
    using Content = std::variant<Mode, InputMethod>;

    static constexpr MainQueue::Duration visibleFor = std::chrono::milliseconds(900);
    static constexpr MainQueue::Duration fadesOutFor = std::chrono::milliseconds(250);
    static constexpr ScreenRect cardFrame{0, 0, 180, 120};

    static std::shared_ptr<ModeSwitchNotice> create(MainQueue& mainQueue, NoticePanel& panel);

    // Shows `content` at once (replacing what is shown) and hides it after its own delay.
    void show(Content content);

    // What is on screen now, if anything.
    const std::optional<Content>& shown() const { return shown_; }
    int showCount() const { return generation_; }

    // What the card holds for the content: the keycap or keyboard symbol and the line below it.
    static NoticeCard card(const Content& content);
    // Where the card's lower left corner goes on a screen with this visible frame: centred, a little
    // below the middle.
    static ScreenPoint origin(const ScreenRect& visibleFrame);

private:
    ModeSwitchNotice(MainQueue& mainQueue, NoticePanel& panel) : mainQueue_(mainQueue), panel_(panel) {}

    void fadeOut(int generation);

    MainQueue& mainQueue_;
    NoticePanel& panel_;
    std::optional<Content> shown_;
    ScheduledWork hideWork_;
    int generation_ = 0;
};

} // namespace brelin
