/*
 * Translates between typed settings and the property list values of a defaults database. A getter
 * looks up its key through `stored`, checks what it finds and settles on a fallback when the value
 * does not fit. Lists go through the database's `decoded` with a decoder passed in, and
 * per-application choices go through a pair of templates that mirror each other. `configuration`,
 * `applicationModePolicy` and `encodingPolicy` assemble whole values from those getters. Backup
 * and restore bypass the typed accessors and move property lists between the database and
 * `SettingsBackup`.
 */
#include "BrelinShared/Preferences.h"

#include "BrelinShared/BrelinIdentity.h"
#include "BrelinShared/JsonList.h"
#include "BrelinShared/SettingsBackup.h"

#include <algorithm>
#include <ranges>
#include <set>

namespace brelin {
namespace {

using Key = Preferences::Key;

// Getters and setters both name their entry through this lookup, so the two sides of a setting
// cannot drift apart.
std::string_view stored(Key key) {
    return rawValue(key);
}

// A stored dictionary whose values are all strings; one value of another kind discards it all.
std::map<std::string, std::string> stringMap(const std::optional<PropertyList::Dictionary>& entries) {
    std::map<std::string, std::string> result;
    if (!entries)
        return result;
    for (const auto& [key, value] : *entries) {
        if (!value.string())
            return {};
        result.emplace(key, *value.string());
    }
    return result;
}

// Reads a dictionary of raw values as choices. An entry with an unknown raw value is dropped
// alone, but an entry that is not a string empties the whole map, because `stringMap` has already
// discarded everything.
template <typename Choice>
std::map<std::string, Choice> choices(const std::optional<PropertyList::Dictionary>& entries) {
    std::map<std::string, Choice> result;
    for (const auto& [application, raw] : stringMap(entries))
        if (auto choice = fromRawValue<Choice>(raw); choice && *choice != Choice::automatic)
            result.emplace(application, *choice);
    return result;
}

// The writing side of `choices`. When every entry is `automatic` the result is an empty
// dictionary, which is still stored under the key rather than removing it.
template <typename Choice> PropertyList storedChoices(const std::map<std::string, Choice>& choices) {
    PropertyList::Dictionary entries;
    for (const auto& [application, choice] : choices)
        if (choice != Choice::automatic)
            entries.emplace(application, std::string(rawValue(choice)));
    return PropertyList(std::move(entries));
}

// The JSON text is stored as data, not as a string, because the list decoders accept nothing but
// data.
PropertyList::Data bytes(const std::string& text) {
    return PropertyList::Data(text.begin(), text.end());
}

// The stored list; empty when it is missing, not data, or does not decode.
template <typename Record> std::vector<Record> decodedList(const PropertyList* value) {
    if (value == nullptr || value->data() == nullptr)
        return {};
    return decodeJsonList<Record>(std::span<const std::uint8_t>(*value->data()))
        .value_or(std::vector<Record>{});
}

// What the engine builds of a stored list, decoded straight from its bytes: the records themselves are
// never made. Empty as `decodedList` is.
template <typename Decode> auto decodedParts(const PropertyList* value, Decode decode) {
    using Parts = typename decltype(decode(std::string_view()))::value_type;
    if (value == nullptr || value->data() == nullptr)
        return Parts{};
    const PropertyList::Data& bytes = *value->data();
    // The view lies directly over the stored bytes, so no copy is made before decoding.
    return decode(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()))
        .value_or(Parts{});
}

// Maps a stored integer to a chord. 0 is tested first because it means "no chord" even where
// `otherwise` is a real chord; any other number has to equal the raw value of a selectable chord
// exactly. An unknown number therefore gives the default chord for the mode switch and no chord
// for the method switch.
ChordModifiers chord(std::int64_t raw, ChordModifiers otherwise) {
    if (raw == 0)
        return ChordModifiers{};
    for (ChordModifiers selectable : ChordModifiers::selectableChords())
        if (selectable.rawValue == raw)
            return selectable;
    return otherwise;
}

} // namespace

// A setting without a registered value is left out of the dictionary, so code reading it has to
// cope with finding nothing, as `baseTypesVietnamese` does.
Preferences::Preferences(std::shared_ptr<DefaultsDatabase> defaults) : defaults_(std::move(defaults)) {
    PropertyList::Dictionary registered;
    for (const Setting& setting : SettingsSchema::settings)
        if (std::optional<PropertyList> value = SettingsSchema::registeredValue(setting))
            registered.emplace(setting.storedName, std::move(*value));
    defaults_->registerDefaults(registered);
}

// Lives as long as the process and is never torn down: freeing the user's decoded lists at exit would
// only delay the end of every command.
Preferences& Preferences::shared() {
    // The static holds a plain pointer, so no destructor is run for it at exit. Initialisation
    // happens once even when several threads arrive together, and the main queue is looked up only
    // at that moment.
    static Preferences* preferences = new Preferences(std::make_shared<DefaultsDatabase>(
        *DefaultsDatabase::suiteFile(BrelinIdentity::preferencesSuite), installedMainQueue()));
    return *preferences;
}

// MARK: Plain values

bool Preferences::flag(Key key) const {
    return defaults_->boolean(stored(key));
}

// The outcome of the write is dropped here, as in the other setters that return void;
// `setShortcuts` and `restoreBackup` are the ones that hand a failure back.
void Preferences::setFlag(Key key, bool value) {
    (void)defaults_->set(stored(key), value);
}

// Reads the object instead of calling `flag`, since a plain bool could not tell a stored false
// from a missing entry. A value of another kind counts as missing too.
bool Preferences::baseTypesVietnamese() const {
    std::optional<PropertyList> value = defaults_->object(stored(Key::baseTypesVietnamese));
    if (value && value->boolean())
        return *value->boolean();
    return typesVietnamese();
}

// Only the exact text "vni" selects VNI; a missing or unknown value reads as Telex.
InputMethod Preferences::method() const {
    return defaults_->string(stored(Key::method)) == "vni" ? InputMethod::vni : InputMethod::telex;
}

void Preferences::setMethod(InputMethod method) {
    (void)defaults_->set(stored(Key::method), rawValue(method));
}

// As with `method`, one exact text selects the alternative, and everything else, a missing value
// included, reads as Unicode.
OutputEncoding Preferences::defaultEncoding() const {
    return defaults_->string(stored(Key::defaultEncoding)) == "vniWindows" ? OutputEncoding::vniWindows
                                                                           : OutputEncoding::unicode;
}

void Preferences::setDefaultEncoding(OutputEncoding encoding) {
    (void)defaults_->set(stored(Key::defaultEncoding), rawValue(encoding));
}

ChordModifiers Preferences::modeSwitchChord() const {
    return chord(defaults_->integer(stored(Key::modeSwitchChord)), defaultModeSwitchChord);
}

// The chord is not checked here: one outside the selectable chords is written as it is, and
// `modeSwitchChord` then answers with the default instead.
void Preferences::setModeSwitchChord(ChordModifiers chord) {
    (void)defaults_->set(stored(Key::modeSwitchChord), chord.rawValue);
}

ChordModifiers Preferences::methodSwitchChord() const {
    return chord(defaults_->integer(stored(Key::methodSwitchChord)), ChordModifiers{});
}

void Preferences::setMethodSwitchChord(ChordModifiers chord) {
    (void)defaults_->set(stored(Key::methodSwitchChord), chord.rawValue);
}

// MARK: Lists

std::shared_ptr<const std::vector<Shortcut>> Preferences::sharedShortcuts() const {
    // The decoder receives null when there is no value and turns that into an empty list, so the
    // pointer can be dereferenced by `shortcuts` without a test.
    return defaults_->decoded<std::vector<Shortcut>>(stored(Key::shortcuts), decodedList<Shortcut>);
}

// Passes the write error to the caller, who can then tell the user that the list was not saved.
std::expected<void, DefaultsWriteError> Preferences::setShortcuts(const std::vector<Shortcut>& shortcuts) {
    return defaults_->set(stored(Key::shortcuts), bytes(encodeJsonList(shortcuts)));
}

// `key` has to name one of the word lists, because the bytes found under it are decoded as
// `DictionaryWord` records whatever they are.
std::shared_ptr<const std::vector<DictionaryWord>> Preferences::sharedWords(Key key) const {
    return defaults_->decoded<std::vector<DictionaryWord>>(stored(key), decodedList<DictionaryWord>);
}

void Preferences::storeWords(const std::vector<DictionaryWord>& words, Key key) {
    (void)defaults_->set(stored(key), bytes(encodeJsonList(words)));
}

// MARK: Per-application dictionaries

std::map<std::string, ModeChoice> Preferences::modeChoices() const {
    return choices<ModeChoice>(defaults_->dictionary(stored(Key::modeChoices)));
}

void Preferences::setModeChoices(const std::map<std::string, ModeChoice>& choices) {
    (void)defaults_->set(stored(Key::modeChoices), storedChoices(choices));
}

std::map<std::string, EncodingChoice> Preferences::encodingChoices() const {
    return choices<EncodingChoice>(defaults_->dictionary(stored(Key::encodingChoices)));
}

void Preferences::setEncodingChoices(const std::map<std::string, EncodingChoice>& choices) {
    (void)defaults_->set(stored(Key::encodingChoices), storedChoices(choices));
}

std::map<std::string, EditingChoice> Preferences::editingChoices() const {
    return choices<EditingChoice>(defaults_->dictionary(stored(Key::editingChoices)));
}

void Preferences::setEditingChoices(const std::map<std::string, EditingChoice>& choices) {
    (void)defaults_->set(stored(Key::editingChoices), storedChoices(choices));
}

// One value that is not a boolean empties the whole map, the same all-or-nothing rule `stringMap`
// follows for strings.
std::map<std::string, bool> Preferences::rememberedModes() const {
    std::map<std::string, bool> result;
    std::optional<PropertyList::Dictionary> entries = defaults_->dictionary(stored(Key::rememberedModes));
    if (!entries)
        return result;
    for (const auto& [application, value] : *entries) {
        if (!value.boolean())
            return {};
        result.emplace(application, *value.boolean());
    }
    return result;
}

// Unlike the choice maps, nothing is filtered: false is a remembered mode in its own right and has
// to be stored.
void Preferences::setRememberedModes(const std::map<std::string, bool>& modes) {
    PropertyList::Dictionary entries;
    for (const auto& [application, mode] : modes)
        entries.emplace(application, mode);
    (void)defaults_->set(stored(Key::rememberedModes), std::move(entries));
}

// MARK: What is built from the settings

ShortcutTable Preferences::shortcutTable() const {
    // Decodes the same stored value as `sharedShortcuts`, but into the table the engine looks
    // shortcuts up in, without making `Shortcut` records. The table is returned by value from the
    // shared one.
    return *defaults_->decoded<ShortcutTable>(stored(Key::shortcuts), [](const PropertyList* value) {
        return ShortcutTable(decodedParts(value, decodeShortcutPairs));
    });
}

Configuration Preferences::configuration() const {
    InputMethod method = this->method();
    bool checksSpelling = this->checksSpelling();
    bool usesModernTonePlacement = this->usesModernTonePlacement();
    // With expansion off the engine gets an empty table, and the stored list is not even decoded.
    // The user's shortcuts stay stored for when it is turned on again.
    ShortcutTable shortcuts = expandsShortcuts() ? shortcutTable() : ShortcutTable();
    auto keptWords =
        defaults_->decoded<VietnameseWordList>(stored(Key::keptWords), [](const PropertyList* value) {
            return VietnameseWordList(decodedParts(value, decodeWordTexts));
        });
    // The set is wrapped in `SharedValue` inside the decoder, so the wrapper itself is what the
    // database keeps and later configurations take it from there.
    auto literalWords = defaults_->decoded<SharedValue<Configuration::WordSet>>(
        stored(Key::literalWords), [](const PropertyList* value) {
            return SharedValue(Configuration::literalWordSet(decodedParts(value, decodeWordTexts)));
        });
    bool convertsStandaloneW = this->convertsStandaloneW();
    bool strokesOnlyAdjacentD = this->strokesOnlyAdjacentD();
    bool cancelsMarkOnRepeat = this->cancelsMarkOnRepeat();
    bool bracketsTypeHornedVowels = this->bracketsTypeHornedVowels();
    bool capitalizesSentences = this->capitalizesSentences();
    Configuration configuration(method, checksSpelling, usesModernTonePlacement, std::move(shortcuts),
                                *keptWords, {}, convertsStandaloneW, strokesOnlyAdjacentD,
                                cancelsMarkOnRepeat, bracketsTypeHornedVowels, capitalizesSentences);
    // Assigned after construction so that the set already built is used, not one made anew from
    // words on each read.
    configuration.literalWords = *literalWords;
    return configuration;
}

// Gathers what the policy needs in one value. `store` writes two of these fields back, so both
// have to be filled from the same getters it compares with.
ApplicationModePolicy Preferences::applicationModePolicy() const {
    ApplicationModePolicy policy;
    policy.baseTypesVietnamese = baseTypesVietnamese();
    policy.remembersPerApplication = remembersModePerApplication();
    policy.prefersEnglishInDeveloperTools = prefersEnglishInDeveloperTools();
    policy.choices = modeChoices();
    policy.rememberedModes = rememberedModes();
    return policy;
}

EncodingPolicy Preferences::encodingPolicy() const {
    EncodingPolicy policy;
    policy.defaultEncoding = defaultEncoding();
    policy.detectsFromFont = detectsEncodingFromFont();
    policy.choices = encodingChoices();
    return policy;
}

// MARK: Operations

void Preferences::store(const ApplicationModePolicy& policy) {
    // The comparison uses the getter with its fallback. With no base mode stored and the current
    // mode Vietnamese, a policy saying Vietnamese writes nothing, and the base goes on following
    // the current mode. Skipping equal values also spares observers a change that is none.
    if (policy.baseTypesVietnamese != baseTypesVietnamese())
        setBaseTypesVietnamese(policy.baseTypesVietnamese);
    if (policy.rememberedModes != rememberedModes())
        setRememberedModes(policy.rememberedModes);
}

void Preferences::storeBaseModeIfMissing() {
    // Asks for the stored object, not the value after fallbacks, since only a missing entry may be
    // filled. After this the base mode no longer follows the current mode.
    if (!defaults_->storedObject(stored(Key::baseTypesVietnamese)))
        setBaseTypesVietnamese(typesVietnamese());
}

DefaultsDatabase::Observation Preferences::observeChanges(std::function<void()> handler) const {
    return defaults_->observeChanges(std::move(handler));
}

std::expected<PropertyList::Data, SettingsBackupWriteError> Preferences::backupData() const {
    PropertyList::Dictionary settings;
    // A key with neither a stored nor a registered value is left out of the backup; restoring that
    // backup then removes the setting.
    for (Key key : SettingsBackup::backedUpKeys())
        if (std::optional<PropertyList> value = defaults_->object(stored(key)))
            settings.emplace(stored(key), std::move(*value));
    return SettingsBackup::encode(settings);
}

std::expected<void, RestoreError> Preferences::restoreBackup(std::span<const std::uint8_t> bytes) {
    // The whole file is decoded before any change is prepared, so a refused file leaves the
    // database untouched.
    auto settings = SettingsBackup::decode(bytes);
    if (!settings)
        return std::unexpected(settings.error());
    DefaultsDatabase::Changes changes;
    // Walks the known keys instead of the file's entries, giving one change for each: the file's
    // value, or no value to remove the setting. Keys in the file that are not backed up are
    // ignored here.
    for (Key key : SettingsBackup::backedUpKeys()) {
        auto entry = settings->find(stored(key));
        changes.emplace_back(std::string(stored(key)), entry != settings->end()
                                                           ? std::optional(std::move(entry->second))
                                                           : std::nullopt);
    }
    // All changes go in a single call, so the settings are not left half old and half new as they
    // could be with one write for each key.
    if (auto written = defaults_->apply(std::move(changes)); !written)
        return std::unexpected(written.error());
    return {};
}

// The variant has two alternatives, so once the backup error is ruled out `std::get` finds the
// write error and does not throw.
std::string message(const RestoreError& error) {
    if (const auto* refused = std::get_if<SettingsBackupError>(&error))
        return message(*refused);
    return std::get<DefaultsWriteError>(error).description();
}

} // namespace brelin
