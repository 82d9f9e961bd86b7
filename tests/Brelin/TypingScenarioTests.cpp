#include "DesktopScenario.h"

#include "BrelinEngine/OutputEncoding.h"
#include "BrelinEngine/Unicode.h"

namespace brelin {
namespace {

using Typing = DesktopScenario;

TEST_F(Typing, telexKeysBecomeVietnameseInAPlainApplication) {
    launch();
    desktop.type("vieetj nam");
    EXPECT_EQ(shown(), "việt nam");
}

TEST_F(Typing, deleteAfterTheSpaceReopensTheWord) {
    launch();
    desktop.type("vieet ");
    desktop.pressDelete();
    desktop.type("j");
    EXPECT_EQ(shown(), "việt");
}

TEST_F(Typing, escapeBringsBackTheKeysUnlessThatIsSwitchedOff) {
    launch();
    desktop.type("vieetj");
    desktop.pressEscape();
    EXPECT_EQ(shown(), "vieetj");

    preferences.setRestoresKeysOnEscape(false);
    notes.field.setText("");
    desktop.type("vieetj");
    desktop.pressEscape(); // an ordinary key now: the word stays
    EXPECT_EQ(shown(), "việt");
}

TEST_F(Typing, shiftTypesCapitalsNormally) {
    launch();
    desktop.type("Vieetj VIEETJ");
    EXPECT_EQ(shown(), "Việt VIỆT");
}

// An address bar that completes what is typed, in a Chrome-family browser and in another one.
struct AddressBar {
    const char* name;
    const char* bundleIdentifier;
    const char* expected;
};

void PrintTo(const AddressBar& bar, std::ostream* os) {
    *os << bar.name;
}

class AutocompletingAddressBar : public DesktopScenario, public testing::WithParamInterface<AddressBar> {};

TEST_P(AutocompletingAddressBar, typesWithTheDeletionStyleOfTheBrowser) {
    auto& browser = desktop.launch(GetParam().bundleIdentifier, GetParam().name);
    browser.field.setSuggestions({"docs.google.com", "dantri.com.vn"});
    desktop.activate(browser);
    launch();
    desktop.type("ddi");
    // With plain backspaces the first one takes the suggestion and the letter stays.
    EXPECT_EQ(shown(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Typing, AutocompletingAddressBar,
                         testing::Values(AddressBar{"Chrome", "com.google.Chrome", "đi"},
                                         AddressBar{"CocCoc", "com.coccoc.Coccoc.beta", "đi"},
                                         AddressBar{"PlainBackspaces", "org.example.Browser", "dđi"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Typing, aChromeFamilyBrowserGetsASelectionStepBeforeTheBackspaces) {
    auto& chrome = desktop.launch("com.google.Chrome.canary", "Google Chrome Canary");
    desktop.activate(chrome);
    launch();
    desktop.type("vieet");
    desktop.keyboardEvents().clearPassages();
    desktop.type("j");
    struct Posted {
        EventType type;
        std::uint16_t keyCode;
        EventFlags flags;
        std::u16string text;
        bool operator==(const Posted&) const = default;
    };
    std::vector<Posted> posted;
    for (const auto& passage : desktop.keyboardEvents().passages())
        if (passage.wasPosted)
            posted.push_back({passage.event.type, passage.event.keyCode, passage.event.flags,
                              passage.event.unicodeString});
    auto down = EventType::keyDown;
    auto up = EventType::keyUp;
    EXPECT_EQ(posted, (std::vector<Posted>{{down, 123, eventFlags::shift, u""},
                                           {up, 123, eventFlags::shift, u""},
                                           {down, 51, 0, u""},
                                           {up, 51, 0, u""},
                                           {down, 51, 0, u""},
                                           {up, 51, 0, u""},
                                           {down, 0, 0, u"ệt"},
                                           {up, 0, 0, u"ệt"}}));
    EXPECT_EQ(shown(), "việt");
}

class FontAtCaret : public DesktopScenario {
protected:
    // An application whose text before the caret is in a VNI font.
    SimulatedApplication& launchWithVniText(std::string bundleIdentifier) {
        auto& application = desktop.launch(std::move(bundleIdentifier), "Word");
        application.field.append("Xin ", FontFace::named("VNI-Times"));
        desktop.activate(application);
        return application;
    }
    std::string vni(std::string_view text) { return "Xin " + encode(OutputEncoding::vniWindows, text); }
};

TEST_F(FontAtCaret, aVniFontBeforeTheCaretGivesVniWindowsText) {
    launchWithVniText("com.microsoft.Word");
    launch();
    desktop.type("vieetj");
    EXPECT_EQ(shown(), vni("việt"));
    EXPECT_NE(shown(), "Xin việt");
    EXPECT_EQ(desktop.accessibility().messagingTimeout(desktop.accessibility().systemWideElement()), 0.05);
}

TEST_F(FontAtCaret, theOwnWindowAndBrowsersNeverReadFonts) {
    for (SimulatedApplication* application :
         {&launchWithVniText("com.google.Chrome"), &desktop.ownApplication()}) {
        application->field.setText("");
        application->field.append("Xin ", FontFace::named("VNI-Times"));
        desktop.activate(*application);
        if (!app)
            launch();
        desktop.type("vieetj ");
        EXPECT_EQ(application->field.text(), "Xin việt ");
    }
    EXPECT_EQ(desktop.accessibility().requestCount(), 0);
}

TEST_F(FontAtCaret, aFixedEncodingForTheApplicationWins) {
    launchWithVniText("com.microsoft.Word");
    preferences.setEncodingChoices({{"com.microsoft.Word", EncodingChoice::unicode}});
    launch();
    desktop.type("vieetj");
    EXPECT_EQ(shown(), "Xin việt");
    EXPECT_EQ(desktop.accessibility().requestCount(), 0);

    auto& pages = desktop.launch("com.apple.Pages", "Pages");
    desktop.activate(pages);
    preferences.setEncodingChoices({{"com.apple.Pages", EncodingChoice::vniWindows}});
    desktop.type("vieetj");
    EXPECT_EQ(pages.field.text(), encode(OutputEncoding::vniWindows, "việt"));
}

TEST_F(FontAtCaret, anUnansweredQueryFallsBackToTheDefaultEncoding) {
    auto& word = launchWithVniText("com.microsoft.Word");
    word.access = FocusAccess::timesOut;
    preferences.setDefaultEncoding(OutputEncoding::vniWindows);
    launch();
    desktop.type("vieetj");
    EXPECT_EQ(shown(), vni("việt"));
    word.access = FocusAccess::answers;
    word.field.setText("");
    word.field.append("Xin ", FontFace::named("Times New Roman"));
    desktop.type(" vieetj"); // a known font that is not VNI gives Unicode, whatever the default
    EXPECT_EQ(shown(), "Xin  việt");
}

// Each of these leaves the word: the next key starts afresh, so "j" no longer marks "viêt".
struct Interruption {
    const char* name;
    void (*act)(SimulatedDesktop&);
    const char* expected;
};

void PrintTo(const Interruption& interruption, std::ostream* os) {
    *os << interruption.name;
}

class EngineReset : public DesktopScenario, public testing::WithParamInterface<Interruption> {};

TEST_P(EngineReset, startsTheNextKeyAfresh) {
    launch();
    desktop.type("vieet");
    GetParam().act(desktop);
    desktop.type("j");
    EXPECT_EQ(shown(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Typing, EngineReset,
    testing::Values(
        Interruption{"Command", [](SimulatedDesktop& d) { d.press(keyCodes::a, eventFlags::command, "a"); },
                     "viêtj"},
        Interruption{"Control",
                     [](SimulatedDesktop& d) { d.press(keyCodes::a, eventFlags::control, "\x01"); }, "viêtj"},
        Interruption{"Option", [](SimulatedDesktop& d) { d.press(keyCodes::a, eventFlags::option, "å"); },
                     "viêtåj"},
        Interruption{"LeftClick", [](SimulatedDesktop& d) { d.click(EventType::leftMouseDown); }, "viêtj"},
        Interruption{"RightClick", [](SimulatedDesktop& d) { d.click(EventType::rightMouseDown); }, "viêtj"},
        Interruption{"OtherClick", [](SimulatedDesktop& d) { d.click(EventType::otherMouseDown); }, "viêtj"},
        Interruption{"KeyWithoutText", [](SimulatedDesktop& d) { d.press(keyCodes::rightArrow, 0, ""); },
                     "viêtj"},
        Interruption{"ActivationOfAnotherApplication",
                     [](SimulatedDesktop& d) {
                         auto front = d.frontmost();
                         d.activate(d.launch("com.apple.TextEdit"));
                         d.activate(*front);
                     },
                     "viêtj"},
        Interruption{"Nothing", [](SimulatedDesktop&) {}, "việt"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Typing, postedEventsCarryTheMarkerAndPassBackThroughTheTapUntouched) {
    launch();
    desktop.type("vieet");
    desktop.keyboardEvents().clearPassages();
    desktop.type("j");
    int posted = 0;
    for (const auto& passage : desktop.keyboardEvents().passages()) {
        if (!passage.wasPosted)
            continue;
        ++posted;
        EXPECT_EQ(passage.event.sourceUserData, KeyboardTap::ownEventMarker);
        EXPECT_EQ(passage.result, passage.event);
    }
    EXPECT_GT(posted, 0);
    EXPECT_EQ(shown(), "việt");
}

TEST_F(Typing, longTextGoesOutInPiecesOfTwentyUtf16Units) {
    std::string expansion = "Cộng hoà xã hội chủ nghĩa Việt Nam 😀😀 ok!!!";
    ASSERT_EQ(unicode::utf16Length(expansion), 45u);
    preferences.setShortcuts({{Uuid::random(), "chxh", expansion}});
    launch();
    desktop.type("chxh");
    postedKeyDowns();
    desktop.type(" ");
    std::vector<std::size_t> pieces;
    std::u16string text;
    for (const KeyboardEvent& event : postedKeyDowns())
        if (!event.unicodeString.empty()) {
            pieces.push_back(event.unicodeString.size());
            text += event.unicodeString;
        }
    EXPECT_EQ(pieces, (std::vector<std::size_t>{20, 20, 5}));
    EXPECT_EQ(unicode::fromUtf16(text), expansion);
    EXPECT_EQ(shown(), expansion + " "); // the space itself passes
}

TEST_F(Typing, aPieceNeverEndsInsideASurrogatePair) {
    std::string expansion = "abcdefghijklmnopqrs😀tuv";
    preferences.setShortcuts({{Uuid::random(), "sp", expansion}});
    launch();
    desktop.type("sp");
    postedKeyDowns();
    desktop.type(" ");
    std::vector<std::u16string> pieces;
    for (const KeyboardEvent& event : postedKeyDowns())
        if (!event.unicodeString.empty())
            pieces.push_back(event.unicodeString);
    EXPECT_EQ(pieces, (std::vector<std::u16string>{u"abcdefghijklmnopqrs", u"😀tuv"}));
    EXPECT_EQ(shown(), expansion + " ");
}

TEST_F(Typing, eventsThatCannotBeCreatedAreSkippedAndTheRestStillPosted) {
    launch();
    desktop.type("vieet");
    postedKeyDowns();
    desktop.keyboardEvents().failEventCreations(1); // the first backspace's key-down
    desktop.type("j");
    auto posted = postedKeyDowns();
    EXPECT_FALSE(posted.empty());
    EXPECT_EQ(posted.back().unicodeString, u"ệt");
}

TEST_F(Typing, aTapSwitchedOffByTheSystemSwitchesItselfBackOn) {
    launch();
    desktop.keyboardEvents().disableTaps(EventType::tapDisabledByTimeout);
    desktop.type("vieetj");
    EXPECT_EQ(shown(), "việt");
    desktop.keyboardEvents().disableTaps(EventType::tapDisabledByUserInput);
    desktop.type(" ddi");
    EXPECT_EQ(shown(), "việt đi");
}

} // namespace
} // namespace brelin
