/*
 * Shows a card for the new mode or method and later fades it out. Each showing takes a new
 * generation number, which the delayed hide and the end of the fade carry along, so a fade begun
 * for an older card cannot remove a newer one.
 */
#include "Brelin/Core/ModeSwitchNotice.h"

#include <cassert>

namespace brelin {

std::shared_ptr<ModeSwitchNotice> ModeSwitchNotice::create(MainQueue& mainQueue, NoticePanel& panel) {
    return std::shared_ptr<ModeSwitchNotice>(new ModeSwitchNotice(mainQueue, panel));
}

NoticeCard ModeSwitchNotice::card(const Content& content) {
    if (const Mode* mode = std::get_if<Mode>(&content))
        return mode->typesVietnamese ? NoticeCard{NoticeCard::Badge::vietnameseKeycap, {}, "Tiếng Việt"}
                                     : NoticeCard{NoticeCard::Badge::englishKeycap, {}, "Tiếng Anh"};
    InputMethod method = std::get<InputMethod>(content);
    return {NoticeCard::Badge::symbol, "keyboard", method == InputMethod::vni ? "VNI" : "Telex"};
}

ScreenPoint ModeSwitchNotice::origin(const ScreenRect& visibleFrame) {
    // Centred across the frame; a frame with y 40 and height 1000 puts the origin at y 260.
    return {visibleFrame.midX() - cardFrame.width / 2, visibleFrame.y + 0.22 * visibleFrame.height};
}

void ModeSwitchNotice::show(Content content) {
    panel_.setContent(card(content));
    if (std::optional<ScreenRect> screen = panel_.mainScreenVisibleFrame())
        panel_.setFrameOrigin(origin(*screen));
    // An earlier fade may have left the panel transparent.
    panel_.setAlphaValue(1.0);
    panel_.orderFrontRegardless();
    shown_ = content;

    // Cancelling stops a hide still waiting, but not a fade already running; that one ends with
    // generation 1 while the new card holds 2, and does nothing.
    hideWork_.cancel();
    int mine = ++generation_;
    std::weak_ptr<ModeSwitchNotice> weak = weak_from_this();
    hideWork_ = mainQueue_.postAfter(visibleFor, [weak, mine] {
        if (auto notice = weak.lock())
            notice->fadeOut(mine);
    });
}

void ModeSwitchNotice::fadeOut(int generation) {
    std::weak_ptr<ModeSwitchNotice> weak = weak_from_this();
    // The fade runs to its end even when a newer card arrives meanwhile; only the card it began for
    // is ordered out.
    panel_.fadeOut(fadesOutFor, [weak, generation] {
        auto notice = weak.lock();
        if (!notice || notice->generation_ != generation)
            return;
        assert(notice->mainQueue_.isMainThread());
        notice->panel_.orderOut();
        notice->shown_.reset();
    });
}

} // namespace brelin
