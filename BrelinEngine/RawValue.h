#pragma once

// Enumerations that are stored or exchanged by a string raw value declare their cases once, in
// order, with `EnumCases`; construction from a raw value and `allCases` follow from that.

#include <optional>
#include <span>
#include <string_view>

namespace brelin {

// Specialised for each such enumeration with `static constexpr std::array cases` (in declared
// order) and `static std::string_view rawValue(E)`.
template <typename E> struct EnumCases;

template <typename E> constexpr std::span<const E> allCases() {
    return EnumCases<E>::cases;
}

template <typename E> std::string_view rawValue(E value) {
    return EnumCases<E>::rawValue(value);
}

// The case whose raw value is exactly `raw`, or no value.
template <typename E> std::optional<E> fromRawValue(std::string_view raw) {
    for (E value : EnumCases<E>::cases)
        if (EnumCases<E>::rawValue(value) == raw)
            return value;
    return std::nullopt;
}

} // namespace brelin
