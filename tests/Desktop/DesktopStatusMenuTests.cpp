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
    ProcessResult shown = world.run({BRELIN_CLIENT_PROPERTIES, "--activate", "InputMode"});
    EXPECT_EQ(shown.status, 0) << shown.out;
    EXPECT_THAT(shown.out, HasSubstr("register\n"
                                     "  normal InputMode\n"
                                     "  menu menu/typing\n"));
    // The typing options sit in a submenu; the per-application ones stay, hidden while no
    // application is in front, so that a panel that keeps the entries it was first given can show them.
    EXPECT_THAT(shown.out, HasSubstr("  menu menu/typing\n"
                                     "    toggle menu/typing/Telex ✓\n"
                                     "    toggle menu/typing/VNI\n"));
    EXPECT_THAT(shown.out, HasSubstr("  menu menu/application hidden\n"));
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
