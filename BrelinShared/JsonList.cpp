#include "BrelinShared/JsonList.h"

#include <nlohmann/json.hpp>

#include <optional>

namespace brelin {

namespace {

using nlohmann::json;
using nlohmann::ordered_json;

// Written in field order, which is easier to read in a backup file than sorted keys.
ordered_json coded(const Shortcut& shortcut) {
    return {{"id", shortcut.id.string()}, {"key", shortcut.key}, {"expansion", shortcut.expansion}};
}

ordered_json coded(const DictionaryWord& word) {
    return {{"id", word.id.string()}, {"text", word.text}};
}

template <typename Record> std::string encoded(const std::vector<Record>& records) {
    ordered_json list = ordered_json::array();
    for (const Record& record : records)
        list.push_back(coded(record));
    return list.dump(-1, ' ', false, ordered_json::error_handler_t::replace);
}

const std::string* stringMember(const json& object, const char* name) {
    auto member = object.find(name);
    if (member == object.end() || !member->is_string())
        return nullptr;
    return member->get_ptr<const std::string*>();
}

std::optional<Uuid> uuidMember(const json& object) {
    const std::string* text = stringMember(object, "id");
    return text != nullptr ? Uuid::parse(*text) : std::nullopt;
}

std::optional<Shortcut> decoded(const json& object, const Shortcut*) {
    std::optional<Uuid> id = uuidMember(object);
    const std::string* key = stringMember(object, "key");
    const std::string* expansion = stringMember(object, "expansion");
    if (!id || key == nullptr || expansion == nullptr)
        return std::nullopt;
    return Shortcut{*id, *key, *expansion};
}

std::optional<DictionaryWord> decoded(const json& object, const DictionaryWord*) {
    std::optional<Uuid> id = uuidMember(object);
    const std::string* text = stringMember(object, "text");
    if (!id || text == nullptr)
        return std::nullopt;
    return DictionaryWord{*id, *text};
}

template <typename Record> std::expected<std::vector<Record>, JsonListError> decoded(std::string_view bytes) {
    json list = json::parse(bytes, nullptr, false);
    if (list.is_discarded())
        return std::unexpected(JsonListError::notJson);
    if (!list.is_array())
        return std::unexpected(JsonListError::notAList);
    std::vector<Record> records;
    records.reserve(list.size());
    for (const json& element : list) {
        std::optional<Record> record =
            element.is_object() ? decoded(element, static_cast<const Record*>(nullptr)) : std::nullopt;
        if (!record)
            return std::unexpected(JsonListError::invalidRecord);
        records.push_back(std::move(*record));
    }
    return records;
}

} // namespace

std::string encodeJsonList(const std::vector<Shortcut>& records) {
    return encoded(records);
}

std::string encodeJsonList(const std::vector<DictionaryWord>& records) {
    return encoded(records);
}

template <>
std::expected<std::vector<Shortcut>, JsonListError> decodeJsonList<Shortcut>(std::string_view bytes) {
    return decoded<Shortcut>(bytes);
}

template <>
std::expected<std::vector<DictionaryWord>, JsonListError>
decodeJsonList<DictionaryWord>(std::string_view bytes) {
    return decoded<DictionaryWord>(bytes);
}

} // namespace brelin
