// Brelin typing in real GTK 3, GTK 4 and Qt 6 clients through ibus-daemon, each test on a private
// desktop of its own.
#include "tests/Desktop/DesktopWorld.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <thread>

namespace brelin::testing {
namespace {

using namespace std::chrono_literals;
using Client = DesktopWorld::Client;
using ::testing::Contains;
using ::testing::Not;

constexpr const char* vietnameseParagraph =
    "Tiếng Việt là ngôn ngữ của người Việt Nam, được viết bằng chữ Quốc ngữ.";

std::string clientName(const ::testing::TestParamInfo<Client>& info) {
    switch (info.param) {
    case Client::gtk3:
        return "Gtk3";
    case Client::gtk4:
        return "Gtk4";
    case Client::qt:
        return "Qt6";
    }
    return "";
}

class EveryClient : public ::testing::TestWithParam<Client> {
protected:
    DesktopWorld world;
};

TEST_P(EveryClient, TypesATelexParagraph) {
    world.startBrelin();
    world.startClient(GetParam());
    world.type(
        "Tieengs Vieetj laf ngoon ngwx cuar nguwowif Vieetj Nam, dduwowcj vieets bawngf chuwx Quoocs ngwx.");
    EXPECT_EQ(world.waitForClientText(GetParam(), vietnameseParagraph), vietnameseParagraph);
}

TEST_P(EveryClient, TypesAVniParagraph) {
    ASSERT_EQ(world.runBrelin({"settings", "set", "inputMethod", "vni"}).status, 0);
    world.startBrelin();
    world.startClient(GetParam());
    world.type("Tie61ng Vie65t la2 ngo6n ngu74 cu3a ngu7o7i2 Vie65t Nam, d9u7o75c vie61t ba82ng chu74 Quo61c "
               "ngu74.");
    EXPECT_EQ(world.waitForClientText(GetParam(), vietnameseParagraph), vietnameseParagraph);
}

// A click moves the caret out of the word being typed: the next key starts a word there.
TEST_P(EveryClient, AClickEndsTheWord) {
    world.startBrelin();
    world.startClient(GetParam());
    world.type("viet");
    ASSERT_EQ(world.waitForClientText(GetParam(), "viet"), "viet");
    world.clickAtStartOfField(GetParam());
    world.type("s");
    EXPECT_EQ(world.waitForClientText(GetParam(), "sviet"), "sviet");
}

// A field reopens the word before the caret when its space is deleted, whether or not the client
// resets the input method as it handles the BackSpace itself.
TEST_P(EveryClient, DeleteBackwardAfterASpaceReopensTheWord) {
    world.startBrelin();
    world.startClient(GetParam());
    world.type("vieet ");
    world.key("BackSpace");
    world.type("j");
    EXPECT_EQ(world.waitForClientText(GetParam(), "việt"), "việt");
}

// A click moved the caret after the BackSpace: the next key starts a word there instead of
// correcting the one the BackSpace reopened.
TEST_P(EveryClient, AClickAfterDeleteBackwardEndsTheReopenedWord) {
    world.startBrelin();
    world.startClient(GetParam());
    world.type("viet ");
    world.key("BackSpace");
    ASSERT_EQ(world.waitForClientText(GetParam(), "viet"), "viet");
    world.clickAtStartOfField(GetParam());
    world.type("s");
    EXPECT_EQ(world.waitForClientText(GetParam(), "sviet"), "sviet");
}

INSTANTIATE_TEST_SUITE_P(Desktop, EveryClient, ::testing::Values(Client::gtk3, Client::gtk4, Client::qt),
                         clientName);

class OneClient : public ::testing::Test {
protected:
    void SetUp() override {
        world.startBrelin();
        world.startClient(Client::gtk3);
    }
    DesktopWorld world;
};

TEST_F(OneClient, EscapeRestoresTheKeysAndIsNotPassedOn) {
    world.type("vieetj");
    ASSERT_EQ(world.waitForClientText(Client::gtk3, "việt"), "việt");
    world.key("Escape");
    EXPECT_EQ(world.waitForClientText(Client::gtk3, "vieetj"), "vieetj");
    EXPECT_EQ(world.passedEscapes(), 0);
    // With nothing left to restore, Escape reaches the field like any other key.
    world.key("Escape");
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(world.passedEscapes(), 1);
    EXPECT_EQ(world.clientText(Client::gtk3), "vieetj");
}

TEST_F(OneClient, TheModeChordSwitchesToEnglishAndBackWithANotice) {
    world.type("vieetj ");
    ASSERT_EQ(world.waitForClientText(Client::gtk3, "việt "), "việt ");
    EXPECT_THAT(world.brelinWindowTitles(), Not(Contains("Tiếng Anh")));
    world.chord({"Control_L", "Shift_L"});
    std::vector<std::string> shown;
    for (int i = 0; i < 50 && std::ranges::find(shown, "Tiếng Anh") == shown.end(); ++i) {
        shown = world.brelinWindowTitles();
        std::this_thread::sleep_for(20ms);
    }
    EXPECT_THAT(shown, Contains("Tiếng Anh"));
    world.type("vieetj ");
    ASSERT_EQ(world.waitForClientText(Client::gtk3, "việt vieetj "), "việt vieetj ");
    world.chord({"Control_L", "Shift_L"});
    world.type("vieetj");
    EXPECT_EQ(world.waitForClientText(Client::gtk3, "việt vieetj việt"), "việt vieetj việt");
}

TEST_F(OneClient, ASettingChangedByAnotherProcessTakesEffect) {
    world.type("vieetj ");
    ASSERT_EQ(world.waitForClientText(Client::gtk3, "việt "), "việt ");
    ASSERT_EQ(world.runBrelin({"settings", "set", "inputMethod", "vni"}).status, 0);
    std::this_thread::sleep_for(300ms);
    world.type("vie65t");
    EXPECT_EQ(world.waitForClientText(Client::gtk3, "việt việt"), "việt việt");
}

TEST(Desktop, AnApplicationSetToEnglishGetsTheKeysAsTyped) {
    DesktopWorld world;
    ASSERT_EQ(
        world.runBrelin({"settings", "set", "modeByApplication", R"({"org.brelin.TestGtk3":"english"})"})
            .status,
        0);
    world.startBrelin();
    world.startClient(Client::gtk3);
    world.type("vieetj");
    EXPECT_EQ(world.waitForClientText(Client::gtk3, "vieetj"), "vieetj");
    // Another application keeps typing Vietnamese.
    world.startClient(Client::qt);
    world.type("vieetj");
    EXPECT_EQ(world.waitForClientText(Client::qt, "việt"), "việt");
}

TEST(Desktop, APasswordFieldGetsTheKeysUntouched) {
    DesktopWorld world;
    world.startBrelin();
    world.startClient(Client::gtk3, /*passwordField=*/true);
    world.type("vieetj");
    EXPECT_EQ(world.waitForClientText(Client::gtk3, "vieetj"), "vieetj");
}

TEST(Desktop, TheApplicationsOwnWindowTypesVietnamese) {
    DesktopWorld world;
    world.startBrelin();
    // A second start asks the running one to open its settings window, and ends.
    EXPECT_EQ(world.runBrelin({"app"}).status, 0);
    world.focusWindow("^Brelin$");
    world.type("vieetj");
    world.key("ctrl+a ctrl+c");
    std::string copied;
    for (int i = 0; i < 50 && copied != "việt"; ++i) {
        copied = world.clipboardText();
        std::this_thread::sleep_for(50ms);
    }
    EXPECT_EQ(copied, "việt");
    EXPECT_TRUE(world.brelinIsRunning());
}

} // namespace
} // namespace brelin::testing
