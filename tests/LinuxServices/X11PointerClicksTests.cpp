// Pointer buttons pressed anywhere on a private X server reach the keyboard tap as mouse-downs.
#include "Brelin/Linux/X11PointerClicks.h"
#include "tests/Support/MainLoop.h"
#include "tests/Support/PrivateDesktop.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <vector>

namespace brelin {
namespace {

using namespace std::chrono_literals;

TEST(X11PointerClicks, EachButtonPressIsHeardAndWheelStepsAreNot) {
    testing::EnteredDesktop session({.framework = testing::DesktopOptions::InputFramework::none});
    std::vector<PointerButton> heard;
    X11PointerClicks clicks([&heard](PointerButton button) { heard.push_back(button); });
    ASSERT_TRUE(clicks.isAvailable());

    // Buttons 4 and 5 turn the wheel; the last left click shows the wheel was read and let go.
    ASSERT_EQ(std::system("xdotool click 1 click 3 click 2 click 4 click 5 click 8 click 1"), 0);
    testing::runMainLoopUntil([&] { return heard.size() >= 5; }, 3s);
    EXPECT_EQ(heard, (std::vector{PointerButton::left, PointerButton::right, PointerButton::other,
                                  PointerButton::other, PointerButton::left}));
}

} // namespace
} // namespace brelin
