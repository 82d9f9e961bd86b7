#include "BrelinEngine/LegacyDecoding.h"

#include "BrelinEngine/Tcvn3Table.h"
#include "BrelinEngine/Unicode.h"
#include "BrelinEngine/VniWindowsTable.h"

#include <optional>

namespace brelin::LegacyDecoding {

DecodingMap::DecodingMap(std::unordered_map<std::string, char32_t> keys) : keys_(std::move(keys)) {
    for (const auto &[key, letter] : keys_) {
        std::u32string bytes = unicode::scalars(key);
        if (bytes.size() == 1) {
            singles_[bytes[0]] = letter;
        } else if (bytes.size() == 2) {
            unsigned char &row = pairRows_[bytes[0]];
            if (row == 0) {
                pairs_.emplace_back();
                pairs_.back().fill(0);
                row = static_cast<unsigned char>(pairs_.size());
            }
            pairs_[row - 1][bytes[1]] = letter;
        }
    }
}

const DecodingMap &vniWindows() {
    static const DecodingMap map = [] {
        std::unordered_map<std::string, char32_t> keys;
        for (const auto &[letter, form] : VniWindowsTable::encoded())
            keys.emplace(form, letter);
        return DecodingMap(std::move(keys));
    }();
    return map;
}

const DecodingMap &tcvn3() {
    static const DecodingMap map = [] {
        const auto &bytes = Tcvn3Table::bytes();
        std::unordered_map<std::string, char32_t> keys;
        for (const auto &[letter, byte] : bytes) {
            auto lower = bytes.find(unicode::toLowerScalar(letter));
            if (lower != bytes.end() && lower->first != letter && lower->second == byte)
                continue;
            keys.emplace(unicode::fromScalar(byte), letter);
        }
        return DecodingMap(std::move(keys));
    }();
    return map;
}

std::string decode(std::string_view text, const DecodingMap &map) {
    std::string out;
    out.reserve(text.size() + text.size() / 4);
    // A two-character key needs the character after; each character waits one step for it.
    std::optional<unicode::Character> pending;
    auto step = [&](const unicode::Character &c, const unicode::Character *next) {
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
    unicode::forEachCharacter(text, [&](const unicode::Character &c) {
        if (pending && step(*pending, &c)) {
            pending.reset();
            return;
        }
        pending = c;
    });
    if (pending)
        step(*pending, nullptr);
    return out;
}

} // namespace brelin::LegacyDecoding
