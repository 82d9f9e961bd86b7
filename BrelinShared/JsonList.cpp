/*
 * Converts record lists to and from JSON text. Writing builds a JSON tree and dumps it; reading
 * skips the tree and lets `JsonListScanner` pass each record's strings to a callback that checks
 * the identifier and appends the result. The decoders differ only in their member names and
 * callback, so they accept and refuse the same input for a given record type.
 */
#include "BrelinShared/JsonList.h"

#include "BrelinShared/JsonListScanner.h"

#include <nlohmann/json.hpp>

#include <array>

namespace brelin {

namespace {

using nlohmann::ordered_json;

// Written in field order, which is easier to read in a backup file than sorted keys.
ordered_json coded(const Shortcut& shortcut) {
    // A braced list whose elements are all pairs starting with a string becomes a JSON object.
    return {{"id", shortcut.id.string()}, {"key", shortcut.key}, {"expansion", shortcut.expansion}};
}

ordered_json coded(const DictionaryWord& word) {
    return {{"id", word.id.string()}, {"text", word.text}};
}

template <typename Record> std::string encoded(const std::vector<Record>& records) {
    // Explicitly an array, so that an empty list is written as [] and not null.
    ordered_json list = ordered_json::array();
    for (const Record& record : records)
        list.push_back(coded(record));
    return list.dump(-1, ' ', false, ordered_json::error_handler_t::replace);
}

// The order here fixes the indices in the callbacks: `fields[0]` is the identifier, and the texts
// follow from `fields[1]`.
const std::array<std::string_view, 3> shortcutMembers{"id", "key", "expansion"};
const std::array<std::string_view, 2> wordMembers{"id", "text"};

template <typename T, std::size_t N, typename Take>
std::expected<std::vector<T>, JsonListError>
decoded(std::string_view bytes, const std::array<std::string_view, N>& names, Take take) {
    // A record takes more bytes than this (its identifier alone takes 38), so the list never grows
    // while it is read; the pages of a large reservation that stay unused are never touched.
    constexpr std::size_t leastRecordSize = 48;
    std::vector<T> records;
    // For example, 4800 bytes of input reserve room for 100 records.
    records.reserve(bytes.size() / leastRecordSize);
    // On an error the records gathered so far are dropped, so a caller never sees part of a list.
    auto error = JsonListScanner(bytes).read(
        names, [&](std::array<std::string, N>& fields) { return take(fields, records); });
    if (error)
        return std::unexpected(*error);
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
    return decoded<Shortcut>(bytes, shortcutMembers, [](auto& fields, std::vector<Shortcut>& records) {
        std::optional<Uuid> id = Uuid::parse(fields[0]);
        // Moving out of `fields` is fine although the scanner reuses the array: it clears a string
        // before filling it, and calls back only when every member was present.
        if (id)
            records.push_back({*id, std::move(fields[1]), std::move(fields[2])});
        // False marks the list as invalid; the scanner then stops calling back but walks on, since
        // malformed JSON later in the text takes precedence.
        return id.has_value();
    });
}

template <>
std::expected<std::vector<DictionaryWord>, JsonListError>
decodeJsonList<DictionaryWord>(std::string_view bytes) {
    return decoded<DictionaryWord>(bytes, wordMembers,
                                   [](auto& fields, std::vector<DictionaryWord>& records) {
                                       std::optional<Uuid> id = Uuid::parse(fields[0]);
                                       if (id)
                                           records.push_back({*id, std::move(fields[1])});
                                       return id.has_value();
                                   });
}

std::expected<std::vector<std::pair<std::string, std::string>>, JsonListError>
decodeShortcutPairs(std::string_view bytes) {
    using Pair = std::pair<std::string, std::string>;
    return decoded<Pair>(bytes, shortcutMembers, [](auto& fields, std::vector<Pair>& pairs) {
        // The identifier is parsed only for its verdict, so a list refused by `decodeJsonList` is
        // refused here too.
        if (!Uuid::parse(fields[0]))
            return false;
        pairs.emplace_back(std::move(fields[1]), std::move(fields[2]));
        return true;
    });
}

std::expected<std::vector<std::string>, JsonListError> decodeWordTexts(std::string_view bytes) {
    return decoded<std::string>(bytes, wordMembers, [](auto& fields, std::vector<std::string>& texts) {
        if (!Uuid::parse(fields[0]))
            return false;
        texts.push_back(std::move(fields[1]));
        return true;
    });
}

} // namespace brelin
