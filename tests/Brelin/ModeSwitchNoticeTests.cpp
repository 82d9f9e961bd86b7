#include "Brelin/Core/ModeSwitchNotice.h"
#include "BrelinShared/ManualMainQueue.h"

#include <gtest/gtest.h>

namespace brelin {
namespace {

using namespace std::chrono_literals;

TEST(ModeSwitchNotice, aNewerCardPostponesTheHideAndSurvivesAnOlderFade) {
    ManualMainQueue queue;
    auto notice = ModeSwitchNotice::create(queue);
    notice->show(ModeSwitchNotice::Mode{false});
    queue.advance(500ms);
    notice->show(InputMethod::vni); // replaces the card at once
    EXPECT_EQ(notice->shown(), ModeSwitchNotice::Content(InputMethod::vni));
    queue.advance(1000ms); // 0.9 s after the second show the fade has begun, not ended
    EXPECT_TRUE(notice->shown());
    queue.advance(150ms);
    EXPECT_FALSE(notice->shown());

    notice->show(ModeSwitchNotice::Mode{true});
    queue.advance(1000ms); // fading
    notice->show(ModeSwitchNotice::Mode{false});
    queue.advance(200ms); // the first fade ends: the newer card stays
    EXPECT_EQ(notice->shown(), ModeSwitchNotice::Content(ModeSwitchNotice::Mode{false}));
    queue.advance(950ms);
    EXPECT_FALSE(notice->shown());
}

} // namespace
} // namespace brelin
