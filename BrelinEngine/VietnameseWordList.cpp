#include "BrelinEngine/VietnameseWordList.h"

#include "BrelinEngine/Unicode.h"
#include "BrelinEngine/VietnameseCharacters.h"
#include "BrelinEngine/WordListNormalization.h"

#include <array>

namespace brelin {

namespace {

constexpr std::array<std::optional<Mark>, 5> everyMark{std::nullopt, Mark::circumflex, Mark::breve,
                                                       Mark::horn, Mark::stroke};
constexpr std::uint8_t everyTone = 0x3F;

// One bit for the level tone (no tone) and one for each of the five tones.
std::uint8_t toneBit(std::optional<Tone> tone) {
    return static_cast<std::uint8_t>(1u << (tone ? 1 + static_cast<unsigned>(*tone) : 0));
}

std::uint64_t childKey(std::uint32_t node, char32_t base, std::optional<Mark> mark) {
    std::uint64_t markCode = mark ? 1 + static_cast<std::uint64_t>(*mark) : 0;
    return std::uint64_t{node} << 24 | std::uint64_t{base} << 3 | markCode;
}

} // namespace

VietnameseWordList::Index::Index(std::vector<Entry> list) : entries(std::move(list)) {
    for (const Entry& entry : entries) {
        std::uint8_t bit = toneBit(entry.tone);
        std::uint32_t node = 0;
        reachableTones[0] |= bit;
        for (const Letter& letter : entry.letters) {
            auto [it, added] = children.try_emplace(childKey(node, letter.base, letter.mark),
                                                    static_cast<std::uint32_t>(endingTones.size()));
            if (added) {
                endingTones.push_back(0);
                reachableTones.push_back(0);
            }
            node = it->second;
            reachableTones[node] |= bit;
        }
        endingTones[node] |= bit;
    }
}

std::optional<std::uint32_t> VietnameseWordList::Index::child(std::uint32_t node, char32_t base,
                                                              std::optional<Mark> mark) const {
    auto it = children.find(childKey(node, base, mark));
    return it == children.end() ? std::nullopt : std::optional(it->second);
}

// An unmarked typed letter may still receive the entry's mark, so it follows every marked form of its
// base; a marked one must already have the entry's mark. Walked with a stack of its own, so that a
// long word cannot exhaust the call stack.
bool VietnameseWordList::Index::anyBecomes(std::uint32_t root, std::span<const Letter> letters,
                                           std::uint8_t tones) const {
    std::vector<std::pair<std::uint32_t, std::size_t>> pending{{root, 0}}; // node, letters matched
    while (!pending.empty()) {
        auto [node, matched] = pending.back();
        pending.pop_back();
        if (matched == letters.size()) {
            if ((reachableTones[node] & tones) != 0)
                return true;
            continue;
        }
        const Letter& typed = letters[matched];
        for (std::optional<Mark> mark : everyMark)
            if (!typed.mark || mark == typed.mark)
                if (auto next = child(node, typed.base, mark))
                    pending.emplace_back(*next, matched + 1);
    }
    return false;
}

VietnameseWordList::VietnameseWordList(const std::vector<std::string>& texts) {
    std::vector<Entry> entries;
    for (const std::string& word : WordListNormalization::words(texts))
        if (auto entry = parseWord(word))
            entries.push_back(std::move(*entry));
    if (!entries.empty())
        index_ = Index(std::move(entries));
}

VietnameseWordList VietnameseWordList::fromEntries(std::vector<Entry> entries) {
    VietnameseWordList list;
    if (!entries.empty())
        list.index_ = Index(std::move(entries));
    return list;
}

// Simple text is already composed, so its characters of one scalar are looked up by that scalar
// without normalising each again: lists hold tens of thousands of words.
std::optional<VietnameseWordList::Entry> VietnameseWordList::parseWord(std::string_view word) {
    Entry entry;
    entry.letters.reserve(word.size());
    bool valid = true;
    bool simple = unicode::isSimpleText(word);
    unicode::forEachCharacter(word, [&](const unicode::Character& character) {
        if (!valid)
            return;
        auto parsed = simple && character.scalar != 0 ? VietnameseCharacters::parse(character.scalar)
                                                      : VietnameseCharacters::parse(character.text);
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
    const Index& index = *index_;
    std::uint32_t node = 0;
    for (const Letter& letter : letters) {
        auto next = index.child(node, letter.base, letter.mark);
        if (!next)
            return false;
        node = *next;
    }
    return (index.endingTones[node] & toneBit(tone)) != 0;
}

// A typed tone must be the entry's; a word typed without tone may still take any.
bool VietnameseWordList::canBecome(std::span<const Letter> letters, std::optional<Tone> tone) const {
    return index_->anyBecomes(0, letters, tone ? toneBit(tone) : everyTone);
}

} // namespace brelin
