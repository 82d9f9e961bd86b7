/*
 * Builds and checks the settings backup as bytes in memory. Encoding wraps a dictionary of
 * settings with a format name and a version, then holds the result to the limits a restore
 * applies. Decoding goes the other way, from the outer dictionary to each setting, and returns
 * either a complete dictionary or the first error found. Both leave storing to the caller, and the
 * list of backed-up keys decides which entries decoding looks at.
 */
#include "BrelinShared/SettingsBackup.h"

#include "BrelinShared/BrelinIdentity.h"
#include "BrelinShared/JsonList.h"
#include "BrelinShared/PropertyListShape.h"

#include <algorithm>
#include <ranges>

namespace brelin::SettingsBackup {
namespace {

using Key = Preferences::Key;

// False when the value is no dictionary; an empty dictionary passes, since no entry in it fails
// the test.
bool allValues(const PropertyList& value, auto isOfKind) {
    const PropertyList::Dictionary* entries = value.dictionary();
    return entries && std::ranges::all_of(*entries | std::views::values, isOfKind);
}

// The lists are stored as JSON inside a data value, so the bytes must decode as records of this
// type; the decoded list itself is dropped.
template <typename Record> bool decodesAsList(const PropertyList& value) {
    const PropertyList::Data* bytes = value.data();
    return bytes && decodeJsonList<Record>(std::span<const std::uint8_t>(*bytes)).has_value();
}

} // namespace

const std::set<Key>& excludedKeys() {
    static const std::set<Key> keys{Key::typesVietnamese, Key::baseTypesVietnamese};
    return keys;
}

// Built once, on the first call. The order matters to decoding, which reports the first bad value
// in it.
const std::vector<Key>& backedUpKeys() {
    static const std::vector<Key> keys = [] {
        std::vector<Key> result;
        for (Key key : allCases<Key>())
            if (!excludedKeys().contains(key))
                result.push_back(key);
        return result;
    }();
    return keys;
}

// Only the kind is checked: an unknown method or chord passes, and reading applies its fallback.
bool isValid(const PropertyList& value, ValueKind kind) {
    switch (kind) {
    case ValueKind::boolean:
        return value.boolean() != nullptr;
    case ValueKind::integer:
        return value.integer() != nullptr;
    case ValueKind::string:
        return value.string() != nullptr;
    case ValueKind::shortcutList:
        return decodesAsList<Shortcut>(value);
    case ValueKind::wordList:
        return decodesAsList<DictionaryWord>(value);
    case ValueKind::stringMap:
        return allValues(value, [](const PropertyList& v) { return v.string() != nullptr; });
    case ValueKind::booleanMap:
        return allValues(value, [](const PropertyList& v) { return v.boolean() != nullptr; });
    }
    // Reached only by a number that is no enumerator, as every case above returns.
    return false;
}

// Neither the keys nor the kinds of the values are checked here, so the caller must pass settings
// that decoding will accept.
std::expected<PropertyList::Data, SettingsBackupWriteError> encode(const PropertyList::Dictionary& settings) {
    for (const auto& [key, value] : settings)
        if (value.data() && value.data()->size() > DefaultsFile::maximumDataSize)
            return std::unexpected(SettingsBackupWriteError{
                "the value of " + key + " is larger than " +
                std::to_string(DefaultsFile::maximumDataSize >> 20) + " MB, more than a restore stores"});
    PropertyList file(PropertyList::Dictionary{
        {"format", std::string(BrelinIdentity::settingsBackupFormat)},
        {"version", version},
        {"settings", settings},
    });
    PropertyList::Data bytes = file.xml();
    if (bytes.empty())
        return std::unexpected(
            SettingsBackupWriteError{"the settings could not be written as a property list"});
    // The shape check gives a value when it refuses. It counts each opening tag, keys included: a
    // map of three words takes 8, for its own key, the dict, three keys and three strings.
    if (bytes.size() > maximumFileSize || PropertyListShape::check(bytes))
        return std::unexpected(SettingsBackupWriteError{
            "the backup would be larger than a restore reads (" + std::to_string(maximumFileSize >> 20) +
            " MB, " + std::to_string(PropertyListShape::maximumValues) + " values)"});
    return bytes;
}

std::expected<PropertyList::Dictionary, SettingsBackupError> decode(std::span<const std::uint8_t> bytes) {
    auto file = PropertyList::read(bytes);
    if (!file || !file->dictionary())
        return std::unexpected(SettingsBackupError::unreadable());
    const PropertyList::Dictionary& top = *file->dictionary();

    auto format = top.find("format");
    if (format == top.end() || !format->second.string() ||
        *format->second.string() != BrelinIdentity::settingsBackupFormat)
        return std::unexpected(SettingsBackupError::notABrelinBackup());
    auto settings = top.find("settings");
    if (settings == top.end() || !settings->second.dictionary())
        return std::unexpected(SettingsBackupError::notABrelinBackup());
    // Versions up to the current one pass; with version 1, a file marked 2 is refused.
    auto fileVersion = top.find("version");
    if (fileVersion == top.end() || !fileVersion->second.integer() ||
        *fileVersion->second.integer() > version)
        return std::unexpected(SettingsBackupError::newerVersion());

    PropertyList::Dictionary result;
    // Walking the known keys, not the file's, drops unknown and excluded entries silently. A key
    // absent from the file is absent from the result too.
    for (Key key : backedUpKeys()) {
        std::string_view storedKey = rawValue(key);
        auto entry = settings->second.dictionary()->find(storedKey);
        if (entry == settings->second.dictionary()->end())
            continue;
        if (!isValid(entry->second, SettingsSchema::setting(key).kind))
            return std::unexpected(SettingsBackupError::invalidValue(std::string(storedKey)));
        result.emplace(storedKey, entry->second);
    }
    return result;
}

} // namespace brelin::SettingsBackup
