/*
 * Checks the simulated desktop that scenario tests build on: how keys travel from the input
 * framework to a handler and on to the text field in front, and how the simulated services answer.
 * A key reaches the handler first; true swallows it, false lets the field type it, after whatever
 * edits the handler made during the call. Activations and timers are delivered by a main queue
 * that the test turns by hand, while dialogs and menu choices follow a script set beforehand.
 */
#include "BrelinEngine/Unicode.h"
#include "tests/Support/Simulated/SimulatedDesktop.h"

#include <gtest/gtest.h>

namespace brelin {
namespace {

using namespace std::chrono_literals;

// A handler as a test writes it: it swallows "x" and answers "q" by deleting two characters and
// committing "Q!" before letting the "q" itself through; it notes every call.
class DesktopWithHandler : public testing::Test, public InputHandler {
protected:
    // The handler is in place before the editor is activated, so "seen" already holds focus events
    // when a test begins; tests that compare the whole list clear it first.
    void SetUp() override {
        desktop.addBrelinAsInputSource();
        desktop.inputFramework().setHandler(this);
        desktop.activate(editor);
    }
    // "seen" is destroyed before the desktop, so an event sent while the desktop goes down would
    // write to a dead vector if the handler were still set.
    void TearDown() override { desktop.inputFramework().setHandler(nullptr); }

    bool handleKey(InputContext& context, const KeyPress& key) override {
        // Releases are marked with "^". A modifier key has no text, so its press is noted as ""
        // and its release as "^".
        seen.push_back((key.isRelease ? "^" : "") + key.text);
        if (key.isRelease)
            return false;
        if (key.text == "x")
            return true;
        if (key.text == "q") {
            context.deleteBeforeCaret(2);
            context.commit("Q!");
        }
        return false;
    }
    void focusIn(InputContext&) override { seen.push_back("focusIn"); }
    void focusOut(InputContext&) override { seen.push_back("focusOut"); }
    void clientReset(InputContext&) override { seen.push_back("reset"); }
    void fieldChanged(InputContext&) override { seen.push_back("fieldChanged"); }
    void contextGone(InputContext&) override { seen.push_back("gone"); }
    void pointerPressed(PointerButton) override { seen.push_back("click"); }

    SimulatedDesktop desktop;
    // Refers to an application made by the desktop, so it must stay declared after it.
    SimulatedApplication& editor = desktop.launch("com.apple.TextEdit", "TextEdit");
    std::vector<std::string> seen;
};

TEST_F(DesktopWithHandler, passedKeysAreTypedSwallowedOnesAreNotAndEditsComeFirst) {
    seen.clear();
    desktop.type("axbcq");
    // The field holds "abc" when "q" arrives, as "x" was swallowed. Deleting two leaves "a", the
    // commit makes "aQ!", and the passed key ends it with "q".
    EXPECT_EQ(editor.field.text(), "aQ!q");
    EXPECT_EQ(seen, (std::vector<std::string>{"a", "^a", "x", "^x", "b", "^b", "c", "^c", "q", "^q"}));
    EXPECT_EQ(desktop.inputFramework().edits(), (std::vector<std::string>{"-2", "+Q!"}));
}

TEST_F(DesktopWithHandler, theFieldReportsItsTextInTheClientsUnit) {
    desktop.type("việt");
    editor.field.placeCaret(3);
    EXPECT_EQ(editor.field.surroundingText(TextOffsets::characters), (SurroundingText{"việt", 3, 3}));
    // "v" and "i" take one byte each and "ệ" takes three, so character offset 3 is byte offset 5.
    EXPECT_EQ(editor.field.surroundingText(TextOffsets::bytes), (SurroundingText{"việt", 5, 5}));
    editor.field.select(1, 3);
    // The caret is at the end of the selection, 3, and the anchor at its start, 1.
    EXPECT_EQ(editor.field.surroundingText(TextOffsets::characters), (SurroundingText{"việt", 3, 1}));
}

TEST_F(DesktopWithHandler, composedTextShowsAtTheCaretReplacesTheSelectionAndGoesInOnAClick) {
    desktop.type("abc");
    editor.field.select(1, 2);
    editor.field.setPreedit("xy");
    // The composed "xy" stands in for the selected "b". It is part of text() but not of
    // committedText() until it goes in.
    EXPECT_EQ(editor.field.text(), "axyc");
    EXPECT_EQ(editor.field.committedText(), "ac");
    seen.clear();
    desktop.click(PointerButton::left, 0);
    EXPECT_EQ(editor.field.text(), "axyc");
    EXPECT_EQ(editor.field.selection(), (SimulatedTextField::Selection{0, 0}));
    // The handler hears of the click before the reset that follows from it.
    EXPECT_EQ(seen, (std::vector<std::string>{"click", "reset"}));
}

TEST_F(DesktopWithHandler, commandKeysAreShortcutsAndShiftLeftSelects) {
    desktop.press('a', ChordModifiers::command, "a");
    // Option yields a character of its own and types it, unlike Command.
    desktop.press('a', ChordModifiers::option, "å");
    EXPECT_EQ(editor.field.text(), "å");
    desktop.type("bc");
    desktop.pressLeftArrow(ChordModifiers::shift);
    desktop.pressLeftArrow(ChordModifiers::shift);
    desktop.pressDelete();
    // The field held "åbc" with "bc" selected. Had Shift been ignored, the caret would have moved
    // back behind "å" and Delete would have left "bc".
    EXPECT_EQ(editor.field.text(), "å");
}

TEST_F(DesktopWithHandler, modifiersGoDownAndUpOneKeyAtATimeAndStayHeldForLaterKeys) {
    seen.clear();
    desktop.holdModifiers(ChordModifiers{ChordModifiers::control, ChordModifiers::shift});
    desktop.type("d");
    desktop.releaseModifiers();
    EXPECT_EQ(editor.field.text(), "");
    // Two presses without text, the "d" with both modifiers held, then two releases. Nothing is
    // typed, because Control makes the "d" a shortcut.
    EXPECT_EQ(seen, (std::vector<std::string>{"", "", "d", "^d", "^", "^"}));
}

TEST_F(DesktopWithHandler, focusMovesWithTheApplicationInFront) {
    seen.clear();
    desktop.activate(desktop.launch("com.apple.Notes"));
    EXPECT_EQ(seen, (std::vector<std::string>{"focusOut", "focusIn"}));
}

TEST(SimulatedInputFramework, keysReachTheHandlerOnlyWhileBrelinIsAnInputSource) {
    SimulatedDesktop desktop;
    struct Swallower : InputHandler {
        bool handleKey(InputContext&, const KeyPress&) override { return true; }
        void focusIn(InputContext&) override {}
        void focusOut(InputContext&) override {}
        void clientReset(InputContext&) override {}
        void fieldChanged(InputContext&) override {}
        void contextGone(InputContext&) override {}
        void pointerPressed(PointerButton) override {}
    } swallower;
    desktop.inputFramework().setHandler(&swallower);
    auto& editor = desktop.launch("com.apple.TextEdit");
    desktop.activate(editor);
    desktop.type("a");
    desktop.addBrelinAsInputSource();
    desktop.type("b");
    // "a" was typed past the handler, since Brelin was not yet a source; "b" did reach it and was
    // swallowed.
    EXPECT_EQ(editor.field.text(), "a");
    // The handler is a local declared after the desktop and is destroyed before it, so the desktop
    // must let go of it here.
    desktop.inputFramework().setHandler(nullptr);
}

TEST(SimulatedFocusedTextFont, answersTheFontAtTheCaretOfTheApplicationInFront) {
    SimulatedDesktop desktop;
    auto& word = desktop.launch("com.microsoft.Word", "Word", FontFace::named("Arial"));
    word.field.setText("Xin ");
    word.field.append("chào", FontFace{"VNI-Times", std::nullopt, "VNI Times"});
    desktop.activate(word);
    auto& font = desktop.focusedTextFont();
    // The appended run has no second name, so two names come back; a font made with named()
    // answers the same name three times, as seen below.
    EXPECT_EQ(font.namesBeforeCursor(), (std::vector<std::string>{"VNI-Times", "VNI Times"}));
    word.field.placeCaret(0); // nothing before the caret: what the first character would take
    EXPECT_EQ(font.namesBeforeCursor(), (std::vector<std::string>{"Arial", "Arial", "Arial"}));
    for (FocusAccess access : {FocusAccess::timesOut, FocusAccess::noText, FocusAccess::noFocusedElement}) {
        word.access = access;
        EXPECT_EQ(font.namesBeforeCursor(), std::vector<std::string>{});
    }
    // Two answered requests and three that found no font: failed ones are counted too.
    EXPECT_EQ(font.requestCount(), 5);
}

TEST(SimulatedWorkspace, activationsReachObserversOnTheMainQueue) {
    SimulatedDesktop desktop;
    auto& terminal = desktop.launch("com.apple.Terminal", "Terminal");
    std::vector<std::optional<RunningApplication>> seen;
    Subscription subscription =
        desktop.workspace().observeActivations([&](const auto& application) { seen.push_back(application); });
    desktop.activate(terminal);
    desktop.workspace().postActivationWithoutApplication();
    // Both activations wait in the queue until this call, then arrive in order.
    desktop.mainQueue().runPending();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], terminal.info);
    EXPECT_EQ(seen[1], std::nullopt);
    // An activation without an application reaches observers as an empty value but leaves the
    // front application as it was.
    EXPECT_EQ(desktop.workspace().frontmostApplication(), terminal.info);

    subscription.cancel();
    desktop.activate(desktop.ownApplication());
    EXPECT_EQ(seen.size(), 2u);
    // The front application changes within activate() itself, without a turn of the queue.
    EXPECT_EQ(desktop.workspace().frontmostApplication()->processIdentifier,
              desktop.workspace().ownProcessIdentifier());
}

TEST(SimulatedInstalledApplications, knowsTheirPathsAndNames) {
    SimulatedDesktop desktop;
    auto& installed = desktop.installedApplications();
    installed.install("org.gnome.TextEditor", "/usr/share/applications/org.gnome.TextEditor.desktop",
                      "Text Editor");
    EXPECT_EQ(installed.applicationPath("org.gnome.TextEditor"),
              "/usr/share/applications/org.gnome.TextEditor.desktop");
    EXPECT_EQ(installed.applicationPath("org.example.None"), std::nullopt);
    EXPECT_EQ(installed.displayName("/usr/share/applications/org.gnome.TextEditor.desktop"), "Text Editor");
    // An unknown path is named after its file, without folder and extension.
    EXPECT_EQ(installed.displayName("/usr/share/applications/other-tool.desktop"), "other-tool");
}

TEST(SimulatedDesktop, timersRunWhenTheClockIsAdvanced) {
    SimulatedDesktop desktop;
    int ticks = 0;
    ScheduledWork timer = desktop.mainQueue().repeatEvery(1s, [&] { ++ticks; });
    desktop.advance(999ms);
    EXPECT_EQ(ticks, 0);
    // The clock now stands at 3000 ms. One long advance runs the timer once for each second
    // passed, at 1000, 2000 and 3000 ms, not once in total.
    desktop.advance(2001ms);
    EXPECT_EQ(ticks, 3);
}

TEST(SimulatedStatusBar, runsTheScriptedMenuChoice) {
    SimulatedDesktop desktop;
    auto& bar = desktop.statusBar();
    std::vector<std::string> chosen;
    auto submenu = std::make_shared<Menu>();
    submenu->items.push_back(MenuItem::command("Tự động", [&] { chosen.push_back("auto"); }));
    Menu menu;
    menu.items.push_back(MenuItem::holding("Chế độ cho Terminal", submenu));
    menu.items.push_back(MenuItem::separator());
    menu.items.push_back(MenuItem::command("Thoát Brelin", [&] { chosen.push_back("quit"); }));
    menu.items.back().isEnabled = false;

    // The path names the titles from the outer menu inwards. It has to be set before popUpMenu(),
    // which runs the choice while the menu is open.
    bar.chooseInNextMenu({"Chế độ cho Terminal", "Tự động"});
    bar.popUpMenu(menu);
    bar.chooseInNextMenu({"Thoát Brelin"}); // disabled: nothing happens
    bar.popUpMenu(menu);
    EXPECT_EQ(chosen, std::vector<std::string>{"auto"});
    // A menu counts as opened even when the scripted choice did nothing.
    EXPECT_EQ(bar.openedMenus().size(), 2u);
}

TEST(SimulatedDialogs, answersFromTheScriptThenWithDefaults) {
    SimulatedDesktop desktop;
    auto& dialogs = desktop.dialogs();
    dialogs.answerAlert(1);
    dialogs.answerOpenPanel("/tmp/backup.plist");
    EXPECT_EQ(dialogs.runAlert({"Khôi phục cấu hình?", "", {"Khôi phục", "Huỷ"}}), 1);
    // The script held one alert answer, now used up, so this alert gets 0, the first button. An
    // open panel without an answer returns no path, as if cancelled.
    EXPECT_EQ(dialogs.runAlert({"Không đọc được tệp", "", {}}), 0);
    EXPECT_EQ(dialogs.runOpenPanel({}), std::filesystem::path("/tmp/backup.plist"));
    EXPECT_EQ(dialogs.runOpenPanel({}), std::nullopt);
    EXPECT_EQ(dialogs.alerts().size(), 2u);
}

TEST(SimulatedLoginItem, registrationFollowsApprovalAndScriptedFailures) {
    SimulatedLoginItem item;
    item.failNextCall({"denied"});
    EXPECT_FALSE(item.registerItem());
    EXPECT_EQ(item.status(), LoginItemStatus::notRegistered);
    item.requireApproval(true);
    // The scripted failure applied to one call, so this one goes through. It returns true although
    // the item still waits for approval; the status tells the two apart.
    EXPECT_TRUE(item.registerItem());
    EXPECT_EQ(item.status(), LoginItemStatus::requiresApproval);
}

} // namespace
} // namespace brelin
