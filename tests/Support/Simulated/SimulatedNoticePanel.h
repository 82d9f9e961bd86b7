#pragma once

#include "Brelin/Platform/NoticePanel.h"
#include "BrelinShared/MainQueue.h"

#include <vector>

namespace brelin {

// The notice panel on the simulated screen. A fade ends after its duration on the main queue; setting
// the alpha meanwhile interrupts it, as a new value interrupts the platform's animation.
class SimulatedNoticePanel final : public NoticePanel {
public:
    explicit SimulatedNoticePanel(MainQueue& mainQueue) : mainQueue_(mainQueue) {}

    void setContent(const NoticeCard& card) override { content_ = card; }
    std::optional<ScreenRect> mainScreenVisibleFrame() override { return screen_; }
    void setFrameOrigin(ScreenPoint origin) override { origin_ = origin; }
    void setAlphaValue(double alpha) override;
    void orderFrontRegardless() override;
    void fadeOut(std::chrono::nanoseconds duration, std::function<void()> completion) override;
    void orderOut() override { isVisible_ = false; }

    // The desktop's side.
    void setMainScreen(std::optional<ScreenRect> visibleFrame) { screen_ = visibleFrame; }
    const std::optional<NoticeCard>& content() const { return content_; }
    ScreenPoint origin() const { return origin_; }
    double alpha() const { return alpha_; }
    bool isVisible() const { return isVisible_; }
    int orderFrontCount() const { return orderFrontCount_; }

private:
    MainQueue& mainQueue_;
    std::optional<ScreenRect> screen_ = ScreenRect{0, 0, 1440, 875};
    std::optional<NoticeCard> content_;
    ScreenPoint origin_;
    double alpha_ = 1;
    bool isVisible_ = false;
    int orderFrontCount_ = 0;
    int alphaChanges_ = 0;
    std::vector<ScheduledWork> fades_;
};

} // namespace brelin
