#pragma once

#include <array>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace brelin::LegacyDecoding {

// One decoding map of a legacy byte encoding: keys of one or two characters U+0000–U+00FF (as
// UTF-8), each standing for one Vietnamese letter.
class DecodingMap {
public:
    explicit DecodingMap(std::unordered_map<std::string, char32_t> keys);

    const std::unordered_map<std::string, char32_t>& keys() const { return keys_; }

    // The letter of a one-character key, or 0.
    char32_t single(char32_t c) const { return c < singles_.size() ? singles_[c] : 0; }
    // True when some two-character key begins with `c`.
    bool beginsPair(char32_t c) const { return c < pairRows_.size() && pairRows_[c] != 0; }
    // The letter of a two-character key, or 0.
    char32_t pair(char32_t first, char32_t second) const {
        if (first >= pairRows_.size() || second >= 256 || pairRows_[first] == 0)
            return 0;
        return pairs_[pairRows_[first] - 1][second];
    }

private:
    std::unordered_map<std::string, char32_t> keys_;
    // The same keys laid out by byte value, so decoding needs no hashing.
    std::array<char32_t, 256> singles_{};
    std::array<unsigned char, 256> pairRows_{}; // 1 + row in pairs_ for a key's first byte, or 0
    std::vector<std::array<char32_t, 256>> pairs_;
};

// The exact inverse of the VNI Windows table: 134 keys, upper case included.
const DecodingMap& vniWindows();
// The inverse of the TCVN3 table: 74 keys; where an upper-case letter shares its byte with the
// lower-case one, the lower-case letter is the one decoded.
const DecodingMap& tcvn3();

// Decodes left to right, greedily: a two-character key before a one-character key, and any other
// character as it is.
std::string decode(std::string_view text, const DecodingMap& map);

// The same for the legacy bytes themselves (each byte the character with its number), without first
// turning them into text: decodeBytes(b, map) == decode(unicode::fromLatin1(b), map). The result is
// composed Unicode.
std::string decodeBytes(std::string_view bytes, const DecodingMap& map);

} // namespace brelin::LegacyDecoding
