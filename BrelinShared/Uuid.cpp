#include "BrelinShared/Uuid.h"

#include "BrelinEngine/Unicode.h"

#include <array>
#include <cstdint>
#include <uuid/uuid.h>

namespace brelin {

namespace {

constexpr std::size_t textLength = 36;

bool isHyphenPosition(std::size_t i) {
    return i == 8 || i == 13 || i == 18 || i == 23;
}

// The digits' values by byte, -1 for bytes that are none: looked up, because the branches of a
// comparison mispredict on random digits, and stored lists hold hundreds of thousands of them.
constexpr std::array<std::int8_t, 256> hexDigitValues = [] {
    std::array<std::int8_t, 256> values{};
    for (std::size_t byte = 0; byte < values.size(); ++byte)
        values[byte] = static_cast<std::int8_t>(unicode::hexDigitValue(static_cast<char32_t>(byte)));
    return values;
}();

} // namespace

Uuid Uuid::random() {
    Uuid uuid;
    uuid_generate_random(uuid.bytes.data());
    return uuid;
}

// Read here rather than by libuuid, whose parser reads up to a terminating zero and is lenient on
// some versions; stored lists hold many thousands of identifiers.
std::optional<Uuid> Uuid::parse(std::string_view text) {
    if (text.size() != textLength)
        return std::nullopt;
    Uuid uuid;
    std::size_t byte = 0;
    for (std::size_t i = 0; i < textLength; i += 2) {
        if (isHyphenPosition(i)) {
            if (text[i] != '-')
                return std::nullopt;
            ++i;
        }
        int high = hexDigitValues[static_cast<unsigned char>(text[i])];
        int low = hexDigitValues[static_cast<unsigned char>(text[i + 1])];
        if (high < 0 || low < 0)
            return std::nullopt;
        uuid.bytes[byte++] = static_cast<std::uint8_t>(high << 4 | low);
    }
    return uuid;
}

std::string Uuid::string() const {
    std::array<char, textLength + 1> text{};
    uuid_unparse_upper(bytes.data(), text.data());
    return std::string(text.data(), textLength);
}

} // namespace brelin

std::size_t std::hash<brelin::Uuid>::operator()(const brelin::Uuid& uuid) const noexcept {
    // The bytes are already uniformly random for generated identifiers; FNV-1a keeps parsed
    // identifiers with shared prefixes apart as well.
    std::uint64_t hash = 14695981039346656037ull;
    for (std::uint8_t byte : uuid.bytes) {
        hash ^= byte;
        hash *= 1099511628211ull;
    }
    return static_cast<std::size_t>(hash);
}
