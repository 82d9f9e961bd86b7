/*
 * Converts legacy Vietnamese text to Unicode with maps made by inverting the encoder tables. Each
 * map is built once, on first use, and spread over flat arrays indexed by character value. The
 * decoders share one order of attempts: a pair, then a single character, then the input unchanged.
 * `decodeBytes` reads raw bytes, while `decode` reads UTF-8 and takes a faster route when the text
 * is simple.
 */
#include "BrelinEngine/LegacyDecoding.h"

#include "BrelinEngine/Tcvn3Table.h"
#include "BrelinEngine/Unicode.h"
#include "BrelinEngine/VniWindowsTable.h"

#include <optional>

namespace brelin::LegacyDecoding {

// Characters of a key index the arrays directly, so they must lie below U+0100. Keys of other
// lengths than one or two remain in `keys_` alone.
DecodingMap::DecodingMap(std::unordered_map<std::string, char32_t> keys) : keys_(std::move(keys)) {
    for (const auto& [key, letter] : keys_) {
        std::u32string bytes = unicode::scalars(key);
        if (bytes.size() == 1) {
            singles_[bytes[0]] = letter;
        } else if (bytes.size() == 2) {
            // Rows are numbered from 1 so that 0 can mean "begins no pair". The first leading byte
            // met gets row 1, stored at `pairs_[0]`.
            unsigned char& row = pairRows_[bytes[0]];
            if (row == 0) {
                pairs_.emplace_back();
                pairs_.back().fill(0);
                row = static_cast<unsigned char>(pairs_.size());
            }
            pairs_[row - 1][bytes[1]] = letter;
        }
    }
}

const DecodingMap& vniWindows() {
    static const DecodingMap map = [] {
        std::unordered_map<std::string, char32_t> keys;
        for (const auto& [letter, form] : VniWindowsTable::encoded())
            keys.emplace(form, letter);
        return DecodingMap(std::move(keys));
    }();
    return map;
}

const DecodingMap& tcvn3() {
    static const DecodingMap map = [] {
        const auto& bytes = Tcvn3Table::bytes();
        std::unordered_map<std::string, char32_t> keys;
        for (const auto& [letter, byte] : bytes) {
            // An upper-case letter that shares its byte with the lower-case one is skipped;
            // otherwise `emplace` would keep whichever came first in the iteration.
            auto lower = bytes.find(unicode::toLowerScalar(letter));
            if (lower != bytes.end() && lower->first != letter && lower->second == byte)
                continue;
            keys.emplace(unicode::fromScalar(byte), letter);
        }
        return DecodingMap(std::move(keys));
    }();
    return map;
}

namespace {

// Writes the UTF-8 of a letter (always below U+10000) and moves past it.
void put(char*& at, char32_t c) {
    // There is no one-byte form, so the letter must not be ASCII. For example, đ (U+0111) becomes
    // C4 91 and ế (U+1EBF) becomes E1 BA BF.
    if (c < 0x800) {
        *at++ = static_cast<char>(0xC0 | (c >> 6));
    } else {
        *at++ = static_cast<char>(0xE0 | (c >> 12));
        *at++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    }
    *at++ = static_cast<char>(0x80 | (c & 0x3F));
}

// Text whose characters are single scalars, as legacy text always is, is decoded scalar by scalar
// into a buffer sized for the worst case: a key of one two-byte character becomes at most three.
std::string decodeSimple(std::string_view text, const DecodingMap& map) {
    std::string out;
    out.resize_and_overwrite(text.size() + text.size() / 2, [&](char* at, std::size_t) {
        char* start = at;
        std::size_t i = 0;
        while (i < text.size()) {
            std::size_t first = i;
            char32_t c = unicode::nextValidScalar(text, i);
            if (map.beginsPair(c) && i < text.size()) {
                // A separate index looks ahead, so a failed pair leaves the second character to be
                // decoded on its own.
                std::size_t after = i;
                if (char32_t letter = map.pair(c, unicode::nextValidScalar(text, after))) {
                    put(at, letter);
                    i = after;
                    continue;
                }
            }
            if (char32_t letter = map.single(c)) {
                put(at, letter);
                continue;
            }
            // No key matched: the character's original bytes are copied, from `first` up to `i`.
            while (first < i)
                *at++ = text[first++];
        }
        // The returned length becomes the size of the string, cutting off the unused part of the
        // buffer.
        return static_cast<std::size_t>(at - start);
    });
    return out;
}

} // namespace

std::string decodeBytes(std::string_view bytes, const DecodingMap& map) {
    std::string out;
    // A byte becomes at most three bytes of UTF-8.
    out.resize_and_overwrite(bytes.size() * 3, [&](char* at, std::size_t) {
        char* start = at;
        const std::size_t size = bytes.size();
        for (std::size_t i = 0; i < size; ++i) {
            // Without the unsigned cast, a byte from 0x80 up could turn negative and then into a
            // huge index.
            auto c = static_cast<unsigned char>(bytes[i]);
            // The last byte has no successor and can only be a single key or itself. A byte from
            // 0x80 up that is no key becomes the character of the same number: 0xE9 is written as
            // C3 A9.
            if (map.beginsPair(c) && i + 1 < size) {
                if (char32_t letter = map.pair(c, static_cast<unsigned char>(bytes[i + 1]))) {
                    put(at, letter);
                    ++i;
                    continue;
                }
            }
            if (char32_t letter = map.single(c)) {
                put(at, letter);
            } else if (c < 0x80) {
                *at++ = static_cast<char>(c);
            } else {
                *at++ = static_cast<char>(0xC0 | (c >> 6));
                *at++ = static_cast<char>(0x80 | (c & 0x3F));
            }
        }
        return static_cast<std::size_t>(at - start);
    });
    return out;
}

std::string decode(std::string_view text, const DecodingMap& map) {
    if (unicode::isSimpleText(text))
        return decodeSimple(text, map);
    std::string out;
    out.reserve(text.size() + text.size() / 4);
    // A two-character key needs the character after; each character waits one step for it.
    std::optional<unicode::Character> pending;
    // Returns true when `next` was used up as the second half of a pair. A scalar of 0 never takes
    // part in a lookup, and such a character is copied as text.
    auto step = [&](const unicode::Character& c, const unicode::Character* next) {
        if (next != nullptr && c.scalar != 0 && next->scalar != 0) {
            if (char32_t letter = map.pair(c.scalar, next->scalar)) {
                unicode::appendScalar(out, letter);
                return true;
            }
        }
        if (char32_t letter = map.single(c.scalar); letter != 0 && c.scalar != 0)
            unicode::appendScalar(out, letter);
        else
            out += c.text;
        return false;
    };
    unicode::forEachCharacter(text, [&](const unicode::Character& c) {
        // If A and B form a key, A waits, B completes it and nothing is left pending. If they
        // don't, A is written alone and B waits in its place, since it may begin a pair itself.
        if (pending && step(*pending, &c)) {
            pending.reset();
            return;
        }
        pending = c;
    });
    // The last character is still waiting when the text ends.
    if (pending)
        step(*pending, nullptr);
    return out;
}

} // namespace brelin::LegacyDecoding
