#pragma once

#include "BrelinShared/PropertyList.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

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

} // namespace brelin::PropertyListShape
