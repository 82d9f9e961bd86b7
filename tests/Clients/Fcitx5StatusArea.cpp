// Brelin's items in fcitx5's status area, chosen as in a panel (a stand-in for KDE Plasma's, over
// the kimpanel protocol).
#include "tests/Clients/Fcitx5Environment.h"
#include "tests/Support/Clients/TestEntry.h"
#include "tests/Support/PrivateDesktop.h"
#include "tests/Support/Process.h"
#include "tests/Support/ScratchInstall.h"
#include "tests/Support/WaitUntil.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>

namespace brelin::testing {
namespace {

using namespace std::chrono_literals;

// The mode switches to English, an option from the Telex/VNI menu turns spell checking off, the
// program in front is given its own encoding, the clipboard is converted, and "Cài đặt…" opens the
// settings.
TEST(Fcitx5StatusArea, TheModeTheOptionsTheProgramsOwnChoicesTheClipboardAndTheSettingsAreReachedThere) {
    ScratchInstall install(BRELIN_CMAKE, BRELIN_BUILD_DIR);
    ASSERT_TRUE(install.succeeded()) << install.output();
    PrivateDesktop desktop({.framework = DesktopOptions::InputFramework::fcitx5,
                            .windowManager = true,
                            .fcitx5Panel = true,
                            .inputMethods = {"brelin"},
                            .installPrefix = install.prefix(),
                            .frameworkEnvironment = fcitx5Environment()});
    TestEntry entry(desktop, BRELIN_CLIENT_GTK3, "x11");
    ASSERT_TRUE(desktop.selectInputMethod("brelin", 10s)) << desktop.log("fcitx5");
    auto setting = [&](const char* key) {
        return desktop.run({(install.prefix() / "bin/brelin").string(), "settings", "get", key}).out;
    };

    ASSERT_EQ(setting("typesVietnamese"), "true\n");
    ASSERT_EQ(setting("checksSpelling"), "true\n");

    ProcessResult mode = desktop.run({BRELIN_CLIENT_KIMPANEL, "/Fcitx/brelin-mode"});
    EXPECT_EQ(mode.status, 0) << mode.out;
    EXPECT_NE(mode.out.find("/Fcitx/brelin-mode:Tiếng Việt (V):"), std::string::npos) << mode.out;
    EXPECT_TRUE(waitUntil([&] { return setting("typesVietnamese") == "false\n"; }, 5s));

    ProcessResult option =
        desktop.run({BRELIN_CLIENT_KIMPANEL, "/Fcitx/brelin-method", "/Fcitx/brelin-option-0"});
    EXPECT_EQ(option.status, 0) << option.out;
    EXPECT_NE(option.out.find("/Fcitx/brelin-option-0:Kiểm tra chính tả:"), std::string::npos) << option.out;
    EXPECT_TRUE(waitUntil([&] { return setting("checksSpelling") == "false\n"; }, 5s));

    // "Riêng cho …" names the program in front, and its encoding is chosen in a submenu.
    ProcessResult encoding = desktop.run({BRELIN_CLIENT_KIMPANEL, "/Fcitx/brelin-application",
                                          "/Fcitx/brelin-application-encoding", "/Fcitx/brelin-encoding-2"});
    EXPECT_EQ(encoding.status, 0) << encoding.out;
    EXPECT_NE(encoding.out.find("/Fcitx/brelin-application:Riêng cho org.brelin.TestGtk3:"),
              std::string::npos)
        << encoding.out;
    EXPECT_TRUE(waitUntil(
        [&] { return setting("encodingByApplication") == "{\"org.brelin.TestGtk3\":\"vniWindows\"}\n"; }, 5s))
        << setting("encodingByApplication");

    // "Chuyển mã clipboard" converts in Brelin's program, which starts for it and then holds the result.
    std::filesystem::path copied = desktop.folder() / "copied.txt";
    std::ofstream(copied) << "Tie\u00E1ng Vie\u00E4t";
    desktop.start({"xclip", "-quiet", "-selection", "clipboard", "-i", copied.string()});
    ASSERT_TRUE(waitUntil([&] { return desktop.clipboardText() == "Tie\u00E1ng Vie\u00E4t"; }, 5s));
    ProcessResult clipboard =
        desktop.run({BRELIN_CLIENT_KIMPANEL, "/Fcitx/brelin-clipboard", "/Fcitx/brelin-clipboard-1"});
    EXPECT_EQ(clipboard.status, 0) << clipboard.out;
    EXPECT_NE(clipboard.out.find("/Fcitx/brelin-clipboard-1:VNI Windows → Unicode:"), std::string::npos)
        << clipboard.out;
    EXPECT_TRUE(waitUntil([&] { return desktop.clipboardText() == "Tiếng Việt"; }, 20s))
        << desktop.clipboardText();

    // "Cài đặt…" opens the settings window in Brelin's program, now running.
    ProcessResult settings = desktop.run({BRELIN_CLIENT_KIMPANEL, "/Fcitx/brelin-settings"});
    EXPECT_EQ(settings.status, 0) << settings.out;
    EXPECT_TRUE(waitUntil([&] { return desktop.focusWindow("^Brelin$"); }, 20s)) << desktop.log("fcitx5");
}

// fcitx5's configuration tool shows the input method's one external entry and runs its command, as
// split by a shell: Brelin's program starts with its settings window open.
TEST(Fcitx5StatusArea, TheInputMethodsConfigurationEntryOpensTheSettings) {
    ScratchInstall install(BRELIN_CMAKE, BRELIN_BUILD_DIR);
    ASSERT_TRUE(install.succeeded()) << install.output();
    PrivateDesktop desktop({.framework = DesktopOptions::InputFramework::fcitx5,
                            .windowManager = true,
                            .inputMethods = {"brelin"},
                            .installPrefix = install.prefix(),
                            .frameworkEnvironment = fcitx5Environment()});
    std::string description =
        desktop
            .run({"gdbus", "call", "--session", "--dest", "org.fcitx.Fcitx5", "--object-path", "/controller",
                  "--method", "org.fcitx.Fcitx.Controller1.GetConfig", "fcitx://config/inputmethod/brelin"})
            .out;
    std::smatch external;
    ASSERT_TRUE(std::regex_search(description, external, std::regex("'External': <'([^']*)'>")))
        << description;
    EXPECT_EQ(external[1].str(), "\"" + (install.prefix() / "bin/brelin").string() + "\" app --settings");
    EXPECT_NE(description.find("Cài đặt Brelin…"), std::string::npos) << description;

    desktop.start({"sh", "-c", external[1].str()});
    EXPECT_TRUE(waitUntil([&] { return desktop.focusWindow("^Brelin$"); }, 20s)) << desktop.log("sh");
}

} // namespace
} // namespace brelin::testing
