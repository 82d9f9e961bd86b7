// Without a tray (as on GNOME) the status menu reaches the desktop as the engine's properties, and
// choosing one of them acts as the menu does.
#include "tests/Desktop/DesktopWorld.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace brelin::testing {
namespace {

using ::testing::HasSubstr;

TEST(DesktopStatusMenu, OffersTheMenuAsEnginePropertiesAndSwitchesToEnglishFromThere) {
    DesktopWorld world;
    world.startBrelin();
    ProcessResult shown = world.run({BRELIN_CLIENT_PROPERTIES, "--activate", "menu/English (E)"});
    EXPECT_EQ(shown.status, 0) << shown.out;
    EXPECT_THAT(shown.out, HasSubstr("register\n"
                                     "  normal InputMode\n"
                                     "  toggle menu/Tiếng Việt (V) ✓\n"
                                     "  toggle menu/English (E)\n"));
    EXPECT_THAT(shown.out, HasSubstr("  toggle menu/Telex ✓\n"
                                     "  toggle menu/VNI\n"));
    EXPECT_THAT(shown.out, HasSubstr("  menu menu/Chuyển mã clipboard\n"
                                     "    normal menu/Chuyển mã clipboard/TCVN3 (ABC) → Unicode\n"));
    EXPECT_THAT(shown.out, HasSubstr("  normal menu/Cài đặt…\n"
                                     "  normal menu/Thoát Brelin\n"));
    EXPECT_THAT(shown.out, HasSubstr("update InputMode symbol=E tooltip=Brelin: đang gõ tiếng Anh."));
    EXPECT_EQ(world.runBrelin({"settings", "get", "typesVietnamese"}).out, "false\n");

    // Keys now pass as typed.
    world.startClient(DesktopWorld::Client::gtk3);
    world.type("Vieetj ");
    EXPECT_EQ(world.waitForClientText(DesktopWorld::Client::gtk3, "Vieetj "), "Vieetj ");
}

} // namespace
} // namespace brelin::testing
