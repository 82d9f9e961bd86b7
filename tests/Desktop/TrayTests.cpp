// The tray icon on a private desktop, in a real XEmbed tray (trayer) and as a StatusNotifierItem
// (the tray of KDE Plasma and of GNOME's AppIndicator extension): a left click switches the mode, the
// right click opens the menu, and the icon shows the mode in force.
#include "tests/Desktop/DesktopWorld.h"
#include "tests/Desktop/StatusNotifierWatcher.h"

#include <functional>
#include <gtest/gtest.h>
#include <sstream>
#include <thread>

namespace brelin::testing {
namespace {

using namespace std::chrono_literals;

using Color = StatusNotifierWatcher::Color;

bool eventually(const std::function<bool()>& condition) {
    auto deadline = std::chrono::steady_clock::now() + 10s;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(50ms);
    }
    return true;
}

std::string typesVietnamese(const DesktopWorld& world) {
    return world.runBrelin({"settings", "get", "typesVietnamese"}).out;
}

class TrayWorld {
public:
    TrayWorld() {
        world.startProgram({"trayer", "--edge", "top", "--align", "right", "--widthtype", "pixel", "--width",
                            "120", "--height", "32"});
        eventually([&] { return world.run({"xdotool", "search", "--name", "^panel$"}).status == 0; });
        world.startBrelin();
        // With no window of its own open, the one visible window of the program is its icon.
        eventually([&] {
            auto found = world.run({"xdotool", "search", "--onlyvisible", "--classname", "brelin"});
            icon = found.out.substr(0, found.out.find('\n'));
            return found.status == 0 && !icon.empty();
        });
    }

    void click(int button) {
        world.run({"xdotool", "mousemove", "--window", icon, "10", "10", "click", std::to_string(button)});
    }

    // The icon's pixels averaged into one colour, as the panel shows them.
    Color iconColor() {
        std::string picture = (world.folder() / "icon.png").string();
        world.run({"import", "-window", icon, picture});
        std::istringstream text(world
                                    .run({"convert", picture, "-scale", "1x1!", "-format",
                                          "%[fx:int(255*r)] %[fx:int(255*g)] %[fx:int(255*b)]", "info:"})
                                    .out);
        Color color;
        text >> color.red >> color.green >> color.blue;
        return color;
    }

    DesktopWorld world;
    std::string icon;
};

TEST(Tray, ALeftClickSwitchesTheModeAndTheIconShowsIt) {
    TrayWorld tray;
    ASSERT_FALSE(tray.icon.empty()) << "the icon never showed in the tray";
    EXPECT_EQ(typesVietnamese(tray.world), "true\n");
    Color vietnamese = tray.iconColor();
    EXPECT_GT(vietnamese.blue, vietnamese.red + 30);

    tray.click(1);
    EXPECT_TRUE(eventually([&] { return typesVietnamese(tray.world) == "false\n"; }));
    EXPECT_TRUE(eventually([&] {
        Color english = tray.iconColor();
        return english.red > english.blue + 30;
    })) << "the icon still shows the Vietnamese mode";
}

TEST(Tray, TheRightClickOpensTheMenuWhoseItemsWork) {
    TrayWorld tray;
    ASSERT_FALSE(tray.icon.empty()) << "the icon never showed in the tray";
    tray.click(3);
    // The menu takes the keyboard: the second item is "English (E)".
    EXPECT_TRUE(eventually([&] { return tray.world.brelinWindowTitles().size() == 2; })) << "no menu opened";
    tray.world.key("Down Down Return");
    EXPECT_TRUE(eventually([&] { return typesVietnamese(tray.world) == "false\n"; }));
    EXPECT_TRUE(eventually([&] { return tray.world.brelinWindowTitles().size() == 1; }))
        << "the menu stayed open";
}

TEST(Tray, AStatusNotifierHostShowsTheItemAndItsClicksWork) {
    DesktopWorld world;
    StatusNotifierWatcher watcher(world.sessionBusAddress());
    world.startBrelin();
    std::optional<std::string> item = watcher.waitForItem(10s);
    ASSERT_TRUE(item) << "the icon never registered with the watcher";
    std::optional<Color> color = watcher.iconColor(*item);
    ASSERT_TRUE(color);
    EXPECT_GT(color->blue, color->red + 30);
    EXPECT_NE(watcher.toolTipTitle(*item).value_or(""), "");

    ASSERT_TRUE(watcher.activate(*item));
    EXPECT_TRUE(eventually([&] { return typesVietnamese(world) == "false\n"; }));
    EXPECT_TRUE(eventually([&] {
        std::optional<Color> english = watcher.iconColor(*item);
        return english && english->red > english->blue + 30;
    })) << "the icon still shows the Vietnamese mode";

    // The menu opens on the screen and takes the keyboard: its first item is "Tiếng Việt (V)".
    ASSERT_TRUE(watcher.openContextMenu(*item));
    EXPECT_TRUE(eventually([&] { return world.brelinWindowTitles().size() == 1; })) << "no menu opened";
    world.key("Down Return");
    EXPECT_TRUE(eventually([&] { return typesVietnamese(world) == "true\n"; }));
}

} // namespace
} // namespace brelin::testing
