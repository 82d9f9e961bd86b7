#pragma once

#include "BrelinEngine/Mark.h"

#include <optional>
#include <string_view>
#include <vector>

namespace brelin {

// One letter of the word under composition.
struct Letter {
    char32_t base = U'a';     // the letter without mark, in lower case
    std::optional<Mark> mark; // the letter mark, or none
    bool isUppercase = false; // drawn in upper case

    Letter() = default;
    Letter(char32_t base, std::optional<Mark> mark, bool isUppercase)
        : base(base), mark(mark), isUppercase(isUppercase) {}

    // The letter for a typed character taken literally.
    static Letter fromKey(std::string_view key);

    // The base with the mark applied, in lower case (â, ă, ơ, đ…); the bare base for any other pairing.
    char32_t plain() const { return plainForm(base, mark); }

    static constexpr char32_t plainForm(char32_t base, std::optional<Mark> mark);
    // The vowel bases a, e, i, o, u, y; ă â ê ô ơ ư count through their bases.
    static constexpr bool isVowelBase(char32_t base) {
        return base == U'a' || base == U'e' || base == U'i' || base == U'o' || base == U'u' || base == U'y';
    }
    bool isVowel() const { return isVowelBase(base); }

    bool operator==(const Letter&) const = default;
};

using Letters = std::vector<Letter>;

constexpr char32_t Letter::plainForm(char32_t base, std::optional<Mark> mark) {
    if (!mark)
        return base;
    switch (*mark) {
    case Mark::circumflex:
        if (base == U'a')
            return U'â';
        if (base == U'e')
            return U'ê';
        if (base == U'o')
            return U'ô';
        return base;
    case Mark::breve:
        return base == U'a' ? U'ă' : base;
    case Mark::horn:
        if (base == U'o')
            return U'ơ';
        if (base == U'u')
            return U'ư';
        return base;
    case Mark::stroke:
        return base == U'd' ? U'đ' : base;
    }
    return base;
}

} // namespace brelin
