/*
 * Checks the typed settings store from both sides: what its setters leave in the database, and
 * what its getters make of values put there directly, well formed or not. A golden file ties the
 * two together, since one test compares written output with it and another reads it back through
 * the typed getters. The fixture's store and stored helpers go past those getters to the raw
 * values. Notifications are counted as they arrive, without running the manual queue, so a test
 * that expects an exact count zeroes the counter after any setup writes.
 */
#include "tests/BrelinShared/PreferencesFixture.h"

#include "BrelinShared/JsonList.h"

#include <functional>

namespace brelin {
namespace {

using Key = Preferences::Key;
using Map = PropertyList::Dictionary;
using PreferencesTest = testing::PreferencesFixture;

// The parse result is dereferenced unchecked during static initialization, so the text has to stay
// a well-formed UUID.
const Uuid someId = *Uuid::parse("6B1D6F2E-3C4A-4E5B-9A0C-1D2E3F405162");

// Differs from someId in its first digit, so a list that came back with another list's id would
// not compare equal.
const Uuid otherId = *Uuid::parse("7B1D6F2E-3C4A-4E5B-9A0C-1D2E3F405162");

// Every setting written through the store with a value other than its default.
void writeEverySetting(Preferences& p) {
    p.setMethod(InputMethod::vni);
    p.setChecksSpelling(false);
    p.setUsesModernTonePlacement(true);
    p.setExpandsShortcuts(false);
    // setShortcuts reports whether it succeeded. A failure here returns from the helper with the
    // later settings unwritten, and the comparison with the golden file then fails as well.
    ASSERT_TRUE(p.setShortcuts({{someId, "vn", "Việt Nam"}}));
    p.setKeptWords({{someId, "Krông"}});
    p.setLiteralWords({{otherId, "cos"}});
    p.setConvertsStandaloneW(false);
    p.setStrokesOnlyAdjacentD(true);
    p.setCancelsMarkOnRepeat(false);
    p.setBracketsTypeHornedVowels(true);
    p.setCapitalizesSentences(true);
    p.setShowsModeSwitchNotice(false);
    p.setTypesVietnamese(false);
    p.setRestoresKeysOnEscape(false);
    p.setModeSwitchChord(ChordModifiers{ChordModifiers::control, ChordModifiers::option});
    p.setMethodSwitchChord(ChordModifiers{ChordModifiers::shift, ChordModifiers::command});
    // typesVietnamese was set to false above, and an absent base mode falls back to it, so reading
    // true back proves that this value itself was stored.
    p.setBaseTypesVietnamese(true);
    p.setRemembersModePerApplication(true);
    p.setPrefersEnglishInDeveloperTools(true);
    p.setModeChoices({{"com.apple.Terminal", ModeChoice::english}});
    p.setRememberedModes({{"org.gnome.TextEditor", false}});
    p.setDefaultEncoding(OutputEncoding::vniWindows);
    p.setDetectsEncodingFromFont(false);
    p.setEncodingChoices({{"libreoffice-writer", EncodingChoice::vniWindows}});
    // Uses both choices other than automatic, because automatic entries are left out when the
    // dictionary is written.
    p.setEditingChoices(
        {{"google-chrome", EditingChoice::preedit}, {"org.gnome.TextEditor", EditingChoice::inPlace}});
}

// What every typed read gives for the settings `writeEverySetting` writes.
void expectEverySettingRead(const Preferences& p) {
    // The expectations mirror writeEverySetting line by line. A new setting needs a line in both
    // functions and an entry in the golden file, or the tests that share them no longer agree.
    EXPECT_EQ(p.method(), InputMethod::vni);
    EXPECT_FALSE(p.checksSpelling());
    EXPECT_TRUE(p.usesModernTonePlacement());
    EXPECT_FALSE(p.expandsShortcuts());
    EXPECT_EQ(p.shortcuts(), (std::vector<Shortcut>{{someId, "vn", "Việt Nam"}}));
    EXPECT_EQ(p.keptWords(), (std::vector<DictionaryWord>{{someId, "Krông"}}));
    EXPECT_EQ(p.literalWords(), (std::vector<DictionaryWord>{{otherId, "cos"}}));
    EXPECT_FALSE(p.convertsStandaloneW());
    EXPECT_TRUE(p.strokesOnlyAdjacentD());
    EXPECT_FALSE(p.cancelsMarkOnRepeat());
    EXPECT_TRUE(p.bracketsTypeHornedVowels());
    EXPECT_TRUE(p.capitalizesSentences());
    EXPECT_FALSE(p.showsModeSwitchNotice());
    EXPECT_FALSE(p.typesVietnamese());
    EXPECT_FALSE(p.restoresKeysOnEscape());
    EXPECT_EQ(p.modeSwitchChord(), (ChordModifiers{ChordModifiers::control, ChordModifiers::option}));
    EXPECT_EQ(p.methodSwitchChord(), (ChordModifiers{ChordModifiers::shift, ChordModifiers::command}));
    EXPECT_TRUE(p.baseTypesVietnamese());
    EXPECT_TRUE(p.remembersModePerApplication());
    EXPECT_TRUE(p.prefersEnglishInDeveloperTools());
    EXPECT_EQ(p.modeChoices(),
              (std::map<std::string, ModeChoice>{{"com.apple.Terminal", ModeChoice::english}}));
    EXPECT_EQ(p.rememberedModes(), (std::map<std::string, bool>{{"org.gnome.TextEditor", false}}));
    EXPECT_EQ(p.defaultEncoding(), OutputEncoding::vniWindows);
    EXPECT_FALSE(p.detectsEncodingFromFont());
    EXPECT_EQ(p.encodingChoices(),
              (std::map<std::string, EncodingChoice>{{"libreoffice-writer", EncodingChoice::vniWindows}}));
    EXPECT_EQ(p.editingChoices(),
              (std::map<std::string, EditingChoice>{{"google-chrome", EditingChoice::preedit},
                                                    {"org.gnome.TextEditor", EditingChoice::inPlace}}));
}

// The stored format of every setting, pinned by a file: its stored name, the kind of its value and how
// the value is written. A change here is a change of what earlier versions wrote and read.
TEST_F(PreferencesTest, WritesEverySettingAsTheGoldenFileHoldsIt) {
    writeEverySetting(preferences);
    // Both files are parsed before they are compared, so a difference in layout alone does not
    // fail the test while a changed name, kind or value does.
    auto written = PropertyList::read(testing::contents(database->file()));
    auto golden = PropertyList::read(testing::contents(testing::goldenFile("every-setting.plist")));
    // Two reads that failed with the same error would also compare equal, so the golden file must
    // first be shown to hold a dictionary.
    ASSERT_TRUE(golden && golden->dictionary());
    EXPECT_EQ(written, golden);
    // One entry for each key: a key added to the enumeration without a matching entry in the
    // golden file makes the counts differ.
    EXPECT_EQ(golden->dictionary()->size(), allCases<Key>().size());
    // Each stored name must lead back to its own key, which fails if two keys share a name.
    for (Key key : allCases<Key>())
        EXPECT_EQ(fromRawValue<Key>(rawValue(key)), key);
}

TEST_F(PreferencesTest, ReadsEverySettingOfTheGoldenFile) {
    // Succeeds whether or not the folder is already there, and copy_file needs it to exist.
    std::filesystem::create_directories(database->file().parent_path());
    // With its default options copy_file throws if the target exists, so nothing may be written
    // through the fixture's store before this step.
    std::filesystem::copy_file(testing::goldenFile("every-setting.plist"), database->file());
    // A second database is opened after the copy, so the values come from the file and not from
    // what the fixture's database held when it was made earlier.
    expectEverySettingRead(Preferences(std::make_shared<DefaultsDatabase>(database->file())));
}

TEST_F(PreferencesTest, AFreshStoreStoresNothing) {
    // Absence has to stay distinguishable from a stored value for these keys. The base mode, for
    // example, follows typesVietnamese as long as nothing is stored for it.
    for (Key key : {Key::shortcuts, Key::keptWords, Key::literalWords, Key::modeChoices, Key::rememberedModes,
                    Key::encodingChoices, Key::editingChoices, Key::baseTypesVietnamese})
        EXPECT_FALSE(database->object(rawValue(key)).has_value()) << rawValue(key);
    EXPECT_TRUE(database->storedValues().empty());
    // The lookups above must not create the file as a side effect.
    EXPECT_FALSE(std::filesystem::exists(database->file()));
}

TEST_F(PreferencesTest, AFreshStoreReadsTheDefaults) {
    EXPECT_EQ(preferences.method(), InputMethod::telex);
    EXPECT_TRUE(preferences.checksSpelling());
    EXPECT_FALSE(preferences.usesModernTonePlacement());
    EXPECT_TRUE(preferences.expandsShortcuts());
    EXPECT_TRUE(preferences.typesVietnamese());
    EXPECT_TRUE(preferences.showsModeSwitchNotice());
    EXPECT_TRUE(preferences.restoresKeysOnEscape());
    EXPECT_EQ(preferences.modeSwitchChord(),
              (ChordModifiers{ChordModifiers::control, ChordModifiers::shift}));
    // The two chords differ in their default: the mode switch has control and shift, the method
    // switch has no keys at all.
    EXPECT_TRUE(preferences.methodSwitchChord().isEmpty());
    EXPECT_EQ(preferences.defaultEncoding(), OutputEncoding::unicode);
    EXPECT_TRUE(preferences.detectsEncodingFromFont());
    EXPECT_TRUE(preferences.shortcuts().empty());
    EXPECT_TRUE(preferences.keptWords().empty());
    EXPECT_TRUE(preferences.literalWords().empty());
    EXPECT_TRUE(preferences.modeChoices().empty());
    EXPECT_TRUE(preferences.encodingChoices().empty());
    EXPECT_TRUE(preferences.editingChoices().empty());
    EXPECT_TRUE(preferences.rememberedModes().empty());
    // With no base mode stored, the getter answers with the current typesVietnamese instead of a
    // constant of its own.
    EXPECT_EQ(preferences.baseTypesVietnamese(), preferences.typesVietnamese());
    // The combined objects built from an empty store must equal their own defaults, which keeps
    // the defaults of the getters and those of these types from drifting apart.
    EXPECT_EQ(preferences.configuration(), Configuration::standard());
    EXPECT_EQ(preferences.encodingPolicy(), EncodingPolicy{});
    EXPECT_EQ(preferences.applicationModePolicy(), ApplicationModePolicy{});
}

// Malformed values read as the property's fallback and stay stored as they are.
TEST_F(PreferencesTest, MalformedValuesReadAsFallbacksAndAreLeftStored) {
    // Valid JSON that lacks just the id, so the cases using it test the decoding of an element and
    // not the parsing of the text.
    const std::string noId = R"([{"key":"vn","expansion":"Việt Nam"}])";
    const std::string wordWithoutId = R"([{"text":"Krông"}])";
    // One raw value put under a key, with a check that the matching getter gives its fallback. The
    // name is printed on failure to tell the cases of the loop apart.
    struct Case {
        const char* name;
        Key key;
        PropertyList stored;
        std::function<bool(const Preferences&)> readsAsFallback;
    };
    // The dictionary cases pair a good entry with one of the wrong type, and the whole dictionary
    // must then read as empty: {"a": "english", "b": 1} loses "a" too. That differs from a string
    // that names no choice, which costs its own entry alone. The base mode case compares with
    // typesVietnamese because that is its fallback.
    const Case cases[] = {
        {"method in capitals", Key::method, "VNI", [](auto& p) { return p.method() == InputMethod::telex; }},
        {"method as a number", Key::method, 1, [](auto& p) { return p.method() == InputMethod::telex; }},
        {"unknown encoding", Key::defaultEncoding, "vniwindows",
         [](auto& p) { return p.defaultEncoding() == OutputEncoding::unicode; }},
        {"encoding as a boolean", Key::defaultEncoding, true,
         [](auto& p) { return p.defaultEncoding() == OutputEncoding::unicode; }},
        {"mode chord not selectable", Key::modeSwitchChord, 7,
         [](auto& p) { return p.modeSwitchChord() == Preferences::defaultModeSwitchChord; }},
        {"method chord not selectable", Key::methodSwitchChord, 7,
         [](auto& p) { return p.methodSwitchChord().isEmpty(); }},
        {"shortcuts as a string", Key::shortcuts, "[]", [](auto& p) { return p.shortcuts().empty(); }},
        {"shortcuts not JSON", Key::shortcuts, data("[{"), [](auto& p) { return p.shortcuts().empty(); }},
        {"shortcut without id", Key::shortcuts, data(noId), [](auto& p) { return p.shortcuts().empty(); }},
        {"kept word without id", Key::keptWords, data(wordWithoutId),
         [](auto& p) { return p.keptWords().empty(); }},
        {"literal words as a list", Key::literalWords, PropertyList::Array{"cos"},
         [](auto& p) { return p.literalWords().empty(); }},
        {"mode choices with a number", Key::modeChoices, Map{{"a", "english"}, {"b", 1}},
         [](auto& p) { return p.modeChoices().empty(); }},
        {"encoding choices as a string", Key::encodingChoices, "unicode",
         [](auto& p) { return p.encodingChoices().empty(); }},
        {"editing choices with a boolean", Key::editingChoices, Map{{"a", "preedit"}, {"b", false}},
         [](auto& p) { return p.editingChoices().empty(); }},
        {"remembered modes with a string", Key::rememberedModes, Map{{"a", true}, {"b", "YES"}},
         [](auto& p) { return p.rememberedModes().empty(); }},
        {"base mode as a string", Key::baseTypesVietnamese, "NO",
         [](auto& p) { return p.baseTypesVietnamese() == p.typesVietnamese(); }},
    };
    // The cases share one store, so bad values under other keys pile up as the loop runs, and the
    // combined reads below meet more and more of them together.
    for (const Case& c : cases) {
        store(c.key, c.stored);
        EXPECT_TRUE(c.readsAsFallback(preferences)) << c.name;
        (void)preferences.configuration();
        (void)preferences.applicationModePolicy();
        (void)preferences.encodingPolicy();
        // Compared after the getter and the three combined reads, so none of them may repair,
        // replace or remove the value it could not use.
        EXPECT_EQ(stored(c.key), c.stored) << c.name;
    }
}

TEST_F(PreferencesTest, ChordsReadByTheirRules) {
    const ChordModifiers controlOption{ChordModifiers::control, ChordModifiers::option};
    // A stored 0 is a valid choice of no keys, unlike an absent or unselectable value, which gives
    // the default chord of control and shift.
    store(Key::modeSwitchChord, 0);
    EXPECT_TRUE(preferences.modeSwitchChord().isEmpty());
    store(Key::modeSwitchChord, controlOption.rawValue);
    EXPECT_EQ(preferences.modeSwitchChord(), controlOption);
    // The same number is accepted for the method chord, so its empty reading of an unselectable
    // value comes from the value and not from the key.
    store(Key::methodSwitchChord, controlOption.rawValue);
    EXPECT_EQ(preferences.methodSwitchChord(), controlOption);

    preferences.setModeSwitchChord(ChordModifiers{ChordModifiers::shift, ChordModifiers::command});
    // The chord is stored as the plain integer of its modifier bits; shift with command gives 10.
    // Changing the bit values would change the meaning of files already written.
    EXPECT_EQ(stored(Key::modeSwitchChord), PropertyList(10));
}

TEST_F(PreferencesTest, ChoiceDictionariesDropBadEntriesAndNeverHoldAutomatic) {
    // Each value is a string, so the dictionary itself is accepted and judged entry by entry.
    // "english" is kept, "English" fails on its capital, and "automatic" is dropped although it is
    // a choice of the type.
    store(Key::modeChoices, Map{{"app.a", "english"}, {"app.b", "automatic"}, {"app.c", "English"}});
    EXPECT_EQ(preferences.modeChoices(), (std::map<std::string, ModeChoice>{{"app.a", ModeChoice::english}}));
    store(Key::encodingChoices, Map{{"app.a", "vniWindows"}, {"app.b", "automatic"}, {"app.c", "tcvn3"}});
    EXPECT_EQ(preferences.encodingChoices(),
              (std::map<std::string, EncodingChoice>{{"app.a", EncodingChoice::vniWindows}}));

    // "inplace" is dropped because the stored name is "inPlace", with a capital P.
    store(Key::editingChoices, Map{{"app.a", "preedit"}, {"app.b", "automatic"}, {"app.c", "inplace"}});
    EXPECT_EQ(preferences.editingChoices(),
              (std::map<std::string, EditingChoice>{{"app.a", EditingChoice::preedit}}));

    // Writing filters automatic entries too. When none remain, an empty dictionary is stored and
    // the key is not removed.
    preferences.setModeChoices({{"app.a", ModeChoice::automatic}});
    EXPECT_EQ(stored(Key::modeChoices), PropertyList(Map{}));
    preferences.setEncodingChoices(
        {{"app.a", EncodingChoice::automatic}, {"app.b", EncodingChoice::unicode}});
    // Filtering is per entry: app.a goes, and app.b is stored under its raw name.
    EXPECT_EQ(stored(Key::encodingChoices), PropertyList(Map{{"app.b", "unicode"}}));
    preferences.setEditingChoices({{"app.a", EditingChoice::automatic}, {"app.b", EditingChoice::inPlace}});
    EXPECT_EQ(stored(Key::editingChoices), PropertyList(Map{{"app.b", "inPlace"}}));
}

TEST(EditingChoice, HasItsRawValues) {
    // The count makes an added case fail here until its raw value is pinned below, since these
    // names are what the store writes.
    EXPECT_EQ(allCases<EditingChoice>().size(), 3u);
    for (EditingChoice choice : allCases<EditingChoice>())
        EXPECT_EQ(fromRawValue<EditingChoice>(rawValue(choice)), choice);
    EXPECT_EQ(rawValue(EditingChoice::automatic), "automatic");
    EXPECT_EQ(rawValue(EditingChoice::inPlace), "inPlace");
    EXPECT_EQ(rawValue(EditingChoice::preedit), "preedit");
    // Raw values match by exact case, with no fallback to automatic at this level.
    EXPECT_EQ(fromRawValue<EditingChoice>("inplace"), std::nullopt);
}

TEST_F(PreferencesTest, ListsAreStoredAsJsonData) {
    std::vector<Shortcut> shortcuts{{someId, "vn", "Việt Nam"}};
    preferences.setShortcuts(shortcuts);
    std::optional<PropertyList> value = stored(Key::shortcuts);
    // The pointer refers into value, which therefore has to outlive bytes. It is null both when
    // nothing is stored and when the stored value is of another kind.
    const PropertyList::Data* bytes = value ? value->data() : nullptr;
    ASSERT_NE(bytes, nullptr);
    // Decodes the stored bytes directly, without the getter, so an encoding that only the getter
    // understood would fail here.
    EXPECT_EQ(decodeJsonList<Shortcut>(std::span<const std::uint8_t>(*bytes)), shortcuts);
    EXPECT_EQ(preferences.shortcuts(), shortcuts);

    // Two words with the same id, one of them nothing but spaces, must come back as given: the
    // store neither merges duplicates nor trims or drops blank text.
    std::vector<DictionaryWord> words{{someId, "Krông"}, {someId, "   "}};
    preferences.setKeptWords(words);
    preferences.setLiteralWords({{someId, "cos"}});
    EXPECT_EQ(preferences.keptWords(), words);
    EXPECT_EQ(preferences.literalWords(), (std::vector<DictionaryWord>{{someId, "cos"}}));
}

TEST_F(PreferencesTest, ConfigurationFollowsTheStoredSettings) {
    preferences.setShortcuts({{someId, "vn", "Việt Nam"}});
    preferences.setKeptWords({{someId, "Krông"}});
    preferences.setLiteralWords({{someId, "cos"}});
    preferences.setMethod(InputMethod::vni);
    preferences.setCapitalizesSentences(true);
    // The configuration carries no ids: shortcuts become pairs of trigger and expansion, and words
    // become their bare text. The arguments are positional, and the flags that were not set above
    // keep their defaults.
    Configuration expected(
        InputMethod::vni, true, false,
        ShortcutTable(std::vector<std::pair<std::string, std::string>>{{"vn", "Việt Nam"}}),
        VietnameseWordList(std::vector<std::string>{"Krông"}), {"cos"}, true, false, true, false, true);
    EXPECT_EQ(preferences.configuration(), expected);

    preferences.setExpandsShortcuts(false);
    // Switching expansion off leaves the configuration with an empty table, so code that uses a
    // configuration finds no shortcut to expand and needs no separate flag.
    EXPECT_EQ(preferences.configuration().shortcuts, ShortcutTable());
}

TEST_F(PreferencesTest, PoliciesAreBuiltFromTheStore) {
    // No base mode is stored in this test, so the false expected for the policy's base mode below
    // arrives through the fallback to this setting.
    preferences.setTypesVietnamese(false);
    preferences.setRemembersModePerApplication(true);
    preferences.setModeChoices({{"com.apple.Terminal", ModeChoice::english}});
    preferences.setRememberedModes({{"app.a", true}});
    preferences.setDefaultEncoding(OutputEncoding::vniWindows);
    preferences.setDetectsEncodingFromFont(false);
    preferences.setEncodingChoices({{"app.b", EncodingChoice::unicode}});

    ApplicationModePolicy mode = preferences.applicationModePolicy();
    EXPECT_FALSE(mode.baseTypesVietnamese);
    EXPECT_TRUE(mode.remembersPerApplication);
    // Left unset above, so the policy must carry the default here and not pick up a neighbouring
    // flag.
    EXPECT_FALSE(mode.prefersEnglishInDeveloperTools);
    EXPECT_EQ(mode.choices, (std::map<std::string, ModeChoice>{{"com.apple.Terminal", ModeChoice::english}}));
    EXPECT_EQ(mode.rememberedModes, (std::map<std::string, bool>{{"app.a", true}}));

    EncodingPolicy encoding = preferences.encodingPolicy();
    EXPECT_EQ(encoding.defaultEncoding, OutputEncoding::vniWindows);
    EXPECT_FALSE(encoding.detectsFromFont);
    EXPECT_EQ(encoding.choices, (std::map<std::string, EncodingChoice>{{"app.b", EncodingChoice::unicode}}));
}

TEST_F(PreferencesTest, StoringAnUnchangedPolicyWritesNothing) {
    preferences.setRememberedModes({{"app.a", false}});
    // The setup write was counted as a notification and has to be cleared before counting what
    // store sends.
    notifications = 0;
    preferences.store(preferences.applicationModePolicy());
    EXPECT_EQ(notifications, 0);
    // The policy held a base mode taken from the fallback. Storing it unchanged must not turn that
    // into a stored value, or the base mode would stop following typesVietnamese.
    EXPECT_FALSE(stored(Key::baseTypesVietnamese).has_value());

    // Four fields are changed but two notifications are expected: store writes the base mode and
    // the remembered modes, and ignores the choices and the developer tools preference, which have
    // their own setters.
    ApplicationModePolicy policy = preferences.applicationModePolicy();
    policy.baseTypesVietnamese = false;
    policy.rememberedModes["app.b"] = true;
    policy.choices["app.c"] = ModeChoice::english;
    policy.prefersEnglishInDeveloperTools = true;
    preferences.store(policy);
    EXPECT_EQ(notifications, 2);
    EXPECT_EQ(stored(Key::baseTypesVietnamese), PropertyList(false));
    EXPECT_EQ(preferences.rememberedModes(),
              (std::map<std::string, bool>{{"app.a", false}, {"app.b", true}}));
    // Changes to these two fields of a policy are lost on store, so a caller that wants them kept
    // has to use the setters.
    EXPECT_FALSE(stored(Key::modeChoices).has_value());
    EXPECT_FALSE(stored(Key::prefersEnglishInDeveloperTools).has_value());
}

TEST_F(PreferencesTest, StoresTheBaseModeOnlyWhenNoneIsStored) {
    // Gives the fallback a value other than the default, so the false stored next is seen to be
    // copied from the current mode.
    preferences.setTypesVietnamese(false);
    preferences.storeBaseModeIfMissing();
    EXPECT_EQ(stored(Key::baseTypesVietnamese), PropertyList(false));

    // The current mode now differs from the stored base mode, so a call that overwrote it would
    // show as true.
    preferences.setTypesVietnamese(true);
    // Clears the notification sent by the setter just above.
    notifications = 0;
    preferences.storeBaseModeIfMissing();
    EXPECT_EQ(stored(Key::baseTypesVietnamese), PropertyList(false));
    EXPECT_EQ(notifications, 0);

    // Any stored value counts, even one that does not read as a boolean.
    store(Key::baseTypesVietnamese, "odd");
    preferences.storeBaseModeIfMissing();
    EXPECT_EQ(stored(Key::baseTypesVietnamese), PropertyList("odd"));
}

TEST_F(PreferencesTest, EveryWriteNotifiesTheObservers) {
    int other = 0;
    auto second = preferences.observeChanges([&] { ++other; });
    // This value is the first write of the test, so the counter still stands at zero and needs no
    // reset.
    preferences.setChecksSpelling(false);
    preferences.setMethod(InputMethod::vni);
    // Two writes reach two observers with nothing run on the manual queue, so observers are called
    // before the setter returns and must expect that.
    EXPECT_EQ(notifications, 2);
    EXPECT_EQ(other, 2);
}

} // namespace
} // namespace brelin
