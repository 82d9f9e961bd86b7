#pragma once

// The stored lists of records: a JSON array of the records' coded forms, kept as data.
//   Shortcut       {"id": "<UUID>", "key": "…", "expansion": "…"}
//   DictionaryWord {"id": "<UUID>", "text": "…"}
// Every listed key is required when reading (other keys are ignored), and one record that does not
// read makes the whole list unreadable.

#include "BrelinShared/DictionaryWord.h"
#include "BrelinShared/Shortcut.h"

#include <cstdint>
#include <expected>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace brelin {

enum class JsonListError {
    notJson,       // the bytes are not JSON text
    notAList,      // the top level is not an array
    invalidRecord, // an element lacks a key, holds a value of the wrong kind or an ill-formed UUID
};

// Compact JSON, records in list order. Ill-formed UTF-8 in a text is written as U+FFFD rather than
// losing the whole list.
std::string encodeJsonList(const std::vector<Shortcut>& records);
std::string encodeJsonList(const std::vector<DictionaryWord>& records);

// Specialised for Shortcut and DictionaryWord.
template <typename Record>
std::expected<std::vector<Record>, JsonListError> decodeJsonList(std::string_view bytes);

template <typename Record>
std::expected<std::vector<Record>, JsonListError> decodeJsonList(std::span<const std::uint8_t> bytes) {
    return decodeJsonList<Record>(
        std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

template <>
std::expected<std::vector<Shortcut>, JsonListError> decodeJsonList<Shortcut>(std::string_view bytes);
template <>
std::expected<std::vector<DictionaryWord>, JsonListError>
decodeJsonList<DictionaryWord>(std::string_view bytes);

// Only what the engine builds of the lists, read by the same rules as `decodeJsonList` (identifiers
// are checked, then dropped): the (key, expansion) of each shortcut, the text of each word.
std::expected<std::vector<std::pair<std::string, std::string>>, JsonListError>
decodeShortcutPairs(std::string_view bytes);
std::expected<std::vector<std::string>, JsonListError> decodeWordTexts(std::string_view bytes);

} // namespace brelin
