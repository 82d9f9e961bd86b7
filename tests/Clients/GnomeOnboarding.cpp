// A new user on GNOME under Wayland: Brelin is installed but not among the input sources (the user
// has two keyboard layouts), they start it and press the onboarding's button, and then type
// Vietnamese in a Wayland GTK entry without another key or setting; also with Brelin's own windows on
// Wayland rather than Xwayland. Brelin's part of the top bar's
// menu fits the screen and its per-application entries name the application in front, on Xwayland
// and on Wayland, GTK 4's included.
#include "tests/Support/Clients/TestEntry.h"
#include "tests/Support/Clients/TextEditor.h"
#include "tests/Support/GnomeShell.h"
#include "tests/Support/PrivateDesktop.h"
#include "tests/Support/ScratchInstall.h"
#include "tests/Support/WaitUntil.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace brelin::testing {
namespace {

using namespace std::chrono_literals;

TEST(GnomeOnboarding, TheButtonMakesBrelinTheSourceItTypesAtOnceAndItsMenuNamesTheApplicationInFront) {
    ScratchInstall install(BRELIN_CMAKE, BRELIN_BUILD_DIR);
    ASSERT_TRUE(install.succeeded()) << install.output();
    PrivateDesktop desktop({.display = DesktopOptions::Display::gnomeWayland,
                            .accessibility = true,
                            .inputMethods = {"xkb:gb"},
                            .installPrefix = install.prefix()});
    GnomeShell& shell = *desktop.shell();
    desktop.start({(install.prefix() / "bin/brelin").string()});
    ASSERT_TRUE(desktop.focusWindow("^Chào mừng đến với Brelin$")) << desktop.log("brelin");
    ASSERT_EQ(shell.currentInputSourceId(), "us");
    // The top bar, the dash and the window switcher show Brelin's name and icon.
    EXPECT_EQ(shell.windowApplication("^Chào mừng đến với Brelin$"), "vn.brelin.Brelin.desktop");

    desktop.keyboard().key("Return");
    EXPECT_TRUE(waitUntil([&] { return shell.currentInputSourceId() == "brelin"; }, 10s));
    EXPECT_TRUE(waitUntil([&] { return shell.inputSourceIndicator() == "V"; }, 5s));
    // Every source the user had comes back once the shell has switched, Brelin first; the shell
    // restores Brelin at the next login.
    auto setting = [&](const char* key) {
        return desktop.run({"gsettings", "get", "org.gnome.desktop.input-sources", key}).out;
    };
    const std::string all = "[('ibus', 'brelin'), ('xkb', 'us'), ('xkb', 'gb')]\n";
    EXPECT_TRUE(waitUntil([&] { return setting("sources") == all; }, 5s)) << setting("sources");
    EXPECT_EQ(setting("mru-sources"), all);
    EXPECT_EQ(shell.currentInputSourceId(), "brelin");
    EXPECT_TRUE(shell.screenshot(desktop.folder() / "onboarding-ready.png"));

    TestEntry entry(desktop, BRELIN_CLIENT_GTK3, "wayland");
    desktop.keyboard().type("vieetj");
    EXPECT_TRUE(waitUntil([&] { return entry.text() == "việt"; }, 5s)) << entry.text();
    EXPECT_EQ(shell.currentInputSourceName(), "Vietnamese (Brelin)");
    // The shell shows Brelin's menu, though its list of sources changed after it switched to Brelin.
    // The per-application entries follow the focus to an application on Xwayland, and the menu fits
    // an 800-pixel screen with them.
    auto shows = [&](const std::string& line) {
        std::vector<std::string> menu = shell.inputSourceMenu();
        return std::find(menu.begin(), menu.end(), line) != menu.end();
    };
    EXPECT_TRUE(waitUntil([&] { return shows("Kiểu gõ: Telex"); }, 5s));
    EXPECT_FALSE(shows("Riêng cho org.brelin.TestGtk3"));
    TestEntry other(desktop, BRELIN_CLIENT_GTK3, "x11");
    EXPECT_TRUE(waitUntil([&] { return shows("Riêng cho org.brelin.TestGtk3"); }, 5s));
    EXPECT_TRUE(shows("Chuyển sang tiếng Anh (E)"));
    EXPECT_LE(shell.inputSourceMenuHeight(), 600);
    EXPECT_TRUE(shell.showInputSourceMenu(true));
    EXPECT_TRUE(shell.screenshot(desktop.folder() / "input-source-menu.png"));
    EXPECT_TRUE(shell.showInputSourceMenu(false));
    // The mode chord: the top bar's indicator reads E, and the notice shows in the lower middle of
    // the screen, its bottom a fifth of the way up, while the entry keeps the keyboard focus.
    desktop.keyboard().chord({"Control_L", "Shift_L"});
    EXPECT_TRUE(waitUntil([&] { return shell.inputSourceIndicator() == "E"; }, 5s))
        << shell.inputSourceIndicator();
    EXPECT_TRUE(waitUntil([&] { return shell.windowFrame("^Tiếng Anh$").has_value(); }, 2s));
    EXPECT_TRUE(shell.screenshot(desktop.folder() / "mode-english.png"));
    if (std::optional<ScreenRectangle> notice = shell.windowFrame("^Tiếng Anh$")) {
        ScreenRectangle screen = shell.workArea();
        EXPECT_NEAR(notice->x + notice->width / 2, screen.x + screen.width / 2, 1);
        EXPECT_NEAR(notice->y + notice->height, screen.y + screen.height * 78 / 100, 2);
    }
    EXPECT_EQ(shell.focusedWindowTitle(), other.title());
    desktop.keyboard().chord({"Control_L", "Shift_L"});
    EXPECT_TRUE(waitUntil([&] { return shell.inputSourceIndicator() == "V"; }, 5s))
        << shell.inputSourceIndicator();
    // Back in the Wayland entry, which X11 does not see and whose IBus client is the shell, they
    // name it from the accessibility bus: its process's program, as it has no desktop file.
    entry.focus();
    EXPECT_TRUE(waitUntil([&] { return shows("Riêng cho brelin-test-gtk3"); }, 5s));
    // A GTK 4 application opens with the focus already in its text and says only that its window
    // became active; it is named all the same, by the installed desktop file that runs its program.
    TextEditor editor(desktop);
    EXPECT_TRUE(waitUntil([&] { return shows("Riêng cho Text Editor"); }, 5s)) << [&] {
        std::string lines;
        for (const std::string& line : shell.inputSourceMenu())
            lines += line + "\n";
        return lines;
    }();
}

// Where Brelin's windows run on Wayland itself (a session without Xwayland, or the platform the user
// chose), the compositor would give the notice the keyboard focus: there the chord shows no notice,
// every key typed right after it reaches the field, and Qt is asked for nothing it cannot do.
TEST(GnomeQtOnWayland, TheChordKeepsEveryKeyTypedRightAfterIt) {
    ScratchInstall install(BRELIN_CMAKE, BRELIN_BUILD_DIR);
    ASSERT_TRUE(install.succeeded()) << install.output();
    PrivateDesktop desktop({.display = DesktopOptions::Display::gnomeWayland,
                            .inputMethods = {"xkb:gb"},
                            .installPrefix = install.prefix()});
    GnomeShell& shell = *desktop.shell();
    desktop.start({(install.prefix() / "bin/brelin").string()}, {{"QT_QPA_PLATFORM", "wayland"}});
    ASSERT_TRUE(desktop.focusWindow("^Chào mừng đến với Brelin$")) << desktop.log("brelin");
    desktop.keyboard().key("Return");
    ASSERT_TRUE(waitUntil([&] { return shell.currentInputSourceId() == "brelin"; }, 10s));

    TestEntry entry(desktop, BRELIN_CLIENT_GTK3, "wayland");
    desktop.keyboard().type("vieetj ");
    desktop.keyboard().chord({"Control_L", "Shift_L"});
    desktop.keyboard().type("vieetj");
    EXPECT_TRUE(waitUntil([&] { return entry.text() == "việt vieetj"; }, 5s)) << entry.text();
    EXPECT_EQ(shell.inputSourceIndicator(), "E");
    EXPECT_FALSE(shell.windowFrame("^Tiếng Anh$").has_value());
    EXPECT_EQ(shell.focusedWindowTitle(), entry.title());
    EXPECT_EQ(desktop.log("brelin").find("does not support"), std::string::npos) << desktop.log("brelin");
}

} // namespace
} // namespace brelin::testing
