#include "tests/BrelinShared/PreferencesFixture.h"

#include "BrelinShared/JsonList.h"

#include <functional>

namespace brelin {
namespace {

using Key = Preferences::Key;
using Map = PropertyList::Dictionary;
using PreferencesTest = testing::PreferencesFixture;

const Uuid someId = *Uuid::parse("6B1D6F2E-3C4A-4E5B-9A0C-1D2E3F405162");

TEST(PreferencesKey, TwentyFiveKeysWithTheirStoredNamesInOrder) {
    const std::vector<std::string_view> names{"inputMethod",
                                              "checksSpelling",
                                              "usesModernTonePlacement",
                                              "expandsShortcuts",
                                              "shortcuts",
                                              "keptWords",
                                              "literalWords",
                                              "convertsStandaloneW",
                                              "strokesOnlyAdjacentD",
                                              "cancelsMarkOnRepeat",
                                              "bracketsTypeHornedVowels",
                                              "capitalizesSentences",
                                              "showsModeSwitchNotice",
                                              "typesVietnamese",
                                              "restoresKeysOnEscape",
                                              "modeSwitchChord",
                                              "methodSwitchChord",
                                              "baseTypesVietnamese",
                                              "remembersModePerApplication",
                                              "prefersEnglishInDeveloperTools",
                                              "modeByApplication",
                                              "rememberedModeByApplication",
                                              "outputEncoding",
                                              "detectsEncodingFromFont",
                                              "encodingByApplication"};
    std::vector<std::string_view> actual;
    for (Key key : allCases<Key>()) {
        actual.push_back(rawValue(key));
        EXPECT_EQ(fromRawValue<Key>(rawValue(key)), key);
    }
    EXPECT_EQ(actual, names);
    EXPECT_FALSE(fromRawValue<Key>("modeChoices").has_value());
    EXPECT_FALSE(fromRawValue<Key>("method").has_value());
}

TEST_F(PreferencesTest, RegistersExactlyTheEighteenDefaultsAndStoresNothing) {
    std::vector<std::string_view> registered;
    for (const auto& [key, value] : Preferences::registeredDefaults())
        registered.push_back(rawValue(key));
    const std::vector<std::string_view> expected{"inputMethod",
                                                 "checksSpelling",
                                                 "usesModernTonePlacement",
                                                 "expandsShortcuts",
                                                 "convertsStandaloneW",
                                                 "strokesOnlyAdjacentD",
                                                 "cancelsMarkOnRepeat",
                                                 "bracketsTypeHornedVowels",
                                                 "capitalizesSentences",
                                                 "showsModeSwitchNotice",
                                                 "typesVietnamese",
                                                 "restoresKeysOnEscape",
                                                 "modeSwitchChord",
                                                 "methodSwitchChord",
                                                 "remembersModePerApplication",
                                                 "prefersEnglishInDeveloperTools",
                                                 "outputEncoding",
                                                 "detectsEncodingFromFont"};
    EXPECT_EQ(registered, expected);
    for (Key key : {Key::shortcuts, Key::keptWords, Key::literalWords, Key::modeChoices, Key::rememberedModes,
                    Key::encodingChoices, Key::baseTypesVietnamese})
        EXPECT_FALSE(database->object(rawValue(key)).has_value()) << rawValue(key);
    EXPECT_TRUE(database->storedValues().empty());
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
    EXPECT_TRUE(preferences.methodSwitchChord().isEmpty());
    EXPECT_EQ(preferences.defaultEncoding(), OutputEncoding::unicode);
    EXPECT_TRUE(preferences.detectsEncodingFromFont());
    EXPECT_TRUE(preferences.shortcuts().empty());
    EXPECT_TRUE(preferences.keptWords().empty());
    EXPECT_TRUE(preferences.literalWords().empty());
    EXPECT_TRUE(preferences.modeChoices().empty());
    EXPECT_TRUE(preferences.encodingChoices().empty());
    EXPECT_TRUE(preferences.rememberedModes().empty());
    EXPECT_EQ(preferences.baseTypesVietnamese(), preferences.typesVietnamese());
    EXPECT_EQ(preferences.configuration(), Configuration::standard());
    EXPECT_EQ(preferences.encodingPolicy(), EncodingPolicy{});
    EXPECT_EQ(preferences.applicationModePolicy(), ApplicationModePolicy{});
}

// Malformed values read as the property's fallback and stay stored as they are.
TEST_F(PreferencesTest, MalformedValuesReadAsFallbacksAndAreLeftStored) {
    const std::string noId = R"([{"key":"vn","expansion":"Việt Nam"}])";
    const std::string wordWithoutId = R"([{"text":"Krông"}])";
    struct Case {
        const char* name;
        Key key;
        PropertyList stored;
        std::function<bool(const Preferences&)> readsAsFallback;
    };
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
        {"remembered modes with a string", Key::rememberedModes, Map{{"a", true}, {"b", "YES"}},
         [](auto& p) { return p.rememberedModes().empty(); }},
        {"base mode as a string", Key::baseTypesVietnamese, "NO",
         [](auto& p) { return p.baseTypesVietnamese() == p.typesVietnamese(); }},
    };
    for (const Case& c : cases) {
        store(c.key, c.stored);
        EXPECT_TRUE(c.readsAsFallback(preferences)) << c.name;
        (void)preferences.configuration();
        (void)preferences.applicationModePolicy();
        (void)preferences.encodingPolicy();
        EXPECT_EQ(stored(c.key), c.stored) << c.name;
    }
}

TEST_F(PreferencesTest, ChordsReadByTheirRules) {
    const ChordModifiers controlOption{ChordModifiers::control, ChordModifiers::option};
    store(Key::modeSwitchChord, 0);
    EXPECT_TRUE(preferences.modeSwitchChord().isEmpty());
    store(Key::modeSwitchChord, controlOption.rawValue);
    EXPECT_EQ(preferences.modeSwitchChord(), controlOption);
    store(Key::methodSwitchChord, controlOption.rawValue);
    EXPECT_EQ(preferences.methodSwitchChord(), controlOption);

    preferences.setModeSwitchChord(ChordModifiers{ChordModifiers::shift, ChordModifiers::command});
    EXPECT_EQ(stored(Key::modeSwitchChord), PropertyList(10));
}

TEST_F(PreferencesTest, ChoiceDictionariesDropBadEntriesAndNeverHoldAutomatic) {
    store(Key::modeChoices, Map{{"app.a", "english"}, {"app.b", "automatic"}, {"app.c", "English"}});
    EXPECT_EQ(preferences.modeChoices(), (std::map<std::string, ModeChoice>{{"app.a", ModeChoice::english}}));
    store(Key::encodingChoices, Map{{"app.a", "vniWindows"}, {"app.b", "automatic"}, {"app.c", "tcvn3"}});
    EXPECT_EQ(preferences.encodingChoices(),
              (std::map<std::string, EncodingChoice>{{"app.a", EncodingChoice::vniWindows}}));

    preferences.setModeChoices({{"app.a", ModeChoice::automatic}});
    EXPECT_EQ(stored(Key::modeChoices), PropertyList(Map{}));
    preferences.setEncodingChoices(
        {{"app.a", EncodingChoice::automatic}, {"app.b", EncodingChoice::unicode}});
    EXPECT_EQ(stored(Key::encodingChoices), PropertyList(Map{{"app.b", "unicode"}}));
}

TEST_F(PreferencesTest, ListsAreStoredAsJsonData) {
    std::vector<Shortcut> shortcuts{{someId, "vn", "Việt Nam"}};
    preferences.setShortcuts(shortcuts);
    std::optional<PropertyList> value = stored(Key::shortcuts);
    const PropertyList::Data* bytes = value ? value->data() : nullptr;
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(decodeJsonList<Shortcut>(std::span<const std::uint8_t>(*bytes)), shortcuts);
    EXPECT_EQ(preferences.shortcuts(), shortcuts);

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
    Configuration expected(
        InputMethod::vni, true, false,
        ShortcutTable(std::vector<std::pair<std::string, std::string>>{{"vn", "Việt Nam"}}),
        VietnameseWordList(std::vector<std::string>{"Krông"}), {"cos"}, true, false, true, false, true);
    EXPECT_EQ(preferences.configuration(), expected);

    preferences.setExpandsShortcuts(false);
    EXPECT_EQ(preferences.configuration().shortcuts, ShortcutTable());
}

TEST_F(PreferencesTest, PoliciesAreBuiltFromTheStore) {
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
    notifications = 0;
    preferences.store(preferences.applicationModePolicy());
    EXPECT_EQ(notifications, 0);
    EXPECT_FALSE(stored(Key::baseTypesVietnamese).has_value());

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
    EXPECT_FALSE(stored(Key::modeChoices).has_value());
    EXPECT_FALSE(stored(Key::prefersEnglishInDeveloperTools).has_value());
}

TEST_F(PreferencesTest, StoresTheBaseModeOnlyWhenNoneIsStored) {
    preferences.setTypesVietnamese(false);
    preferences.storeBaseModeIfMissing();
    EXPECT_EQ(stored(Key::baseTypesVietnamese), PropertyList(false));

    preferences.setTypesVietnamese(true);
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
    preferences.setChecksSpelling(false);
    preferences.setMethod(InputMethod::vni);
    EXPECT_EQ(notifications, 2);
    EXPECT_EQ(other, 2);
}

} // namespace
} // namespace brelin
