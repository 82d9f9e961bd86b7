#pragma once

#include "BrelinShared/PropertyList.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

// Measures the shape of a property list from its bytes alone, before the property-list library reads
// it: the library nests its calls as deep as the file nests its values, and it copies a binary file's
// shared objects once for every reference to them, so a small file can ask for unbounded stack or
// memory. These walks use neither.
namespace brelin::PropertyListShape {

// Far more than any settings file or backup holds.
inline constexpr std::size_t maximumDepth = 256;
inline constexpr std::size_t maximumValues = 20'000;

// Why the bytes are refused (`tooDeep`, `tooManyValues`, or `malformed` for a binary file whose
// tables do not hold together), or no value when the library may read them.
std::optional<PropertyListError> check(std::span<const std::uint8_t> bytes);

// One entry of the top dictionary of an XML property list: its text from its <key> up to the next
// entry, the key's text as written, and what the reader's limits count in it.
struct XmlEntry {
    std::size_t begin = 0, end = 0;
    std::string_view key;
    std::size_t values = 0; // the key and the values of the entry
    std::size_t depth = 0;  // how deep containers nest in it
};
struct XmlDictionary {
    std::size_t begin = 0, end = 0; // the text between <dict> and </dict>
    std::vector<XmlEntry> entries;
};

// The entries of the top dictionary of an XML property list, found from its tags alone; no value
// for a binary one, one whose top value is no dictionary, or one that ends before its dictionary.
std::optional<XmlDictionary> xmlDictionary(std::string_view text);

} // namespace brelin::PropertyListShape
