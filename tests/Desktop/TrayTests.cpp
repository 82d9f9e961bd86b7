// The tray icon in a real XEmbed tray (trayer) on a private desktop: a left click switches the mode,
// the right click opens the menu, and the icon shows the mode in force.
#include "tests/Desktop/DesktopWorld.h"

#include <gtest/gtest.h>
#include <sstream>
#include <thread>

namespace brelin::testing {
namespace {

using namespace std::chrono_literals;

struct AverageColor {
    int red = 0;
    int green = 0;
    int blue = 0;
};

class TrayWorld {
public:
    TrayWorld() {
        world.startProgram({"trayer", "--edge", "top", "--align", "right", "--widthtype", "pixel", "--width",
                            "120", "--height", "32"});
        waitFor([&] { return world.run({"xdotool", "search", "--name", "^panel$"}).status == 0; });
        world.startBrelin();
        // With no window of its own open, the one visible window of the program is its icon.
        waitFor([&] {
            auto found = world.run({"xdotool", "search", "--onlyvisible", "--classname", "brelin"});
            icon = found.out.substr(0, found.out.find('\n'));
            return found.status == 0 && !icon.empty();
        });
    }

    void click(int button) {
        world.run({"xdotool", "mousemove", "--window", icon, "10", "10", "click", std::to_string(button)});
    }

    std::string typesVietnamese() { return world.runBrelin({"settings", "get", "typesVietnamese"}).out; }

    // The icon's pixels averaged into one colour, as the panel shows them.
    AverageColor iconColor() {
        std::string picture = (world.folder() / "icon.png").string();
        world.run({"import", "-window", icon, picture});
        std::istringstream text(world
                                    .run({"convert", picture, "-scale", "1x1!", "-format",
                                          "%[fx:int(255*r)] %[fx:int(255*g)] %[fx:int(255*b)]", "info:"})
                                    .out);
        AverageColor color;
        text >> color.red >> color.green >> color.blue;
        return color;
    }

    bool waitFor(const std::function<bool()>& condition) {
        auto deadline = std::chrono::steady_clock::now() + 10s;
        while (!condition()) {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            std::this_thread::sleep_for(50ms);
        }
        return true;
    }

    DesktopWorld world;
    std::string icon;
};

TEST(Tray, ALeftClickSwitchesTheModeAndTheIconShowsIt) {
    TrayWorld tray;
    ASSERT_FALSE(tray.icon.empty()) << "the icon never showed in the tray";
    EXPECT_EQ(tray.typesVietnamese(), "true\n");
    AverageColor vietnamese = tray.iconColor();
    EXPECT_GT(vietnamese.blue, vietnamese.red + 30);

    tray.click(1);
    EXPECT_TRUE(tray.waitFor([&] { return tray.typesVietnamese() == "false\n"; }));
    EXPECT_TRUE(tray.waitFor([&] {
        AverageColor english = tray.iconColor();
        return english.red > english.blue + 30;
    })) << "the icon still shows the Vietnamese mode";
}

TEST(Tray, TheRightClickOpensTheMenuWhoseItemsWork) {
    TrayWorld tray;
    ASSERT_FALSE(tray.icon.empty()) << "the icon never showed in the tray";
    tray.click(3);
    // The menu takes the keyboard: the second item is "English (E)".
    EXPECT_TRUE(tray.waitFor([&] { return tray.world.brelinWindowTitles().size() == 2; }))
        << "no menu opened";
    tray.world.key("Down Down Return");
    EXPECT_TRUE(tray.waitFor([&] { return tray.typesVietnamese() == "false\n"; }));
    EXPECT_TRUE(tray.waitFor([&] { return tray.world.brelinWindowTitles().size() == 1; }))
        << "the menu stayed open";
}

} // namespace
} // namespace brelin::testing
