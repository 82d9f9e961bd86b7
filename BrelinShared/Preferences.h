#pragma once

#include "BrelinEngine/ChordModifiers.h"
#include "BrelinEngine/Configuration.h"
#include "BrelinEngine/InputMethod.h"
#include "BrelinEngine/OutputEncoding.h"
#include "BrelinEngine/RawValue.h"
#include "BrelinShared/ApplicationModePolicy.h"
#include "BrelinShared/DefaultsDatabase.h"
#include "BrelinShared/DictionaryWord.h"
#include "BrelinShared/EditingChoice.h"
#include "BrelinShared/EncodingChoice.h"
#include "BrelinShared/EncodingPolicy.h"
#include "BrelinShared/ModeChoice.h"
#include "BrelinShared/SettingsBackupError.h"
#include "BrelinShared/SettingsSchema.h"
#include "BrelinShared/Shortcut.h"

#include <array>
#include <expected>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace brelin {

// Why a restore changed nothing: the file was refused, or the new settings could not be written.
using RestoreError = std::variant<SettingsBackupError, DefaultsWriteError>;
// The text the user is shown for it: the backup error's message, or the write error's description.
std::string message(const RestoreError& error);

// The user's settings, typed, over the defaults database: defaults and fallbacks are applied on every
// read, and nothing read is written back. Every write reaches every observer of the database. The
// lists and what the engine builds of them are decoded once per stored value (the database keeps
// them until the value changes). Copies share the database.
class Preferences {
public:
    // Every setting, in the order of the backup; the raw value is the key it is stored under.
    using Key = SettingKey;

    static constexpr ChordModifiers defaultModeSwitchChord = SettingsSchema::defaultModeSwitchChord;

    // Registers the registered defaults in the database's registration domain (nothing is written).
    explicit Preferences(std::shared_ptr<DefaultsDatabase> defaults);

    // The process-wide store on the suite of `BrelinIdentity`, made on first use; a main queue
    // installed before then receives its change handlers.
    static Preferences& shared();

    const std::shared_ptr<DefaultsDatabase>& defaults() const { return defaults_; }

    bool checksSpelling() const { return flag(Key::checksSpelling); }
    void setChecksSpelling(bool value) { setFlag(Key::checksSpelling, value); }
    bool usesModernTonePlacement() const { return flag(Key::usesModernTonePlacement); }
    void setUsesModernTonePlacement(bool value) { setFlag(Key::usesModernTonePlacement, value); }
    bool expandsShortcuts() const { return flag(Key::expandsShortcuts); }
    void setExpandsShortcuts(bool value) { setFlag(Key::expandsShortcuts, value); }
    bool convertsStandaloneW() const { return flag(Key::convertsStandaloneW); }
    void setConvertsStandaloneW(bool value) { setFlag(Key::convertsStandaloneW, value); }
    bool strokesOnlyAdjacentD() const { return flag(Key::strokesOnlyAdjacentD); }
    void setStrokesOnlyAdjacentD(bool value) { setFlag(Key::strokesOnlyAdjacentD, value); }
    bool cancelsMarkOnRepeat() const { return flag(Key::cancelsMarkOnRepeat); }
    void setCancelsMarkOnRepeat(bool value) { setFlag(Key::cancelsMarkOnRepeat, value); }
    bool bracketsTypeHornedVowels() const { return flag(Key::bracketsTypeHornedVowels); }
    void setBracketsTypeHornedVowels(bool value) { setFlag(Key::bracketsTypeHornedVowels, value); }
    bool capitalizesSentences() const { return flag(Key::capitalizesSentences); }
    void setCapitalizesSentences(bool value) { setFlag(Key::capitalizesSentences, value); }
    bool showsModeSwitchNotice() const { return flag(Key::showsModeSwitchNotice); }
    void setShowsModeSwitchNotice(bool value) { setFlag(Key::showsModeSwitchNotice, value); }
    bool typesVietnamese() const { return flag(Key::typesVietnamese); }
    void setTypesVietnamese(bool value) { setFlag(Key::typesVietnamese, value); }
    bool restoresKeysOnEscape() const { return flag(Key::restoresKeysOnEscape); }
    void setRestoresKeysOnEscape(bool value) { setFlag(Key::restoresKeysOnEscape, value); }
    bool remembersModePerApplication() const { return flag(Key::remembersModePerApplication); }
    void setRemembersModePerApplication(bool value) { setFlag(Key::remembersModePerApplication, value); }
    bool prefersEnglishInDeveloperTools() const { return flag(Key::prefersEnglishInDeveloperTools); }
    void setPrefersEnglishInDeveloperTools(bool value) {
        setFlag(Key::prefersEnglishInDeveloperTools, value);
    }
    bool detectsEncodingFromFont() const { return flag(Key::detectsEncodingFromFont); }
    void setDetectsEncodingFromFont(bool value) { setFlag(Key::detectsEncodingFromFont, value); }

    // The stored boolean; the current mode while none is stored.
    bool baseTypesVietnamese() const;
    void setBaseTypesVietnamese(bool value) { setFlag(Key::baseTypesVietnamese, value); }

    InputMethod method() const;
    void setMethod(InputMethod method);
    OutputEncoding defaultEncoding() const;
    void setDefaultEncoding(OutputEncoding encoding);

    // 0 is no chord (switching by chord is off); a chord that is not selectable reads as the default.
    ChordModifiers modeSwitchChord() const;
    void setModeSwitchChord(ChordModifiers chord);
    // 0 or a chord that is not selectable reads as no chord.
    ChordModifiers methodSwitchChord() const;
    void setMethodSwitchChord(ChordModifiers chord);

    // Lists that are missing, not data or do not decode read as empty.
    std::vector<Shortcut> shortcuts() const { return *sharedShortcuts(); }
    std::expected<void, DefaultsWriteError> setShortcuts(const std::vector<Shortcut>& shortcuts);
    std::vector<DictionaryWord> keptWords() const { return *sharedWords(Key::keptWords); }
    void setKeptWords(const std::vector<DictionaryWord>& words) { storeWords(words, Key::keptWords); }
    std::vector<DictionaryWord> literalWords() const { return *sharedWords(Key::literalWords); }
    void setLiteralWords(const std::vector<DictionaryWord>& words) { storeWords(words, Key::literalWords); }
    // The same lists without a copy: the same object for as long as the stored value stays.
    std::shared_ptr<const std::vector<Shortcut>> sharedShortcuts() const;
    std::shared_ptr<const std::vector<DictionaryWord>> sharedWords(Key key) const;

    // Never hold `automatic`: such entries are dropped on reading and on writing.
    std::map<std::string, ModeChoice> modeChoices() const;
    void setModeChoices(const std::map<std::string, ModeChoice>& choices);
    std::map<std::string, EncodingChoice> encodingChoices() const;
    void setEncodingChoices(const std::map<std::string, EncodingChoice>& choices);
    std::map<std::string, EditingChoice> editingChoices() const;
    void setEditingChoices(const std::map<std::string, EditingChoice>& choices);
    std::map<std::string, bool> rememberedModes() const;
    void setRememberedModes(const std::map<std::string, bool>& modes);

    // Built from the stored settings on every read; the lists in it are shared with earlier reads
    // while they stay unchanged, so reading it and comparing it with an earlier one is cheap.
    Configuration configuration() const;
    ApplicationModePolicy applicationModePolicy() const;
    EncodingPolicy encodingPolicy() const;

    // Writes the base mode and the remembered modes of the policy, each only when it differs from
    // what is read now; nothing else of the policy.
    void store(const ApplicationModePolicy& policy);
    // Stores the current mode as the base mode when no base mode is stored at all.
    void storeBaseModeIfMissing();

    // `handler` runs after every change of the settings, on the main thread, for as long as the
    // returned observation is kept.
    [[nodiscard]] DefaultsDatabase::Observation observeChanges(std::function<void()> handler) const;

    // The backup file of the current settings, registered defaults included.
    std::expected<PropertyList::Data, SettingsBackupWriteError> backupData() const;
    // Replaces every backed-up setting with the file's, removing those the file lacks, in one write;
    // the mode is left alone. Nothing changes when the file does not validate or the write fails.
    std::expected<void, RestoreError> restoreBackup(std::span<const std::uint8_t> bytes);

private:
    bool flag(Key key) const;
    void setFlag(Key key, bool value);
    ShortcutTable shortcutTable() const;
    void storeWords(const std::vector<DictionaryWord>& words, Key key);

    std::shared_ptr<DefaultsDatabase> defaults_;
};

} // namespace brelin
