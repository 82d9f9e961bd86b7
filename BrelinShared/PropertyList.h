#pragma once

#include <cstdint>
#include <expected>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace brelin {

// Why bytes could not be read as a property list.
enum class PropertyListError {
    malformed,       // neither an XML nor a binary property list, or text in it that is not UTF-8
    unsupportedKind, // a value kind this program does not carry (such as a UID)
    tooLarge,        // more bytes than the property-list reader takes
    tooDeep,         // values nested deeper than any settings file nests them
    tooManyValues,   // more values than any settings file holds (counting each reference to a shared one)
};

// A property-list value: what the settings store keeps and the backup file carries.
class PropertyList {
public:
    using Data = std::vector<std::uint8_t>;
    using Array = std::vector<PropertyList>;
    using Dictionary = std::map<std::string, PropertyList, std::less<>>;
    // A moment as seconds since 2001-01-01 00:00:00 UTC, the property lists' reference date.
    struct Date {
        double secondsSinceReferenceDate = 0;
        bool operator==(const Date&) const;
    };
    using Value = std::variant<bool, std::int64_t, double, std::string, Data, Date, Array, Dictionary>;

    PropertyList() : value_(Dictionary{}) {}
    PropertyList(bool value) : value_(value) {}
    PropertyList(int value) : value_(std::int64_t{value}) {}
    PropertyList(std::int64_t value) : value_(value) {}
    PropertyList(double value) : value_(value) {}
    PropertyList(const char* value) : value_(std::string(value)) {}
    PropertyList(std::string_view value) : value_(std::string(value)) {}
    PropertyList(std::string value) : value_(std::move(value)) {}
    PropertyList(Data value) : value_(std::move(value)) {}
    PropertyList(Date value) : value_(value) {}
    PropertyList(Array value) : value_(std::move(value)) {}
    PropertyList(Dictionary value) : value_(std::move(value)) {}

    const Value& value() const { return value_; }

    // The value when it is of that kind, else null.
    const bool* boolean() const { return std::get_if<bool>(&value_); }
    const std::int64_t* integer() const { return std::get_if<std::int64_t>(&value_); }
    const double* real() const { return std::get_if<double>(&value_); }
    const std::string* string() const { return std::get_if<std::string>(&value_); }
    const Data* data() const { return std::get_if<Data>(&value_); }
    const Date* date() const { return std::get_if<Date>(&value_); }
    const Array* array() const { return std::get_if<Array>(&value_); }
    const Dictionary* dictionary() const { return std::get_if<Dictionary>(&value_); }

    // The name of the value's kind as property lists spell it ("true"/"false" count as "boolean").
    std::string_view kindName() const;

    // Reads an XML or a binary property list (told apart by their first bytes).
    static std::expected<PropertyList, PropertyListError> read(std::span<const std::uint8_t> bytes);
    static std::expected<PropertyList, PropertyListError> read(std::string_view bytes);

    // The entries of an XML property list's top dictionary that `read` refuses as too large or too
    // deep: taken in order while the reader's limits still allow each, and the keys (as written) of
    // those left out.
    struct PartialDictionary {
        Dictionary entries;
        std::vector<std::string> leftOut;
    };
    static std::expected<PartialDictionary, PropertyListError> readDictionaryInPart(std::string_view bytes);
    Data xml() const;
    Data binary() const;

    // Field by field; a real or a date that is not a number equals another that is none, so that a
    // value read back compares equal to itself.
    bool operator==(const PropertyList&) const;

private:
    Value value_;
};

} // namespace brelin
