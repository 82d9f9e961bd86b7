#pragma once

#include "BrelinEngine/ChordModifiers.h"
#include "BrelinEngine/RawValue.h"
#include "BrelinShared/PropertyList.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <variant>

namespace brelin {

// Every setting, in the order of the backup.
enum class SettingKey {
    method,
    checksSpelling,
    usesModernTonePlacement,
    expandsShortcuts,
    shortcuts,
    keptWords,
    literalWords,
    convertsStandaloneW,
    strokesOnlyAdjacentD,
    cancelsMarkOnRepeat,
    bracketsTypeHornedVowels,
    capitalizesSentences,
    showsModeSwitchNotice,
    typesVietnamese,
    restoresKeysOnEscape,
    modeSwitchChord,
    methodSwitchChord,
    baseTypesVietnamese,
    remembersModePerApplication,
    prefersEnglishInDeveloperTools,
    modeChoices,
    rememberedModes,
    defaultEncoding,
    detectsEncodingFromFont,
    encodingChoices,
    editingChoices,
};

// What a setting is stored as: a boolean, an integer, a string, data holding a JSON list of shortcuts
// or of words, or a dictionary from application id to strings or to booleans.
enum class SettingKind { boolean, integer, string, shortcutList, wordList, stringMap, booleanMap };

// One setting: its key, the name it is stored under, the kind of its value, and what reads give while
// nothing is stored (nothing for a setting that is not registered).
struct Setting {
    using Registered = std::variant<std::monostate, bool, std::int64_t, std::string_view>;

    SettingKey key;
    std::string_view storedName;
    SettingKind kind;
    Registered registered;
};

namespace SettingsSchema {

inline constexpr ChordModifiers defaultModeSwitchChord{ChordModifiers::control, ChordModifiers::shift};

// The one table of the settings: every other list of them is made from it.
inline constexpr std::array<Setting, 26> settings = [] {
    using enum SettingKey;
    using enum SettingKind;
    using std::string_view;
    constexpr std::monostate none;
    constexpr std::int64_t modeChord = defaultModeSwitchChord.rawValue, noChord = 0;
    return std::array<Setting, 26>{{
        {method, "inputMethod", string, string_view("telex")},
        {checksSpelling, "checksSpelling", boolean, true},
        {usesModernTonePlacement, "usesModernTonePlacement", boolean, false},
        {expandsShortcuts, "expandsShortcuts", boolean, true},
        {shortcuts, "shortcuts", shortcutList, none},
        {keptWords, "keptWords", wordList, none},
        {literalWords, "literalWords", wordList, none},
        {convertsStandaloneW, "convertsStandaloneW", boolean, true},
        {strokesOnlyAdjacentD, "strokesOnlyAdjacentD", boolean, false},
        {cancelsMarkOnRepeat, "cancelsMarkOnRepeat", boolean, true},
        {bracketsTypeHornedVowels, "bracketsTypeHornedVowels", boolean, false},
        {capitalizesSentences, "capitalizesSentences", boolean, false},
        {showsModeSwitchNotice, "showsModeSwitchNotice", boolean, true},
        {typesVietnamese, "typesVietnamese", boolean, true},
        {restoresKeysOnEscape, "restoresKeysOnEscape", boolean, true},
        {modeSwitchChord, "modeSwitchChord", integer, modeChord},
        {methodSwitchChord, "methodSwitchChord", integer, noChord},
        {baseTypesVietnamese, "baseTypesVietnamese", boolean, none},
        {remembersModePerApplication, "remembersModePerApplication", boolean, false},
        {prefersEnglishInDeveloperTools, "prefersEnglishInDeveloperTools", boolean, false},
        {modeChoices, "modeByApplication", stringMap, none},
        {rememberedModes, "rememberedModeByApplication", booleanMap, none},
        {defaultEncoding, "outputEncoding", string, string_view("unicode")},
        {detectsEncodingFromFont, "detectsEncodingFromFont", boolean, true},
        {encodingChoices, "encodingByApplication", stringMap, none},
        {editingChoices, "editingByApplication", stringMap, none},
    }};
}();

// The table is in the order of the keys, so a key finds its row at once.
consteval bool isInKeyOrder() {
    for (std::size_t i = 0; i < settings.size(); ++i)
        if (static_cast<std::size_t>(settings[i].key) != i)
            return false;
    return true;
}
static_assert(isInKeyOrder());

constexpr const Setting& setting(SettingKey key) {
    return settings[static_cast<std::size_t>(key)];
}

// The registered value as it is read; no value for a setting that is not registered.
std::optional<PropertyList> registeredValue(const Setting& setting);

} // namespace SettingsSchema

template <> struct EnumCases<SettingKey> {
    static constexpr std::array<SettingKey, SettingsSchema::settings.size()> cases = [] {
        std::array<SettingKey, SettingsSchema::settings.size()> keys{};
        for (std::size_t i = 0; i < keys.size(); ++i)
            keys[i] = SettingsSchema::settings[i].key;
        return keys;
    }();
    static constexpr std::string_view rawValue(SettingKey key) {
        return SettingsSchema::setting(key).storedName;
    }
};

} // namespace brelin
