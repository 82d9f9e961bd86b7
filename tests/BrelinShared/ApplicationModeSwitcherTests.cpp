/*
 * Runs the switcher against stored preferences and follows the loop between them. An activation
 * applies the mode the policy gives for that application, and the resulting write is reported back
 * to the switcher through the observer. It must take that echo for its own while still recording a
 * change made by the user. Tests set the preferences that matter first and then call start,
 * because starting takes the mode then in force as the base.
 */
#include "BrelinShared/ApplicationModeSwitcher.h"

#include "tests/BrelinShared/PreferencesFixture.h"

namespace brelin {
namespace {

using Key = Preferences::Key;

const std::string terminal = "com.apple.Terminal";
const std::string appA = "com.example.A";
const std::string appB = "com.example.B";

// The switcher wired as the application delegate wires it: told of every change of the settings.
class ApplicationModeSwitcherTest : public testing::PreferencesFixture {
protected:
    std::unique_ptr<ApplicationModeSwitcher> switcher;
    // Declared after the switcher and so destroyed before it, since the callback uses the
    // switcher.
    DefaultsDatabase::Observation wiring;

    void start() {
        // The switcher has to exist before observation begins, because the callback dereferences
        // it.
        switcher = std::make_unique<ApplicationModeSwitcher>(preferences);
        wiring = preferences.observeChanges([this] { switcher->preferencesChanged(); });
    }
};

TEST_F(ApplicationModeSwitcherTest, AFreshStoreKeepsTheModeAndWritesNothingOnActivation) {
    start();
    EXPECT_EQ(stored(Key::baseTypesVietnamese), PropertyList(true));
    // Taken after start, which stores the base mode itself, so that only writes caused by
    // activations can show.
    auto before = database->storedValues();
    notifications = 0;
    for (const std::string& id : {appA, terminal, appB})
        switcher->applicationActivated(id);
    EXPECT_TRUE(preferences.typesVietnamese());
    EXPECT_EQ(notifications, 0);
    EXPECT_EQ(database->storedValues(), before);
}

TEST_F(ApplicationModeSwitcherTest, AFixedChoiceWinsAndAChangeThereIsNotRecorded) {
    preferences.setTypesVietnamese(false);
    preferences.setModeChoices({{terminal, ModeChoice::english}});
    // Remembering is off, so this entry must be neither applied nor overwritten by the change
    // further down.
    preferences.setRememberedModes({{terminal, true}});
    preferences.setPrefersEnglishInDeveloperTools(false);
    start();
    // The base comes from the mode that was in force when the switcher started.
    EXPECT_EQ(stored(Key::baseTypesVietnamese), PropertyList(false));
    preferences.setBaseTypesVietnamese(true);

    switcher->applicationActivated(terminal);
    EXPECT_FALSE(preferences.typesVietnamese());

    preferences.setTypesVietnamese(true); // the user's chord while Terminal is in front
    EXPECT_TRUE(preferences.baseTypesVietnamese());
    EXPECT_EQ(preferences.rememberedModes(), (std::map<std::string, bool>{{terminal, true}}));

    switcher->applicationActivated(appA);
    EXPECT_TRUE(preferences.typesVietnamese());
    switcher->applicationActivated(terminal);
    // The change made by hand lasted only while Terminal stayed in front; the next activation
    // applies the fixed choice again.
    EXPECT_FALSE(preferences.typesVietnamese());
}

TEST_F(ApplicationModeSwitcherTest, RememberedModesFollowEachApplication) {
    preferences.setRemembersModePerApplication(true);
    start();
    switcher->applicationActivated(appA);
    preferences.setTypesVietnamese(false);
    // The write travels through the observer to the switcher, which files it under the application
    // in front and leaves the base alone.
    EXPECT_EQ(preferences.rememberedModes(), (std::map<std::string, bool>{{appA, false}}));
    EXPECT_TRUE(preferences.baseTypesVietnamese());

    switcher->applicationActivated(appB);
    EXPECT_TRUE(preferences.typesVietnamese());
    switcher->applicationActivated(appA);
    EXPECT_FALSE(preferences.typesVietnamese());
    // Two activations have changed the mode since, yet there is no entry for appB: the switcher's
    // own writes are not remembered.
    EXPECT_EQ(preferences.rememberedModes(), (std::map<std::string, bool>{{appA, false}}));
}

TEST_F(ApplicationModeSwitcherTest, WithoutAnApplicationTheModeStaysAndAChangeBecomesTheBase) {
    preferences.setRemembersModePerApplication(true);
    preferences.setModeChoices({{appA, ModeChoice::english}});
    start();
    switcher->applicationActivated(appA);
    EXPECT_FALSE(preferences.typesVietnamese());

    auto before = database->storedValues();
    notifications = 0;
    // Not knowing the application leaves the mode as it is. It stays English from appA although
    // the base is Vietnamese.
    switcher->applicationActivated(std::nullopt);
    EXPECT_FALSE(preferences.typesVietnamese());
    EXPECT_EQ(database->storedValues(), before);
    EXPECT_EQ(notifications, 0);

    // A is no longer known to be in front, so its fixed choice and remembering do not apply.
    preferences.setTypesVietnamese(true);
    // Going through true first makes this a real change from Vietnamese to English, and the base
    // must follow it.
    preferences.setTypesVietnamese(false);
    EXPECT_FALSE(preferences.baseTypesVietnamese());
    EXPECT_TRUE(preferences.rememberedModes().empty());
}

TEST_F(ApplicationModeSwitcherTest, ItsOwnWriteComesBackWithoutBeingRecorded) {
    preferences.setRemembersModePerApplication(true);
    preferences.setPrefersEnglishInDeveloperTools(true);
    start();
    notifications = 0;
    switcher->applicationActivated(terminal);
    EXPECT_FALSE(preferences.typesVietnamese());
    // The one notification is the switcher's own write of the mode; its return through the
    // observer causes no further write.
    EXPECT_EQ(notifications, 1);
    EXPECT_TRUE(preferences.rememberedModes().empty());
    EXPECT_TRUE(preferences.baseTypesVietnamese());
}

} // namespace
} // namespace brelin
