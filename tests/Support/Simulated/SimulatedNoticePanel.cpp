/*
 * Tracks the panel's alpha and visibility; a fade leaves the alpha alone until its time is up,
 * then drops it to 0 at once.
 */
#include "tests/Support/Simulated/SimulatedNoticePanel.h"

namespace brelin {

void SimulatedNoticePanel::setAlphaValue(double alpha) {
    alpha_ = alpha;
    ++alphaChanges_;
}

void SimulatedNoticePanel::orderFrontRegardless() {
    isVisible_ = true;
    ++orderFrontCount_;
}

void SimulatedNoticePanel::fadeOut(std::chrono::nanoseconds duration, std::function<void()> completion) {
    int fadeBegan = alphaChanges_;
    fades_.push_back(mainQueue_.postAfter(duration, [this, fadeBegan, completion = std::move(completion)] {
        // Any `setAlphaValue` since the start, even to the same value, keeps the alpha; the
        // completion runs either way.
        if (alphaChanges_ == fadeBegan)
            alpha_ = 0;
        completion();
    }));
}

} // namespace brelin
