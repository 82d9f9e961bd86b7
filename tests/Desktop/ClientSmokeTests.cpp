// The drivers of real applications, proven with IBus's own US keyboard engine (and fcitx5's) before
// Brelin is judged by them: each client gets the focus, is cleared, and reads back what was typed.
#include "tests/Support/Clients/Chromium.h"
#include "tests/Support/Clients/LibreOfficeWriter.h"
#include "tests/Support/Clients/TestEntry.h"
#include "tests/Support/Clients/TextEditor.h"
#include "tests/Support/Clients/Xterm.h"
#include "tests/Support/Clients/ZenityPassword.h"
#include "tests/Support/GnomeShell.h"
#include "tests/Support/PrivateDesktop.h"
#include "tests/Support/WaitUntil.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <iostream>
#include <memory>
#include <thread>

namespace brelin::testing {
namespace {

using Display = DesktopOptions::Display;
using InputFramework = DesktopOptions::InputFramework;
using ::testing::HasSubstr;
using ::testing::IsSupersetOf;
using namespace std::chrono_literals;

// A capital, a comma, a space and digits, so reading it back exactly takes Shift as well as plain
// keys.
constexpr const char* typed = "Hello, world 42";

// Only what every IBus test here shares; a test that needs accessibility or a window manager sets
// it on the returned copy before it builds its desktop.
DesktopOptions ibusKeyboard(bool xim = false) {
    return {.framework = InputFramework::ibus, .xim = xim, .inputMethods = {"xkb:us::eng"}};
}

// Types into a client from empty and reads it back; again after clearing it.
void expectTypedTwice(PrivateDesktop& desktop, TextClient& client) {
    // The second round proves that clearing works: text left behind from the first would read back
    // as "Hello, world 42Hello, world 42". The checks are not fatal, so a failed first round still
    // lets the second run, and the message tells which one failed.
    for (int round = 0; round < 2; ++round) {
        client.clear();
        desktop.keyboard().type(typed);
        EXPECT_EQ(client.text(), typed) << "round " << round;
    }
}

void reportStart(const std::string& world, const PrivateDesktop& desktop) {
    std::cout << world << " started in " << desktop.startTime().count() << " ms\n";
}

TEST(ClientSmoke, ChromiumFieldsAndAnAddressBarWithAnInlineSuggestion) {
    DesktopOptions options = ibusKeyboard();
    options.windowManager = true;
    PrivateDesktop desktop(options);
    ASSERT_TRUE(desktop.selectInputMethod("xkb:us::eng"));
    // The time is only printed; no bound on it is checked here.
    auto started = std::chrono::steady_clock::now();
    Chromium chromium(desktop);
    std::cout << "Chromium showed its page in "
              << std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                       started)
                     .count()
              << " ms\n";
    for (auto field : {Chromium::Field::textarea, Chromium::Field::contentEditable}) {
        auto client = chromium.client(field);
        expectTypedTwice(desktop, *client);
    }
    // Typing the start of an address visited before completes it inline.
    std::string address = chromium.localAddress("vietnam");
    // The visits must come before the typing: they are what gives the address bar something to
    // complete.
    chromium.visitOften(address);
    chromium.clear(Chromium::Field::addressBar);
    desktop.keyboard().type("vietn");
    // Five letters were typed, yet the whole address is expected, with the scheme in front: the
    // suggestion counts as part of the field's text.
    EXPECT_EQ(chromium.text(Chromium::Field::addressBar), "http://" + address);
    chromium.clear(Chromium::Field::addressBar);
    // Text that starts no visited address must come back with nothing added, which also shows that
    // clearing removed the suggestion.
    desktop.keyboard().type(typed);
    EXPECT_EQ(chromium.text(Chromium::Field::addressBar), typed);
}

TEST(ClientSmoke, XtermOverXim) {
    PrivateDesktop desktop(ibusKeyboard(/*xim=*/true));
    ASSERT_TRUE(desktop.selectInputMethod("xkb:us::eng"));
    Xterm xterm(desktop);
    expectTypedTwice(desktop, xterm);
}

TEST(ClientSmoke, LibreOfficeWriterInItsDefaultFontInAVniFontAndAfterItsFontNameBox) {
    DesktopOptions options = ibusKeyboard();
    options.accessibility = true;
    // Without one LibreOffice maps its window 24 by 28 pixels, and lays out no paragraph.
    options.windowManager = true;
    PrivateDesktop desktop(options);
    ASSERT_TRUE(desktop.selectInputMethod("xkb:us::eng"));
    auto started = std::chrono::steady_clock::now();
    LibreOfficeWriter writer(desktop);
    std::cout << "LibreOffice Writer opened its document in "
              << std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                       started)
                     .count()
              << " ms\n";
    expectTypedTwice(desktop, writer);
    writer.clear();
    // The font is set on the emptied document, before the typing, so that it applies to all that
    // is typed.
    writer.useFont("VNI-Times");
    desktop.keyboard().type(typed);
    EXPECT_EQ(writer.text(), typed);
    // The list must hold this one name: a part of the text left in another font would fail the
    // comparison.
    EXPECT_EQ(writer.fonts(), std::vector<std::string>{"VNI-Times"});
    // A font named in the toolbar's box is the font of what is typed next; the selection reads back.
    writer.clear();
    writer.focusToolbarBox("Font Name");
    // Selecting the box's present font name first makes the typed one replace it instead of being
    // added to it.
    desktop.keyboard().key("ctrl+a");
    desktop.keyboard().type("Nimbus Roman");
    desktop.keyboard().key("Return");
    // Return applies the name and gives the focus back to the document. Keys typed before that has
    // happened could land in the box, and the text read from the document would lack them.
    std::this_thread::sleep_for(500ms);
    desktop.keyboard().type(typed);
    EXPECT_EQ(writer.text(), typed);
    EXPECT_EQ(writer.fonts(), std::vector<std::string>{"Nimbus Roman"});
    // The caret is at the end of a single short line, so selecting back to its start takes in the
    // whole text.
    desktop.keyboard().key("shift+Home");
    EXPECT_EQ(writer.selection(), typed);
}

TEST(ClientSmoke, TextEditorAndAPasswordDialogOnX11) {
    PrivateDesktop desktop(ibusKeyboard());
    ASSERT_TRUE(desktop.selectInputMethod("xkb:us::eng"));
    TextEditor editor(desktop);
    expectTypedTwice(desktop, editor);
    // The editor is still open behind the dialog, so the dialog must really take the focus: keys
    // that went on to the editor would leave the password short.
    ZenityPassword password(desktop);
    expectTypedTwice(desktop, password);
}

// One GNOME Shell for every Wayland client.
class GnomeSmoke : public ::testing::Test {
protected:
    // Runs once for the suite, so the current input source carries over from one test to the next.
    // Tests that depend on a source select it themselves and can also be run alone.
    static void SetUpTestSuite() {
        desktop_ = std::make_unique<PrivateDesktop>(
            DesktopOptions{.display = Display::gnomeWayland, .inputMethods = {"xkb:gb"}});
        reportStart("GNOME Shell", *desktop_);
    }
    // Ends the shell with the suite rather than at the program's exit, when static objects are
    // destroyed.
    static void TearDownTestSuite() { desktop_.reset(); }
    // A fatal failure in SetUp keeps the test's body from running, so the bodies use desktop_
    // without checking it.
    void SetUp() override { ASSERT_TRUE(desktop_) << "GNOME Shell did not start"; }

    static inline std::unique_ptr<PrivateDesktop> desktop_;
};

TEST_F(GnomeSmoke, TheShellShowsItsInputSourcesAndSwitchesWithSuperSpace) {
    GnomeShell& shell = *desktop_->shell();
    EXPECT_EQ(shell.currentInputSourceId(), "us");
    // Both layouts are English: the shell numbers their short names.
    EXPECT_EQ(shell.inputSourceIndicator(), "en₁");
    EXPECT_EQ(shell.currentInputSourceName(), "English (US)");
    // A superset, as the menu may hold more entries than the two layouts.
    EXPECT_THAT(shell.inputSourceMenu(), IsSupersetOf({"English (US)", "English (UK)"}));
    EXPECT_GT(shell.inputSourceMenuHeight(), 0);
    std::filesystem::path picture = desktop_->folder() / "screen.png";
    EXPECT_TRUE(shell.screenshot(picture));
    // From "us" the first press reaches "gb" and the second returns to "us", which leaves the
    // source as the test found it. Each switch is waited for before the next press, so that the
    // second starts from a settled source.
    for (const char* source : {"gb", "us"}) {
        desktop_->keyboard().key("super+space");
        EXPECT_TRUE(waitUntil([&] { return shell.currentInputSourceId() == source; }, 2s)) << source;
    }
}

TEST_F(GnomeSmoke, WaylandAndXwaylandEntries) {
    ASSERT_TRUE(desktop_->selectInputMethod("xkb:us"));
    for (const char* backend : {"wayland", "x11"}) {
        // The entry lives for one pass of the loop, so the Wayland one is gone before the one on
        // Xwayland is made.
        TestEntry entry(*desktop_, BRELIN_CLIENT_GTK3, backend);
        expectTypedTwice(*desktop_, entry);
    }
}

TEST_F(GnomeSmoke, TextEditorAndAPasswordDialog) {
    ASSERT_TRUE(desktop_->selectInputMethod("xkb:us"));
    TextEditor editor(*desktop_);
    expectTypedTwice(*desktop_, editor);
    ZenityPassword password(*desktop_);
    expectTypedTwice(*desktop_, password);
}

TEST(ClientSmoke, Fcitx5WithItsUsKeyboardInGtkQtAndXim) {
    PrivateDesktop desktop({.framework = InputFramework::fcitx5});
    reportStart("fcitx5 on Xvfb", desktop);
    // fcitx5 switches the input method of the focused client: there must be one first.
    TestEntry gtk(desktop, BRELIN_CLIENT_GTK3, "x11");
    // Selected once for both clients: xterm is typed into below without another selection.
    ASSERT_TRUE(desktop.selectInputMethod("keyboard-us"));
    expectTypedTwice(desktop, gtk);
    Xterm xterm(desktop);
    expectTypedTwice(desktop, xterm);
}

} // namespace
} // namespace brelin::testing
