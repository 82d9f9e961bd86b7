#include "BrelinShared/Uuid.h"

#include <uuid/uuid.h>

namespace brelin {

namespace {

constexpr std::size_t textLength = 36;

bool isHyphenPosition(std::size_t i) {
    return i == 8 || i == 13 || i == 18 || i == 23;
}

bool isHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// libuuid's parser reads up to a terminating zero and is lenient on some versions, so the shape is
// checked here first.
bool hasStandardShape(std::string_view text) {
    if (text.size() != textLength)
        return false;
    for (std::size_t i = 0; i < textLength; ++i)
        if (isHyphenPosition(i) ? text[i] != '-' : !isHexDigit(text[i]))
            return false;
    return true;
}

} // namespace

Uuid Uuid::random() {
    Uuid uuid;
    uuid_generate_random(uuid.bytes.data());
    return uuid;
}

std::optional<Uuid> Uuid::parse(std::string_view text) {
    if (!hasStandardShape(text))
        return std::nullopt;
    std::array<char, textLength + 1> terminated{};
    text.copy(terminated.data(), textLength);
    Uuid uuid;
    if (uuid_parse(terminated.data(), uuid.bytes.data()) != 0)
        return std::nullopt;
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
