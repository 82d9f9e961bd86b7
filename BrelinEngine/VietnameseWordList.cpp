#include "BrelinEngine/VietnameseWordList.h"

#include "BrelinEngine/Unicode.h"
#include "BrelinEngine/VietnameseCharacters.h"
#include "BrelinEngine/WordListNormalization.h"

namespace brelin {

namespace {

bool sameLetter(const Letter& typed, const Letter& entry) {
    return typed.base == entry.base && typed.mark == entry.mark;
}

// An unmarked typed letter may still receive the entry's mark; a marked one must already have it.
bool canBecomeLetter(const Letter& typed, const Letter& entry) {
    return typed.base == entry.base && (!typed.mark || typed.mark == entry.mark);
}

} // namespace

VietnameseWordList::VietnameseWordList(const std::vector<std::string>& texts) {
    for (const std::string& word : WordListNormalization::words(texts))
        if (auto entry = parseWord(word))
            entries.push_back(std::move(*entry));
}

std::optional<VietnameseWordList::Entry> VietnameseWordList::parseWord(std::string_view word) {
    Entry entry;
    bool valid = true;
    unicode::forEachGrapheme(word, [&](std::string_view character) {
        if (!valid)
            return;
        auto parsed = VietnameseCharacters::parse(character);
        if (!parsed || (parsed->tone && entry.tone)) {
            valid = false;
            return;
        }
        if (parsed->tone)
            entry.tone = parsed->tone;
        entry.letters.emplace_back(parsed->letter.base, parsed->letter.mark, false);
    });
    if (!valid || entry.letters.empty())
        return std::nullopt;
    return entry;
}

bool VietnameseWordList::contains(std::span<const Letter> letters, std::optional<Tone> tone) const {
    for (const Entry& entry : entries) {
        if (entry.letters.size() != letters.size() || entry.tone != tone)
            continue;
        bool all = true;
        for (std::size_t i = 0; i < letters.size() && all; ++i)
            all = sameLetter(letters[i], entry.letters[i]);
        if (all)
            return true;
    }
    return false;
}

bool VietnameseWordList::canBecome(std::span<const Letter> letters, std::optional<Tone> tone) const {
    for (const Entry& entry : entries) {
        if (entry.letters.size() < letters.size())
            continue;
        if (tone && tone != entry.tone)
            continue;
        bool all = true;
        for (std::size_t i = 0; i < letters.size() && all; ++i)
            all = canBecomeLetter(letters[i], entry.letters[i]);
        if (all)
            return true;
    }
    return false;
}

} // namespace brelin
