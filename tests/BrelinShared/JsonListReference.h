#pragma once

// The lists' first decoder, built on nlohmann's SAX parser, kept to check that the project's own
// scanner accepts and refuses exactly the same texts (tests and the JsonList fuzzer).

#include "BrelinShared/JsonList.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <optional>

namespace brelin::reference {

using nlohmann::json;

// The string members a record is made of, in its coded form.
struct ShortcutFields {
    static constexpr std::array<std::string_view, 3> names{"id", "key", "expansion"};
    static std::optional<Shortcut> record(std::array<std::optional<std::string>, 3>& fields) {
        std::optional<Uuid> id = Uuid::parse(*fields[0]);
        if (!id)
            return std::nullopt;
        return Shortcut{*id, std::move(*fields[1]), std::move(*fields[2])};
    }
};

struct WordFields {
    static constexpr std::array<std::string_view, 2> names{"id", "text"};
    static std::optional<DictionaryWord> record(std::array<std::optional<std::string>, 2>& fields) {
        std::optional<Uuid> id = Uuid::parse(*fields[0]);
        if (!id)
            return std::nullopt;
        return DictionaryWord{*id, std::move(*fields[1])};
    }
};

// Reads the list as nlohmann's parser walks it. The whole text is always walked, so that text that
// is no JSON is told apart from a list of bad records.
template <typename Record, typename Fields> class ListReader : public nlohmann::json_sax<json> {
public:
    std::optional<JsonListError> error;
    std::vector<Record> records;

    bool null() override { return scalar(); }
    bool boolean(bool) override { return scalar(); }
    bool number_integer(number_integer_t) override { return scalar(); }
    bool number_unsigned(number_unsigned_t) override { return scalar(); }
    bool number_float(number_float_t, const string_t&) override { return scalar(); }
    bool binary(binary_t&) override { return scalar(); }
    bool string(string_t& value) override {
        if (depth_ != 2)
            return scalar();
        if (member_ && !error)
            fields_[*member_] = std::move(value);
        return true;
    }
    bool start_object(std::size_t) override {
        if (depth_ == 1)
            fields_ = {};
        else
            valueAt(depth_);
        ++depth_;
        member_.reset();
        return true;
    }
    bool key(string_t& name) override {
        if (depth_ == 2) {
            auto found = std::ranges::find(Fields::names, std::string_view(name));
            member_ = found == Fields::names.end()
                          ? std::nullopt
                          : std::optional(std::size_t(found - Fields::names.begin()));
        }
        return true;
    }
    bool end_object() override {
        if (--depth_ == 1 && !error)
            finishRecord();
        return true;
    }
    bool start_array(std::size_t) override {
        if (depth_ == 0)
            isList_ = true;
        else
            valueAt(depth_);
        ++depth_;
        return true;
    }
    bool end_array() override {
        --depth_;
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
        error = JsonListError::notJson;
        return false;
    }

    // After the walk: why the text is no list, if it is none.
    void finish() {
        if (!error && !isList_)
            error = JsonListError::notAList;
    }

private:
    bool scalar() {
        valueAt(depth_);
        return true;
    }
    // A value at `depth`: a list element must be an object; a record member of another kind than a
    // string spoils that member.
    void valueAt(int depth) {
        if (depth == 0 && !error)
            error = JsonListError::notAList;
        if (depth == 1 && !error)
            error = JsonListError::invalidRecord;
        if (depth == 2 && member_)
            fields_[*member_].reset();
    }
    void finishRecord() {
        std::optional<Record> record;
        if (std::ranges::all_of(fields_, [](const auto& field) { return field.has_value(); }))
            record = Fields::record(fields_);
        if (record)
            records.push_back(std::move(*record));
        else
            error = JsonListError::invalidRecord;
    }

    int depth_ = 0;
    bool isList_ = false;
    std::optional<std::size_t> member_;
    std::array<std::optional<std::string>, Fields::names.size()> fields_;
};

template <typename Record, typename Fields>
std::expected<std::vector<Record>, JsonListError> decodedByNlohmann(std::string_view bytes) {
    ListReader<Record, Fields> reader;
    bool parsed = json::sax_parse(bytes, &reader);
    if (!parsed && !reader.error)
        reader.error = JsonListError::notJson;
    if (reader.error == JsonListError::notJson)
        return std::unexpected(JsonListError::notJson);
    reader.finish();
    if (reader.error)
        return std::unexpected(*reader.error);
    return std::move(reader.records);
}

inline std::expected<std::vector<Shortcut>, JsonListError> decodeShortcuts(std::string_view bytes) {
    return decodedByNlohmann<Shortcut, ShortcutFields>(bytes);
}

inline std::expected<std::vector<DictionaryWord>, JsonListError> decodeWords(std::string_view bytes) {
    return decodedByNlohmann<DictionaryWord, WordFields>(bytes);
}

} // namespace brelin::reference
