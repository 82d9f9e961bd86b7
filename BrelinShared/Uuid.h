#pragma once

#include <array>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace brelin {

// A 128-bit universally unique identifier, the identity of a stored record.
struct Uuid {
    std::array<std::uint8_t, 16> bytes{};

    // A fresh random (version 4) identifier.
    static Uuid random();
    // The identifier written in the standard 36-character hyphenated form, hex digits in either case;
    // no value for any other text.
    static std::optional<Uuid> parse(std::string_view text);

    // The standard 36-character form in upper case, as the platform writes it.
    std::string string() const;

    auto operator<=>(const Uuid&) const = default;
    bool operator==(const Uuid&) const = default;
};

} // namespace brelin

template <> struct std::hash<brelin::Uuid> {
    std::size_t operator()(const brelin::Uuid& uuid) const noexcept;
};
