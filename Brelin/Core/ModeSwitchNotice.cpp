#include "Brelin/Core/ModeSwitchNotice.h"

namespace brelin {

std::shared_ptr<ModeSwitchNotice> ModeSwitchNotice::create(MainQueue& mainQueue) {
    return std::shared_ptr<ModeSwitchNotice>(new ModeSwitchNotice(mainQueue));
}

void ModeSwitchNotice::show(Content content) {
    shown_ = content;
    int mine = ++generation_;
    hideWork_.cancel();
    std::weak_ptr<ModeSwitchNotice> weak = weak_from_this();
    hideWork_ = mainQueue_.postAfter(visibleFor, [weak, mine] {
        auto notice = weak.lock();
        if (!notice)
            return;
        // The fade runs to its end even when a newer card arrives; only the newest card is hidden.
        notice->fadeWork_ = notice->mainQueue_.postAfter(fadesOutFor, [weak, mine] {
            auto notice = weak.lock();
            if (notice && notice->generation_ == mine)
                notice->shown_.reset();
        });
    });
}

} // namespace brelin
