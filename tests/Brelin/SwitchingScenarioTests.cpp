/*
 * Follows the ways the typing mode and method change: modifier chords, clicks on the status item,
 * preferences set from elsewhere, and rules or remembered modes for single applications. Tests set
 * preferences, start the application with launch(), then act on the simulated desktop and check
 * the stored mode, the icon and the text that typing leaves in a field. A chord takes effect when
 * its modifiers are released, and only if nothing else happened while they were held.
 */
#include "DesktopScenario.h"

namespace brelin {
namespace {

constexpr ChordModifiers controlShift{ChordModifiers::control, ChordModifiers::shift};
constexpr ChordModifiers optionShift{ChordModifiers::option, ChordModifiers::shift};

class Switching : public DesktopScenario {
protected:
    // Builds the chord up as fingers do. For Control + Shift the desktop sees Control, then both,
    // then none, and the switch comes with the release.
    void pressAndRelease(ChordModifiers chord) {
        desktop.holdModifiers(chord - ChordModifiers::shift);
        desktop.holdModifiers(chord);
        desktop.releaseModifiers();
    }
    // Reads the icon rather than the preference, so that a test can check that the two agree.
    bool showsVietnamese() { return desktop.statusBar().image() == "ModeVietnamese"; }
};

TEST_F(Switching, theModeChordTogglesBetweenVietnameseAndEnglish) {
    launch();
    pressAndRelease(controlShift);
    EXPECT_FALSE(preferences.typesVietnamese());
    EXPECT_FALSE(showsVietnamese());
    EXPECT_EQ(desktop.statusBar().toolTip(),
              "Brelin: đang gõ tiếng Anh. Bấm hoặc nhấn Control + Shift để chuyển "
              "sang tiếng Việt. Bấm chuột phải để mở menu.");
    // In English the Telex keys stay as typed; the same keys after the second chord give "việt".
    desktop.type("vieetj ");
    pressAndRelease(controlShift);
    EXPECT_TRUE(showsVietnamese());
    desktop.type("vieetj");
    EXPECT_EQ(shown(), "vieetj việt");
}

TEST_F(Switching, theNoticeConfirmsAChordSwitchUnlessSwitchedOff) {
    launch();
    pressAndRelease(controlShift);
    const ModeSwitchNotice& notice = app->keyboard().notice();
    EXPECT_EQ(notice.shown(), ModeSwitchNotice::Content(ModeSwitchNotice::Mode{false}));
    // Simulated time, so the test does not wait; by now the notice has to have gone by itself.
    desktop.advance(std::chrono::milliseconds(1150));
    EXPECT_EQ(notice.shown(), std::nullopt);

    preferences.setShowsModeSwitchNotice(false);
    // The chord still switches the mode; just the notice is missing.
    pressAndRelease(controlShift);
    EXPECT_TRUE(preferences.typesVietnamese());
    EXPECT_EQ(notice.shown(), std::nullopt);
}

TEST_F(Switching, theMethodChordTogglesBetweenTelexAndVni) {
    preferences.setMethodSwitchChord(ChordModifiers{ChordModifiers::option, ChordModifiers::shift});
    launch();
    desktop.type("vie");
    pressAndRelease(optionShift);
    EXPECT_EQ(preferences.method(), InputMethod::vni);
    EXPECT_EQ(app->keyboard().notice().shown(), ModeSwitchNotice::Content(InputMethod::vni));
    // In VNI the 6 puts the circumflex on the e and the 5 the dot below. The "vie" typed before
    // the switch stays as it is, and the new word starts after it.
    desktop.type("vie65t ");
    pressAndRelease(optionShift);
    desktop.type("vieetj");
    EXPECT_EQ(shown(), "vieviệt việt");
}

TEST_F(Switching, aChordSharedByModeAndMethodSwitchesTheModeFirst) {
    preferences.setMethodSwitchChord(ChordModifiers{ChordModifiers::control, ChordModifiers::shift});
    launch();
    std::vector<std::pair<bool, InputMethod>> states;
    // Other settings written on the way (the base mode) repeat a state; only changes count.
    auto observation = preferences.observeChanges([&] {
        std::pair state{preferences.typesVietnamese(), preferences.method()};
        if (states.empty() || states.back() != state)
            states.push_back(state);
    });
    pressAndRelease(controlShift);
    // One press gives two steps, first to English and then to VNI. The state before the press is
    // not in the list, because recording starts with the first change.
    EXPECT_EQ(states, (std::vector<std::pair<bool, InputMethod>>{{false, InputMethod::telex},
                                                                 {false, InputMethod::vni}}));
}

struct Spoiler {
    const char* name;
    void (*act)(SimulatedDesktop&);
};

void PrintTo(const Spoiler& spoiler, std::ostream* os) {
    *os << spoiler.name;
}

// Switching is already a gtest fixture, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second testing::Test base.
class SpoiledChord : public Switching, public testing::WithParamInterface<Spoiler> {};

TEST_P(SpoiledChord, switchesNothingOnRelease) {
    launch();
    desktop.holdModifiers(controlShift);
    // Happens while the full chord is down, so the release that follows must no longer count as a
    // switch.
    GetParam().act(desktop);
    desktop.releaseModifiers();
    EXPECT_TRUE(preferences.typesVietnamese());
    EXPECT_TRUE(showsVietnamese());
}

INSTANTIATE_TEST_SUITE_P(Switching, SpoiledChord,
                         testing::Values(Spoiler{"Key", [](SimulatedDesktop& d) { d.press('a', {}, "a"); }},
                                         Spoiler{"Click", [](SimulatedDesktop& d) { d.click(); }},
                                         Spoiler{"ExtraModifier",
                                                 [](SimulatedDesktop& d) {
                                                     // Command joins the two held modifiers, making a
                                                     // larger combination than the chord.
                                                     d.holdModifiers(controlShift | ChordModifiers::command);
                                                 }}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Switching, englishModePassesEveryKeyUntouchedWhileChordsStillWork) {
    preferences.setTypesVietnamese(false);
    launch();
    desktop.type("vieetj dd");
    // Delete removes one plain letter, leaving "vieetj d", and Escape changes nothing.
    desktop.pressDelete();
    desktop.pressEscape();
    EXPECT_EQ(shown(), "vieetj d");
    EXPECT_EQ(edits(), std::vector<std::string>{});
    EXPECT_FALSE(app->keyboard().tap().processor().isComposing());
    pressAndRelease(controlShift);
    desktop.type("ddi");
    // The d left from English mode takes no part in the new word: "ddi" becomes "đi" by itself
    // after it.
    EXPECT_EQ(shown(), "vieetj dđi");
}

TEST_F(Switching, aPlainClickOnTheStatusItemTogglesTheMode) {
    launch();
    desktop.statusBar().click(StatusItemClick{StatusItemClick::Kind::leftMouseUp, {}});
    EXPECT_FALSE(preferences.typesVietnamese());
    EXPECT_FALSE(showsVietnamese());
    // Neither of these two clicks may toggle, so the mode remains the English set by the first
    // one.
    desktop.statusBar().click(StatusItemClick{StatusItemClick::Kind::rightMouseUp, {}});
    desktop.statusBar().click(StatusItemClick{StatusItemClick::Kind::leftMouseUp, ChordModifiers::control});
    EXPECT_FALSE(preferences.typesVietnamese());
}

TEST_F(Switching, aModeChangeFromAnywhereResetsTheWord) {
    launch();
    desktop.type("vieet");
    preferences.setTypesVietnamese(false);
    preferences.setTypesVietnamese(true);
    // The mode is Vietnamese again, but the word before the caret was forgotten, so the j is a
    // plain letter and not the tone that would give "việt".
    desktop.type("j");
    EXPECT_EQ(shown(), "viêtj");
}

class PerApplicationModes : public Switching {
protected:
    // Both applications run before launch() but stay in the background; Notes is in front until a
    // test activates another.
    SimulatedApplication& terminal = desktop.launch("com.apple.Terminal", "Terminal");
    SimulatedApplication& textEdit = desktop.launch("com.apple.TextEdit", "TextEdit");
};

TEST_F(PerApplicationModes, aFixedEnglishApplicationSwitchesToEnglish) {
    preferences.setModeChoices({{"com.apple.Terminal", ModeChoice::english}});
    launch();
    desktop.activate(terminal);
    EXPECT_FALSE(preferences.typesVietnamese());
    EXPECT_FALSE(showsVietnamese());
    desktop.type("vieetj");
    EXPECT_EQ(terminal.field.text(), "vieetj");

    pressAndRelease(controlShift); // the user's own switch does not change the rule
    desktop.activate(notes);
    // Leaving the application with the fixed mode brings back Vietnamese for Notes, which has no
    // rule of its own.
    EXPECT_TRUE(preferences.typesVietnamese());
    desktop.activate(terminal);
    EXPECT_FALSE(preferences.typesVietnamese());
}

TEST_F(PerApplicationModes, anApplicationInFrontAtLaunchGetsItsMode) {
    preferences.setModeChoices({{"com.apple.Terminal", ModeChoice::english}});
    // Activated before launch(), so no change of application occurs afterwards that could apply
    // the rule; it has to be applied at the start.
    desktop.activate(terminal);
    launch();
    EXPECT_FALSE(preferences.typesVietnamese());
    EXPECT_FALSE(showsVietnamese());
}

TEST_F(PerApplicationModes, rememberedModesFollowTheUsersSwitches) {
    preferences.setRemembersModePerApplication(true);
    launch();
    pressAndRelease(controlShift); // English in Notes
    desktop.activate(textEdit);
    EXPECT_TRUE(preferences.typesVietnamese());
    desktop.type("vieetj");
    EXPECT_EQ(textEdit.field.text(), "việt");
    desktop.activate(notes);
    EXPECT_FALSE(preferences.typesVietnamese());
    // TextEdit is not listed: typing there in the mode it was given is not a switch by the user.
    EXPECT_EQ(preferences.rememberedModes(), (std::map<std::string, bool>{{"com.apple.Notes", false}}));
}

TEST_F(PerApplicationModes, theOwnWindowHandsTheSwitcherNoIdentifier) {
    launch();
    desktop.activate(textEdit);
    EXPECT_EQ(app->modeSwitcher().frontmostBundleIdentifier(), "com.apple.TextEdit");
    desktop.activate(desktop.ownApplication());
    EXPECT_EQ(app->modeSwitcher().frontmostBundleIdentifier(), std::nullopt);
    desktop.workspace().postActivationWithoutApplication();
    // The switcher is looked at after the queued work has run, so that an update put off to the
    // main queue would be seen.
    desktop.mainQueue().runPending();
    EXPECT_EQ(app->modeSwitcher().frontmostBundleIdentifier(), std::nullopt);
}

TEST_F(PerApplicationModes, theOwnWindowCanRelaxTheSpellingCheck) {
    launch();
    desktop.activate(desktop.ownApplication());
    desktop.type("Kroong ");
    // With the usual check "Kroong" is left with the letters as typed; once the check is relaxed
    // the same keys give "Krông".
    EXPECT_EQ(desktop.ownApplication().field.text(), "Kroong ");
    app->keyboard().tap().relaxesSpellingCheckInOwnWindow = true;
    desktop.type("Kroong ");
    EXPECT_EQ(desktop.ownApplication().field.text(), "Kroong Krông ");
    desktop.activate(textEdit); // only in the own window
    desktop.type("Kroong ");
    EXPECT_EQ(textEdit.field.text(), "Kroong ");
    // The relaxation is a state of the tap and leaves the user's stored setting alone.
    EXPECT_TRUE(preferences.checksSpelling());
}

} // namespace
} // namespace brelin
