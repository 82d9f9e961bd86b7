/*
 * Drives one notice with a hand-turned clock and a simulated panel, so that card, opacity,
 * position and visibility can be read at exact milliseconds. The notice tests show a mode or an
 * input method, advance the queue and look at the panel. The colour test needs neither and
 * compares theme colours with what they resolve to.
 */
#include "Brelin/Core/ModeSwitchNotice.h"
#include "Brelin/Core/Theme.h"
#include "tests/Support/ManualMainQueue.h"
#include "tests/Support/Simulated/SimulatedNoticePanel.h"

#include <gtest/gtest.h>

namespace brelin {
namespace {

using namespace std::chrono_literals;

class Notice : public testing::Test {
protected:
    // Comes before the panel and the notice, which both take it at construction; it is also
    // destroyed after them.
    ManualMainQueue queue;
    SimulatedNoticePanel panel{queue};
    std::shared_ptr<ModeSwitchNotice> notice = ModeSwitchNotice::create(queue, panel);
};

TEST_F(Notice, twoShowsHalfASecondApartGiveOneCardHiddenAfterTheSecondsDelayAndFade) {
    notice->show(ModeSwitchNotice::Mode{false});
    queue.advance(500ms);
    notice->show(InputMethod::vni); // replaces the card at once
    EXPECT_EQ(panel.content(), (NoticeCard{NoticeCard::Badge::symbol, "keyboard", "VNI"}));
    // The clock stands at 1399 ms. The first show's 0.9 s ended at 900 ms, so full opacity here
    // means the second show restarted the delay.
    queue.advance(899ms);
    EXPECT_TRUE(panel.isVisible());
    EXPECT_EQ(panel.alpha(), 1.0);
    queue.advance(1ms + 249ms); // 0.9 s after the second show the fade has begun, not ended
    EXPECT_TRUE(panel.isVisible());
    EXPECT_TRUE(notice->shown());
    // 899 + 1 + 249 + 1 = 1150 ms since the second show: 900 ms of delay and 250 ms of fade.
    queue.advance(1ms);
    EXPECT_FALSE(panel.isVisible());
    EXPECT_FALSE(notice->shown());
    EXPECT_EQ(panel.orderFrontCount(), 2);
}

TEST_F(Notice, aShowDuringTheFadeKeepsItsCardAtFullOpacityUntilItsOwnDelay) {
    notice->show(ModeSwitchNotice::Mode{true});
    queue.advance(1000ms); // fading
    notice->show(ModeSwitchNotice::Mode{false});
    // The clock reads 1200 ms, past the 1150 ms at which the first card would have vanished.
    queue.advance(200ms); // the first fade ends: the newer card stays
    EXPECT_TRUE(panel.isVisible());
    EXPECT_EQ(panel.alpha(), 1.0);
    EXPECT_EQ(panel.content(), (NoticeCard{NoticeCard::Badge::englishKeycap, {}, "Tiếng Anh"}));
    queue.advance(950ms);
    EXPECT_FALSE(panel.isVisible());
    EXPECT_EQ(panel.alpha(), 0.0);
}

TEST_F(Notice, sitsCentredLowOnTheMainScreenAndStaysPutWithoutOne) {
    panel.setMainScreen(ScreenRect{0, 40, 1000, 800});
    notice->show(InputMethod::telex);
    // On a screen 1000 wide, an x of 410 leaves 180 for the card between equal margins; y is 40 +
    // 176 = 216.
    EXPECT_EQ(panel.origin(), (ScreenPoint{410, 40 + 0.22 * 800}));
    EXPECT_EQ(panel.content(), (NoticeCard{NoticeCard::Badge::symbol, "keyboard", "Telex"}));
    panel.setMainScreen(std::nullopt);
    notice->show(ModeSwitchNotice::Mode{true});
    EXPECT_EQ(panel.origin(), (ScreenPoint{410, 40 + 0.22 * 800}));
    EXPECT_EQ(panel.content(), (NoticeCard{NoticeCard::Badge::vietnameseKeycap, {}, "Tiếng Việt"}));
}

TEST(Theme, dynamicColoursFollowTheAppearanceAndFallBackToLight) {
    EXPECT_EQ(Theme::accentText().resolved(DynamicColor::Appearance::dark), Color::srgb(0.47, 0.70, 1.0));
    EXPECT_EQ(Theme::accentText().resolved(std::nullopt), Color::srgb(0.06, 0.33, 0.77));
    EXPECT_EQ(Theme::cardFill().resolved(DynamicColor::Appearance::dark), Color::srgb(1, 1, 1, 0.06));
    EXPECT_EQ(Theme::cardFill().resolved(DynamicColor::Appearance::light), Color::srgb(0, 0, 0, 0.035));
}

} // namespace
} // namespace brelin
