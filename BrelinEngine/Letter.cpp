#include "BrelinEngine/Letter.h"

#include "BrelinEngine/Unicode.h"

namespace brelin {

Letter Letter::fromKey(std::string_view key) {
    if (key.size() == 1 && static_cast<unsigned char>(key[0]) < 0x80) {
        char32_t c = static_cast<unsigned char>(key[0]);
        return Letter(unicode::toLowerScalar(c), std::nullopt, c >= U'A' && c <= U'Z');
    }
    std::u32string lowered = unicode::scalars(unicode::toLower(key));
    std::u32string original = unicode::scalars(key);
    // A base is one scalar: the lower-case form when it is one, else the key itself.
    char32_t base = lowered.size() == 1 ? lowered.front() : (original.empty() ? U'\0' : original.front());
    return Letter(base, std::nullopt, unicode::isUppercaseLetter(key));
}

} // namespace brelin
