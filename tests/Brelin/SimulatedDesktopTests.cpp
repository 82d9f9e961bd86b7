#include "Brelin/Simulated/SimulatedDesktop.h"
#include "BrelinEngine/Unicode.h"

#include <gtest/gtest.h>

namespace brelin {
namespace {

using namespace std::chrono_literals;

constexpr std::int64_t marker = 0x5EED;

// A tap as a test writes it: it sees key downs, lets marked events through, swallows "x" and answers
// "q" with two backspaces and the text "Q!" of its own, letting the "q" itself through afterwards.
class DesktopWithTap : public testing::Test {
protected:
    void SetUp() override {
        desktop.grantAccessibility();
        auto port = events().createTap(
            eventMaskBit(EventType::keyDown),
            [this](TapProxy proxy, EventType, const KeyboardEvent& event) { return handle(proxy, event); });
        ASSERT_TRUE(port);
        events().enableTap(*port, true);
        desktop.activate(editor);
    }

    std::optional<KeyboardEvent> handle(TapProxy proxy, const KeyboardEvent& event) {
        seen.push_back(unicode::fromUtf16(event.unicodeString));
        if (event.sourceUserData == marker)
            return event;
        if (event.unicodeString == u"x")
            return std::nullopt;
        if (event.unicodeString == u"q") {
            post(proxy, keyCodes::deleteBackward, u"");
            post(proxy, keyCodes::deleteBackward, u"");
            post(proxy, keyCodes::a, u"Q!");
        }
        return event;
    }

    void post(TapProxy proxy, std::uint16_t keyCode, std::u16string text) {
        for (bool down : {true, false}) {
            auto event = events().createKeyboardEvent(source, keyCode, down);
            event->unicodeString = text;
            event->sourceUserData = marker;
            events().postEvent(proxy, *event);
        }
    }

    SimulatedKeyboardEvents& events() { return desktop.keyboardEvents(); }

    SimulatedDesktop desktop;
    SimulatedApplication& editor = desktop.launch("com.apple.TextEdit", "TextEdit");
    std::optional<EventSource> source = desktop.keyboardEvents().createPrivateEventSource();
    std::vector<std::string> seen;
};

TEST_F(DesktopWithTap, passedKeysAreTypedAndSwallowedOnesAreNot) {
    desktop.type("axb");
    EXPECT_EQ(editor.field.text(), "ab");
    EXPECT_EQ(seen, (std::vector<std::string>{"a", "x", "b"})); // key-ups are not in the mask
}

TEST_F(DesktopWithTap, postedEventsPassTheTapAndLandBeforeTheKeyThatCausedThem) {
    desktop.type("abcq");
    EXPECT_EQ(editor.field.text(), "aQ!q");
    EXPECT_EQ(seen, (std::vector<std::string>{"a", "b", "c", "q", "", "", "Q!"}));
    int posted = 0;
    for (const auto& passage : events().passages())
        if (passage.wasPosted) {
            ++posted;
            EXPECT_EQ(passage.result, passage.event);
            EXPECT_EQ(passage.event.sourceIdentifier, source->identifier);
        }
    EXPECT_EQ(posted, 6);
}

TEST_F(DesktopWithTap, keyUpsPassUntouchedAndCommandKeysAreShortcutsNotText) {
    desktop.press(keyCodes::a, eventFlags::command, "a");
    desktop.press(keyCodes::a, eventFlags::option, "å");
    EXPECT_EQ(editor.field.text(), "å");
    ASSERT_FALSE(events().passages().empty());
    EXPECT_EQ(events().passages().back().event.type, EventType::keyUp);
    EXPECT_EQ(events().passages().back().result, events().passages().back().event);
}

TEST_F(DesktopWithTap, shiftLeftArrowExtendsTheSelectionAndBackspaceDeletesIt) {
    desktop.type("abc");
    desktop.pressLeftArrow(eventFlags::shift);
    desktop.pressLeftArrow(eventFlags::shift);
    desktop.pressDelete();
    EXPECT_EQ(editor.field.text(), "a");
}

TEST_F(DesktopWithTap, clicksMoveTheCaretAndModifiersAreHeldForLaterKeys) {
    desktop.type("ac");
    desktop.click(EventType::leftMouseDown, 1);
    desktop.type("b");
    EXPECT_EQ(editor.field.text(), "abc");
    desktop.holdModifiers(eventFlags::control);
    desktop.type("d");
    desktop.releaseModifiers();
    EXPECT_EQ(editor.field.text(), "abc");
}

TEST_F(DesktopWithTap, disabledTapsAreToldAndSeeNothingUntilEnabledAgain) {
    events().disableTaps(EventType::tapDisabledByTimeout);
    desktop.type("x");
    EXPECT_EQ(editor.field.text(), "x");
    EXPECT_FALSE(events().isTapEnabled(TapPort{1}));
}

TEST(SimulatedKeyboardEvents, refusesATapWithoutTheAccessibilityPermission) {
    SimulatedDesktop desktop;
    EXPECT_FALSE(desktop.keyboardEvents().createTap(eventMaskBit(EventType::keyDown), nullptr));
    desktop.grantAccessibility();
    EXPECT_TRUE(desktop.keyboardEvents().createTap(eventMaskBit(EventType::keyDown), nullptr));
}

TEST(SimulatedKeyboardEvents, eventsThatCannotBeCreatedAreReported) {
    SimulatedDesktop desktop;
    auto& events = desktop.keyboardEvents();
    events.failEventCreations(1);
    EXPECT_FALSE(events.createKeyboardEvent(std::nullopt, keyCodes::a, true));
    EXPECT_TRUE(events.createKeyboardEvent(std::nullopt, keyCodes::a, true));
}

class FocusedElement : public testing::Test {
protected:
    void SetUp() override {
        desktop.grantAccessibility();
        word.field.setText("Xin ");
        word.field.append("chào", FontFace::named("VNI-Times"));
        desktop.activate(word);
    }

    AccessibilityResult focused() {
        auto& ax = desktop.accessibility();
        return ax.copyAttributeValue(ax.systemWideElement(), accessibilityNames::focusedUIElement);
    }

    SimulatedDesktop desktop;
    SimulatedApplication& word = desktop.launch("com.microsoft.Word", "Word", FontFace::named("Arial"));
};

TEST_F(FocusedElement, answersSelectedRangeAndFontsOfTheFrontApplication) {
    auto element = focused();
    ASSERT_TRUE(element);
    auto& ax = desktop.accessibility();
    auto id = std::get<AccessibilityElement>(*element);
    word.field.select(5, 7);
    EXPECT_EQ(ax.copyAttributeValue(id, accessibilityNames::selectedTextRange),
              AccessibilityValue(TextRange{5, 2}));
    auto text =
        ax.copyParameterizedAttributeValue(id, accessibilityNames::attributedStringForRange, TextRange{4, 1});
    ASSERT_TRUE(text);
    const auto& runs = std::get<AttributedText>(*text).runs;
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].text, u"c");
    EXPECT_EQ(std::get<AttributeDictionary>(runs[0].attributes.at("AXFontText")).at("AXFontName"),
              AttributeScalar("VNI-Times"));
}

TEST_F(FocusedElement, failsAsTheApplicationDoes) {
    auto& ax = desktop.accessibility();
    auto id = std::get<AccessibilityElement>(*focused());
    word.access = FocusAccess::noText;
    EXPECT_EQ(ax.copyAttributeValue(id, accessibilityNames::selectedTextRange).error(),
              AccessibilityError::attributeUnsupported);
    word.access = FocusAccess::noAttributedString;
    EXPECT_TRUE(ax.copyAttributeValue(id, accessibilityNames::selectedTextRange));
    EXPECT_FALSE(ax.copyParameterizedAttributeValue(id, accessibilityNames::attributedStringForRange,
                                                    TextRange{0, 1}));
    word.access = FocusAccess::timesOut;
    EXPECT_EQ(focused().error(), AccessibilityError::cannotComplete);
    word.access = FocusAccess::noFocusedElement;
    EXPECT_EQ(focused().error(), AccessibilityError::noValue);
    word.access = FocusAccess::answers;
    desktop.withholdAccessibility();
    EXPECT_EQ(focused().error(), AccessibilityError::apiDisabled);
}

TEST(SimulatedWorkspace, activationsReachObserversOnTheMainQueue) {
    SimulatedDesktop desktop;
    auto& terminal = desktop.launch("com.apple.Terminal", "Terminal");
    std::vector<std::optional<RunningApplication>> seen;
    Subscription subscription =
        desktop.workspace().observeActivations([&](const auto& application) { seen.push_back(application); });
    desktop.activate(terminal);
    desktop.workspace().postActivationWithoutApplication();
    desktop.mainQueue().runPending();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], terminal.info);
    EXPECT_EQ(seen[1], std::nullopt);
    EXPECT_EQ(desktop.workspace().frontmostApplication(), terminal.info);

    subscription.cancel();
    desktop.activate(desktop.ownApplication());
    EXPECT_EQ(seen.size(), 2u);
    EXPECT_EQ(desktop.workspace().frontmostApplication()->processIdentifier,
              desktop.workspace().ownProcessIdentifier());
}

TEST(SimulatedWorkspace, knowsInstalledApplicationsAndOpensOnlyUrls) {
    SimulatedDesktop desktop;
    auto& workspace = desktop.workspace();
    workspace.installApplication("com.apple.Safari", "/Applications/Safari.app", "Safari");
    EXPECT_EQ(workspace.applicationPath("com.apple.Safari"), "/Applications/Safari.app");
    EXPECT_EQ(workspace.applicationPath("org.example.None"), std::nullopt);
    EXPECT_EQ(workspace.displayName("/Applications/Safari.app"), "Safari");
    EXPECT_EQ(workspace.displayName("/Applications/Other Tool.app"), "Other Tool");
    EXPECT_TRUE(workspace.openURL("x-apple.systempreferences:com.apple.preference.security"));
    EXPECT_FALSE(workspace.openURL("not a url"));
    EXPECT_EQ(workspace.openedURLs().size(), 1u);
}

TEST(SimulatedDesktop, timersRunWhenTheClockIsAdvanced) {
    SimulatedDesktop desktop;
    int ticks = 0;
    ScheduledWork timer = desktop.mainQueue().repeatEvery(1s, [&] { ++ticks; });
    desktop.advance(999ms);
    EXPECT_EQ(ticks, 0);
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

    bar.chooseInNextMenu({"Chế độ cho Terminal", "Tự động"});
    bar.popUpMenu(menu);
    bar.chooseInNextMenu({"Thoát Brelin"}); // disabled: nothing happens
    bar.popUpMenu(menu);
    EXPECT_EQ(chosen, std::vector<std::string>{"auto"});
    EXPECT_EQ(bar.openedMenus().size(), 2u);
}

TEST(SimulatedDialogs, answersFromTheScriptThenWithDefaults) {
    SimulatedDesktop desktop;
    auto& dialogs = desktop.dialogs();
    dialogs.answerAlert(1);
    dialogs.answerOpenPanel("/tmp/backup.plist");
    EXPECT_EQ(dialogs.runAlert({"Khôi phục cấu hình?", "", {"Khôi phục", "Huỷ"}}), 1);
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
    EXPECT_TRUE(item.registerItem());
    EXPECT_EQ(item.status(), LoginItemStatus::requiresApproval);
}

} // namespace
} // namespace brelin
