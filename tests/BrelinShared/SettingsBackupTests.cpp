/*
 * Exercises saving settings to a property list and restoring them, at two levels. The plain tests
 * hand bytes straight to the decoder and check which error or which settings come back. The
 * fixture tests run a whole round through a Preferences object over a real store: change settings,
 * take a backup, change them again, restore, then compare both the getters and the stored values.
 * The fixture's notification counter shows whether a restore announced a change.
 */
#include "BrelinShared/SettingsBackup.h"

#include "BrelinShared/BrelinIdentity.h"
#include "tests/BrelinShared/PreferencesFixture.h"

namespace brelin {
namespace {

using Key = Preferences::Key;
using Map = PropertyList::Dictionary;
using SettingsBackupTest = testing::PreferencesFixture;

const std::string format(BrelinIdentity::settingsBackupFormat);

// Adds nothing of its own to the dictionary, so a case can leave out or distort the format, the
// version or the settings.
PropertyList::Data file(Map top) {
    return PropertyList(std::move(top)).xml();
}

// Supplies a format and version that pass, so that a refusal can only come from one of the given
// settings.
PropertyList::Data backupWith(Map settings) {
    return file({{"format", format}, {"version", 1}, {"settings", std::move(settings)}});
}

std::expected<Map, SettingsBackupError> decode(const PropertyList::Data& bytes) {
    return SettingsBackup::decode(bytes);
}

TEST(SettingsBackup, BacksUpEveryKeyButTheModes) {
    // The count and the excluded set are pinned together: a new key makes one of them fail, which
    // forces a choice between backing it up and leaving it out.
    EXPECT_EQ(SettingsBackup::backedUpKeys().size(), 24u);
    EXPECT_EQ(SettingsBackup::excludedKeys(),
              (std::set<Key>{Key::typesVietnamese, Key::baseTypesVietnamese}));
    EXPECT_EQ(SettingsBackup::backedUpKeys().front(), Key::method);
    EXPECT_EQ(SettingsBackup::backedUpKeys().back(), Key::editingChoices);
}

// The registered defaults under their stored names, pinned by a file: a fresh store backs up the 18
// registered settings but the mode.
TEST_F(SettingsBackupTest, AFreshStoreBacksUpTheRegisteredSettingsOfTheGoldenFile) {
    auto bytes = preferences.backupData();
    ASSERT_TRUE(bytes);
    std::string text(bytes->begin(), bytes->end());
    EXPECT_TRUE(text.starts_with("<?xml")) << text;
    auto golden = PropertyList::read(testing::contents(testing::goldenFile("fresh-backup.plist")));
    // Both the parse and the top-level dictionary are needed here: two failed reads could compare
    // equal below, and at() needs a dictionary to look in.
    ASSERT_TRUE(golden && golden->dictionary());
    // Compares parsed values rather than bytes, so layout and key order in the golden file do not
    // matter.
    EXPECT_EQ(PropertyList::read(*bytes), golden);
    EXPECT_EQ(golden->dictionary()->at("settings").dictionary()->size(), 17u);
}

// The cases fix which error wins when several apply. Bytes that give no top-level dictionary are
// unreadable; next comes the format, and only then the version, so an empty dictionary is "not a
// backup" although its version is missing too. Values are judged last, and the error carries the
// key at fault.
TEST(SettingsBackup, RefusesFilesInTheOrderOfItsChecks) {
    using E = SettingsBackupError;
    const std::string_view text = "inputMethod=vni\n";
    struct Case {
        const char* name;
        PropertyList::Data bytes;
        E error;
    };
    // In the case with two bad values, outputEncoding is listed first but the error names
    // inputMethod: the key reported does not depend on the order in which the case lists them.
    const Case cases[] = {
        {"text", PropertyList::Data(text.begin(), text.end()), E::unreadable()},
        {"array at the top", PropertyList(PropertyList::Array{format, 1}).xml(), E::unreadable()},
        {"empty dictionary", file({}), E::notABrelinBackup()},
        {"format missing, version missing", file({{"settings", Map{}}}), E::notABrelinBackup()},
        {"another format", file({{"format", "com.example.backup"}, {"version", 1}, {"settings", Map{}}}),
         E::notABrelinBackup()},
        {"format not a string", file({{"format", 1}, {"version", 1}, {"settings", Map{}}}),
         E::notABrelinBackup()},
        {"settings missing", file({{"format", format}, {"version", 1}}), E::notABrelinBackup()},
        {"settings not a dictionary", file({{"format", format}, {"version", 1}, {"settings", "all"}}),
         E::notABrelinBackup()},
        {"version missing", file({{"format", format}, {"settings", Map{}}}), E::newerVersion()},
        {"version 2", file({{"format", format}, {"version", 2}, {"settings", Map{}}}), E::newerVersion()},
        {"version as a string", file({{"format", format}, {"version", "1"}, {"settings", Map{}}}),
         E::newerVersion()},
        {"spelling as a string", backupWith({{"checksSpelling", "YES"}}), E::invalidValue("checksSpelling")},
        {"two bad values", backupWith({{"outputEncoding", 1}, {"inputMethod", true}}),
         E::invalidValue("inputMethod")},
        {"shortcut without id", backupWith({{"shortcuts", PropertyList::Data{'[', '{', '}', ']'}}}),
         E::invalidValue("shortcuts")},
        {"word list as text", backupWith({{"keptWords", "[]"}}), E::invalidValue("keptWords")},
        {"chord as a real", backupWith({{"modeSwitchChord", 3.0}}), E::invalidValue("modeSwitchChord")},
        {"choice that is no string", backupWith({{"modeByApplication", Map{{"a", true}}}}),
         E::invalidValue("modeByApplication")},
        {"editing choice that is no string", backupWith({{"editingByApplication", Map{{"a", 1}}}}),
         E::invalidValue("editingByApplication")},
        {"remembered mode as a string", backupWith({{"rememberedModeByApplication", Map{{"a", "YES"}}}}),
         E::invalidValue("rememberedModeByApplication")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(decode(c.bytes), std::unexpected(c.error)) << c.name;
}

// The decoder checks the types of values, not their meaning. "dvorak" is a string and 7 is an
// integer, so both pass, although neither need be a value that the settings know.
TEST(SettingsBackup, AcceptsWhatOnlyTheReaderMustFix) {
    // The last three entries must vanish from the result: the two modes, even where the value has
    // the wrong type ("odd"), and a key that is not a setting.
    const Map settings{
        {"inputMethod", "dvorak"},  {"modeSwitchChord", 7},         {"modeByApplication", Map{{"a", "x"}}},
        {"typesVietnamese", false}, {"baseTypesVietnamese", "odd"}, {"somethingElse", 1}};
    // The version is only an upper bound: 0 and -3 pass just as 1 does, while 2 is refused in the
    // table above.
    for (std::int64_t version : {1, 0, -3}) {
        auto result = decode(file({{"format", format}, {"version", version}, {"settings", settings}}));
        EXPECT_EQ(
            result,
            (Map{{"inputMethod", "dvorak"}, {"modeSwitchChord", 7}, {"modeByApplication", Map{{"a", "x"}}}}))
            << version;
    }
    // The binary form of a property list must decode as the XML form does, although the store's
    // own backup is XML.
    PropertyList binary(
        Map{{"format", format}, {"version", 1}, {"settings", Map{{"checksSpelling", false}}}});
    EXPECT_EQ(SettingsBackup::decode(binary.binary()), (Map{{"checksSpelling", false}}));
}

TEST(SettingsBackup, MessagesForEachFailure) {
    EXPECT_EQ(message(SettingsBackupError::invalidValue("checksSpelling")),
              "Giá trị checksSpelling trong tệp không hợp lệ. Cấu hình chưa bị thay đổi.");
    EXPECT_EQ(message(SettingsBackupError::unreadable()), "Tệp không đọc được.");
    EXPECT_EQ(message(SettingsBackupError::notABrelinBackup()), "Đây không phải tệp sao lưu của Brelin.");
    EXPECT_EQ(message(SettingsBackupError::newerVersion()), "Tệp được tạo bởi phiên bản Brelin mới hơn.");
    // The key is part of the error's equality. Without that, the table of refusals could not tell
    // a wrong key from the right one.
    EXPECT_NE(SettingsBackupError::invalidValue("a"), SettingsBackupError::invalidValue("b"));
}

TEST_F(SettingsBackupTest, RestoringReplacesTheSettingsAndLeavesTheModeAlone) {
    const Uuid id = Uuid::random();
    preferences.setShortcuts({{id, "vn", "Việt Nam"}});
    preferences.setModeChoices({{"com.apple.Terminal", ModeChoice::english}});
    preferences.setEditingChoices({{"google-chrome", EditingChoice::preedit}});
    preferences.setMethod(InputMethod::vni);
    preferences.setChecksSpelling(false);
    auto saved = preferences.backupData();
    ASSERT_TRUE(saved);

    // Move the settings away from their saved values, so that what is read after the restore
    // cannot be left over from before it.
    preferences.setShortcuts({});
    preferences.setMethod(InputMethod::telex);
    // Set only after the backup was taken, so that the checks below can tell whether a restore
    // touches the modes.
    preferences.setTypesVietnamese(false);
    preferences.setBaseTypesVietnamese(false);
    ASSERT_TRUE(preferences.restoreBackup(*saved));
    EXPECT_EQ(preferences.shortcuts(), (std::vector<Shortcut>{{id, "vn", "Việt Nam"}}));
    EXPECT_EQ(preferences.method(), InputMethod::vni);
    EXPECT_FALSE(preferences.checksSpelling());
    EXPECT_EQ(preferences.modeChoices().size(), 1u);
    EXPECT_EQ(preferences.editingChoices(),
              (std::map<std::string, EditingChoice>{{"google-chrome", EditingChoice::preedit}}));
    EXPECT_FALSE(preferences.typesVietnamese());
    EXPECT_FALSE(preferences.baseTypesVietnamese());

    // Settings the file lacks go back to their defaults; its modes are ignored.
    notifications = 0;
    // This file holds a mode, which must be ignored, and one real setting, which must be taken
    // over.
    ASSERT_TRUE(
        preferences.restoreBackup(backupWith({{"typesVietnamese", true}, {"capitalizesSentences", true}})));
    EXPECT_GT(notifications, 0);
    EXPECT_TRUE(preferences.shortcuts().empty());
    // The key is gone from the store, so the empty list above is the default and not a stored
    // empty list.
    EXPECT_FALSE(stored(Key::shortcuts).has_value());
    EXPECT_EQ(preferences.method(), InputMethod::telex);
    EXPECT_TRUE(preferences.checksSpelling());
    EXPECT_TRUE(preferences.modeChoices().empty());
    EXPECT_TRUE(preferences.editingChoices().empty());
    EXPECT_TRUE(preferences.capitalizesSentences());
    EXPECT_FALSE(preferences.typesVietnamese());
}

// A JSON list of records as large as the store keeps a value.
PropertyList::Data largestList(std::string_view record) {
    // The loop stops before the limit is passed: the 2 leaves room for a comma and the closing
    // bracket. The list therefore ends at most one record's length below maximumDataSize and never
    // above it.
    std::string json = "[";
    while (json.size() + record.size() + 2 <= DefaultsFile::maximumDataSize)
        json += (json.size() > 1 ? "," : "") + std::string(record);
    json += "]";
    return PropertyList::Data(json.begin(), json.end());
}

// Every backup that the store writes restores: with each list as large as the store keeps one, and
// with as many applications as a settings file holds.
TEST_F(SettingsBackupTest, TheLargestBackupRestores) {
    // The same record is repeated, identifier included. The byte comparison at the end thus also
    // shows that a restore does not drop duplicates or rewrite the list.
    const auto shortcuts =
        largestList(R"({"id":"6B1D6F2E-3C4A-4E5B-9A0C-1D2E3F405162","key":"vn","expansion":"Việt Nam"})");
    const auto words = largestList(R"({"id":"6B1D6F2E-3C4A-4E5B-9A0C-1D2E3F405162","text":"Krông"})");
    Map applications;
    for (int i = 0; i < 9'000; ++i)
        applications.emplace("org.example.application" + std::to_string(i), "english");
    // The values go straight into the database under their stored names, which allows sizes that
    // would be slow to build as records.
    ASSERT_TRUE(database->apply({{"shortcuts", shortcuts},
                                 {"keptWords", words},
                                 {"literalWords", words},
                                 {"modeByApplication", applications}}));
    auto bytes = preferences.backupData();
    ASSERT_TRUE(bytes) << bytes.error().description;
    // If this fails, the limit on the backup file is too small for what the store itself may hold.
    EXPECT_LE(bytes->size(), SettingsBackup::maximumFileSize);

    // Clears two of the four values, so that the equalities at the end can only come from the
    // restore.
    ASSERT_TRUE(database->apply({{"shortcuts", std::nullopt}, {"modeByApplication", std::nullopt}}));
    auto restored = preferences.restoreBackup(*bytes);
    ASSERT_TRUE(restored) << message(restored.error());
    EXPECT_EQ(database->data("shortcuts"), shortcuts);
    EXPECT_EQ(database->dictionary("modeByApplication"), applications);
}

// A list larger than the store now keeps (from a file an earlier version wrote) is not backed up
// into a file that a restore would refuse.
TEST_F(SettingsBackupTest, RefusesABackupThatWouldNotRestore) {
    // The settings file written below refers to this file by its full name, so the two must change
    // together if the fixture's file name changes.
    std::filesystem::path value = database->file().string() + ".value-legacy";
    std::filesystem::create_directories(value.parent_path());
    // One byte over the limit is enough to be refused.
    std::ofstream(value, std::ios::binary) << std::string(DefaultsFile::maximumDataSize + 1, ' ');
    std::ofstream(database->file(), std::ios::binary) << [] {
        auto xml =
            PropertyList(Map{{"#valueFiles", Map{{"shortcuts", "vn.brelin.test.plist.value-legacy"}}}}).xml();
        return std::string(xml.begin(), xml.end());
    }();
    // A second store is opened on the same path once both files are written, so that it loads them
    // from disk.
    Preferences earlier(std::make_shared<DefaultsDatabase>(database->file()));
    auto bytes = earlier.backupData();
    ASSERT_FALSE(bytes);
    EXPECT_EQ(bytes.error().description,
              "the value of shortcuts is larger than 8 MB, more than a restore stores");
}

TEST_F(SettingsBackupTest, AFailedRestoreChangesNothing) {
    preferences.setMethod(InputMethod::vni);
    Map before = database->storedValues();
    notifications = 0;
    // The first value is valid and differs from the stored vni; the second is an integer where a
    // boolean belongs. If values were applied while they were being checked, telex would already
    // be stored when the bad one is met.
    auto result =
        preferences.restoreBackup(backupWith({{"inputMethod", "telex"}, {"showsModeSwitchNotice", 0}}));
    EXPECT_EQ(result,
              std::unexpected(RestoreError(SettingsBackupError::invalidValue("showsModeSwitchNotice"))));
    EXPECT_EQ(database->storedValues(), before);
    // Observers must not hear of a restore that was refused.
    EXPECT_EQ(notifications, 0);
}

} // namespace
} // namespace brelin
