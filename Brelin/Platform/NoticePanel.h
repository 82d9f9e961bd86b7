#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>

namespace brelin {

struct ScreenPoint {
    double x = 0;
    double y = 0;
    bool operator==(const ScreenPoint&) const = default;
};

struct ScreenRect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
    double midX() const { return x + width / 2; }
    bool operator==(const ScreenRect&) const = default;
};

// What the notice card shows: a keycap badge with a letter ("V", "E") or a system symbol, and a
// line of text below it.
struct NoticeCard {
    enum class Badge { vietnameseKeycap, englishKeycap, symbol };
    Badge badge = Badge::vietnameseKeycap;
    std::string symbolName; // only for `symbol`
    std::string text;
    bool operator==(const NoticeCard&) const = default;
};

// The small floating panel of the switch notice: never key or main, never activating the
// application, ignoring the mouse, over full-screen applications on every desktop. The backend
// creates it on first use and reuses it; it is ordered out, never closed.
class NoticePanel {
public:
    virtual ~NoticePanel() = default;

    virtual void setContent(const NoticeCard& card) = 0;
    // The main screen's frame without menu bar and Dock; no value when there is no main screen.
    virtual std::optional<ScreenRect> mainScreenVisibleFrame() = 0;
    virtual void setFrameOrigin(ScreenPoint origin) = 0;
    virtual void setAlphaValue(double alpha) = 0;
    // Shows the panel in front without activating the application.
    virtual void orderFrontRegardless() = 0;
    // Animates the alpha to 0 over `duration`, then calls `completion` on the main thread.
    virtual void fadeOut(std::chrono::nanoseconds duration, std::function<void()> completion) = 0;
    virtual void orderOut() = 0;
};

} // namespace brelin
