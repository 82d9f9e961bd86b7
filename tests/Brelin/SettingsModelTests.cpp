/*
 * Checks that the settings model and the stored preferences stay in step in both directions: a
 * setter on the model writes through, and a write made straight to the preferences shows in the
 * model. Rules that alter data, such as one chord displacing another or imports merging by key,
 * apply in the model's own methods, while values arriving from the preferences are taken as they
 * are. Which side a test writes to therefore matters.
 */
#include "DesktopScenario.h"

namespace brelin {
namespace {

const ChordModifiers controlShift{ChordModifiers::control, ChordModifiers::shift};
const ChordModifiers optionShift{ChordModifiers::option, ChordModifiers::shift};

Shortcut shortcut(std::string key, std::string expansion) {
    return {Uuid::random(), std::move(key), std::move(expansion)};
}

class Settings : public DesktopScenario {
protected:
    void SetUp() override { launch(); }
    SettingsModel& settings() { return app->settings(); }
    // Counts the writes that reach the preferences from now on.
    int& countWrites() {
        // The returned reference is to the member the callback increments, so the caller sees
        // later writes without asking again.
        writeObservation_ = preferences.observeChanges([this] { ++writes_; });
        return writes_;
    }

private:
    int writes_ = 0;
    // Destroyed before the counter, because it is declared after it and its callback touches it.
    DefaultsDatabase::Observation writeObservation_;
};

TEST_F(Settings, aSetIsWrittenThroughAndAChangeElsewhereFlowsBackAnnouncedOnce) {
    int announced = 0;
    Subscription observation = settings().observe([&] { ++announced; });
    settings().setMethod(InputMethod::vni);
    EXPECT_EQ(preferences.method(), InputMethod::vni);
    // One announcement, not two: the model's own write must not come back from the preferences as
    // a second change.
    EXPECT_EQ(announced, 1);

    preferences.setChecksSpelling(false);
    EXPECT_FALSE(settings().checksSpelling());
    EXPECT_EQ(announced, 2);
    preferences.setTypesVietnamese(false); // not mirrored: nothing to redraw
    EXPECT_EQ(announced, 2);
}

TEST_F(Settings, theChordChosenLastWinsExceptAnEmptyOneOrOneArrivingInAReload) {
    settings().setMethodSwitchChord(optionShift);
    settings().setModeSwitchChord(optionShift);
    EXPECT_EQ(preferences.modeSwitchChord(), optionShift);
    EXPECT_TRUE(preferences.methodSwitchChord().isEmpty());

    settings().setMethodSwitchChord(optionShift);
    EXPECT_TRUE(settings().modeSwitchChord().isEmpty());
    EXPECT_TRUE(preferences.modeSwitchChord().isEmpty());

    // The mode chord is already empty here. Clearing it again must not count as a clash and take
    // the other switch's chord away.
    settings().setModeSwitchChord({});
    EXPECT_EQ(settings().methodSwitchChord(), optionShift);

    // Written past the model's setters, so neither chord displaces the other.
    preferences.setModeSwitchChord(controlShift);
    preferences.setMethodSwitchChord(controlShift);
    EXPECT_EQ(settings().modeSwitchChord(), controlShift);
    EXPECT_EQ(settings().methodSwitchChord(), controlShift);
    EXPECT_EQ(preferences.methodSwitchChord(), controlShift);
}

TEST_F(Settings, removingBlankRowsWritesOnlyTheListsThatHadThem) {
    Shortcut kept = shortcut("vn", "Việt Nam");
    // The first row has a space as its expansion and still counts as blank.
    settings().setShortcuts({shortcut("", " "), kept, shortcut("", "")});
    settings().setKeptWords({{Uuid::random(), "Krông"}});
    int& writes = countWrites();
    settings().removeBlankShortcuts();
    EXPECT_EQ(preferences.shortcuts(), std::vector<Shortcut>{kept});
    // The kept words had no blank row, so their list is not written and the count is 1, not 2.
    EXPECT_EQ(writes, 1);
    settings().removeBlankShortcuts();
    EXPECT_EQ(writes, 1);
}

TEST_F(Settings, importingMergesIntoTheFilledRowsOrChangesNothing) {
    Shortcut kept = shortcut("vn", "Viet Nam");
    Shortcut blank = shortcut("", "");
    settings().setShortcuts({kept, blank});
    // With nothing to import, even the blank row stays in the list.
    EXPECT_EQ(settings().importShortcuts("no separator here\n# comment\n"), 0);
    EXPECT_EQ(preferences.shortcuts(), (std::vector<Shortcut>{kept, blank}));

    // "vn" matches the filled row, which takes the new expansion but keeps its id; "hn" is
    // appended and the blank row dropped, leaving two rows.
    EXPECT_EQ(settings().importShortcuts("vn\tViệt Nam\nhn:Hà Nội\n"), 2);
    std::vector<Shortcut> stored = preferences.shortcuts();
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[0], (Shortcut{kept.id, "vn", "Việt Nam"}));
    EXPECT_EQ(stored[1].key, "hn");
    EXPECT_EQ(settings().filledShortcutCount(), 2);
}

TEST_F(Settings, choosingAutomaticForAnApplicationRemovesIt) {
    settings().setEncodingChoice(EncodingChoice::vniWindows, "com.example.Word");
    settings().setEncodingChoice(EncodingChoice::unicode, "com.example.Pages");
    settings().setEncodingChoice(EncodingChoice::automatic, "com.example.Word");
    EXPECT_EQ(preferences.encodingChoices(),
              (std::map<std::string, EncodingChoice>{{"com.example.Pages", EncodingChoice::unicode}}));
}

} // namespace
} // namespace brelin
