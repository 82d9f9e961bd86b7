/*
 * Converts settings between the store and the text of a command line. settingValueText picks the
 * getter by key, while settingValue picks the parser by the kind the schema gives the key. A
 * refused value yields a phrase that names the expected form, not a full sentence.
 */
#include "Brelin/Cli/SettingValueText.h"

#include "BrelinShared/JsonList.h"

#include <charconv>
#include <nlohmann/json.hpp>

namespace brelin::cli {
namespace {

using Key = Preferences::Key;
using Kind = SettingKind;

std::string text(bool value) {
    return value ? "true" : "false";
}

// Builds a compact object from application to raw value. The replace handler puts U+FFFD in place
// of invalid UTF-8, where the default handler would throw.
template <typename Choice> std::string choicesJson(const std::map<std::string, Choice>& choices) {
    nlohmann::json object = nlohmann::json::object();
    for (const auto& [application, choice] : choices)
        object[application] = std::string(rawValue(choice));
    return object.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string rememberedJson(const std::map<std::string, bool>& modes) {
    nlohmann::json object = nlohmann::json::object();
    for (const auto& [application, mode] : modes)
        object[application] = mode;
    return object.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// Lists are stored as the bytes of their JSON text, unlike maps, which become property list
// dictionaries.
PropertyList::Data bytes(const std::string& json) {
    return PropertyList::Data(json.begin(), json.end());
}

// Decodes the records and encodes them again, so what is stored has the encoder's own form rather
// than the spacing the user typed. The error phrase tells shortcuts from words by the record type,
// so a third record type would need its own phrase.
template <typename Record> std::expected<PropertyList, std::string> list(std::string_view json) {
    auto records = decodeJsonList<Record>(json);
    if (!records)
        return std::unexpected(std::is_same_v<Record, Shortcut>
                                   ? "a JSON list of {\"id\", \"key\", \"expansion\"} objects"
                                   : "a JSON list of {\"id\", \"text\"} objects");
    return bytes(encodeJsonList(*records));
}

std::expected<PropertyList, std::string> map(std::string_view json, bool ofBooleans) {
    const char* expected = ofBooleans ? "a JSON object whose values are all true or false"
                                      : "a JSON object whose values are all strings";
    // Parsing without exceptions gives a discarded value for malformed text; that is not an
    // object, so the next test refuses it together with lists and plain values.
    nlohmann::json parsed = nlohmann::json::parse(json, nullptr, false);
    if (!parsed.is_object())
        return std::unexpected(expected);
    PropertyList::Dictionary entries;
    for (const auto& [application, value] : parsed.items()) {
        // One value of the wrong type refuses the whole map, so {"a": true, "b": 1} stores nothing
        // of "a". An empty object is accepted and gives an empty dictionary.
        if (ofBooleans ? !value.is_boolean() : !value.is_string())
            return std::unexpected(expected);
        entries.emplace(application, ofBooleans ? PropertyList(value.get<bool>())
                                                : PropertyList(value.get<std::string>()));
    }
    return PropertyList(std::move(entries));
}

} // namespace

std::string settingValueText(const Preferences& p, Key key) {
    switch (key) {
    case Key::method:
        return std::string(rawValue(p.method()));
    case Key::defaultEncoding:
        return std::string(rawValue(p.defaultEncoding()));
    case Key::modeSwitchChord:
        // A chord is shown as the decimal number of its raw value, the form that the integer kind
        // reads.
        return std::to_string(p.modeSwitchChord().rawValue);
    case Key::methodSwitchChord:
        return std::to_string(p.methodSwitchChord().rawValue);
    case Key::shortcuts:
        return encodeJsonList(p.shortcuts());
    case Key::keptWords:
        return encodeJsonList(p.keptWords());
    case Key::literalWords:
        return encodeJsonList(p.literalWords());
    case Key::modeChoices:
        return choicesJson(p.modeChoices());
    case Key::encodingChoices:
        return choicesJson(p.encodingChoices());
    case Key::editingChoices:
        return choicesJson(p.editingChoices());
    case Key::rememberedModes:
        return rememberedJson(p.rememberedModes());
    case Key::baseTypesVietnamese:
        return text(p.baseTypesVietnamese());
    // A new key that is not a boolean needs its own case above, because it would otherwise land
    // here without a compiler warning.
    default:
        // Every other key is a plain boolean, read as the store reads it.
        return text(p.defaults()->boolean(rawValue(key)));
    }
}

std::expected<PropertyList, std::string> settingValue(Key key, std::string_view value) {
    switch (SettingsSchema::setting(key).kind) {
    case Kind::boolean:
        // The match is exact: "True", "1" and "yes" are refused.
        if (value == "true" || value == "false")
            return PropertyList(value == "true");
        return std::unexpected("true or false");
    case Kind::integer: {
        std::int64_t number = 0;
        auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
        // The number must fill the whole value and fit 64 bits. "-7" passes, while "12x" stops
        // before the end, and "+5" or a leading space is not read as a number at all.
        if (error != std::errc{} || end != value.data() + value.size() || value.empty())
            return std::unexpected("a decimal integer");
        return PropertyList(number);
    }
    case Kind::string:
        return PropertyList(value);
    case Kind::shortcutList:
        return list<Shortcut>(value);
    case Kind::wordList:
        return list<DictionaryWord>(value);
    case Kind::stringMap:
        return map(value, false);
    // Leaves the switch for the return below, which gives the function a value on its last path.
    case Kind::booleanMap:
        break;
    }
    return map(value, true);
}

} // namespace brelin::cli
