// A new user of fcitx5: Brelin is installed but not in the input-method group, they start Brelin's
// program and press the onboarding's button, and Brelin is in the group and in use; it types
// Vietnamese in a GTK entry.
#include "tests/Clients/Fcitx5Environment.h"
#include "tests/Support/Clients/TestEntry.h"
#include "tests/Support/PrivateDesktop.h"
#include "tests/Support/ScratchInstall.h"
#include "tests/Support/WaitUntil.h"

#include <gtest/gtest.h>

namespace brelin::testing {
namespace {

using namespace std::chrono_literals;

TEST(Fcitx5Onboarding, TheButtonAddsBrelinToTheGroupAndItTypesAtOnce) {
    ScratchInstall install(BRELIN_CMAKE, BRELIN_BUILD_DIR);
    ASSERT_TRUE(install.succeeded()) << install.output();
    PrivateDesktop desktop({.framework = DesktopOptions::InputFramework::fcitx5,
                            .windowManager = true,
                            .installPrefix = install.prefix(),
                            .frameworkEnvironment = fcitx5Environment()});
    auto group = [&] {
        return desktop
            .run({"gdbus", "call", "--session", "--dest", "org.fcitx.Fcitx5", "--object-path", "/controller",
                  "--method", "org.fcitx.Fcitx.Controller1.InputMethodGroupInfo", "Default"})
            .out;
    };
    ASSERT_EQ(group(), "('us', [('keyboard-us', '')])\n");

    desktop.start({(install.prefix() / "bin/brelin").string()});
    ASSERT_TRUE(desktop.focusWindow("^Chào mừng đến với Brelin$")) << desktop.log("brelin");
    desktop.keyboard().key("Return");
    EXPECT_TRUE(waitUntil([&] { return group() == "('us', [('keyboard-us', ''), ('brelin', '')])\n"; }, 10s))
        << group();

    TestEntry entry(desktop, BRELIN_CLIENT_GTK3, "x11");
    ASSERT_TRUE(desktop.selectInputMethod("brelin", 10s)) << desktop.log("fcitx5");
    desktop.keyboard().type("vieetj");
    EXPECT_TRUE(waitUntil([&] { return entry.text() == "việt"; }, 5s)) << entry.text();
}

} // namespace
} // namespace brelin::testing
