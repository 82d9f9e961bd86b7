/*
 * Judges whether letters can form one Vietnamese syllable and finds the letter that bears the
 * tone, working on the parts into which SyllableShape splits them. isPlausible() looks up the
 * initial and the coda exactly, then leaves the vowels to canCompleteNucleus(), which also accepts
 * unmarked vowels that could still take a mark. toneCarrierIndex() consults no table, so it gives
 * a position for implausible spellings too. The tables are built on first use and do not change
 * afterwards.
 */
#include "BrelinEngine/Orthography.h"

#include "BrelinEngine/SyllableShape.h"

#include <array>
#include <vector>

namespace brelin::Orthography {

namespace {

// An empty range gives the empty string, which the initials and codas both contain, so a syllable
// may lack either part.
std::u32string plainForms(std::span<const Letter> letters, IndexRange range) {
    std::u32string out;
    for (std::size_t i = range.lower; i < range.upper; ++i)
        out.push_back(letters[i].plain());
    return out;
}

// The character with its letter mark taken off: ă â → a, ê → e, ô ơ → o, ư → u.
char32_t withoutMark(char32_t c) {
    switch (c) {
    case U'ă':
    case U'â':
        return U'a';
    case U'ê':
        return U'e';
    case U'ô':
    case U'ơ':
        return U'o';
    case U'ư':
        return U'u';
    default:
        return c;
    }
}

// An unmarked o matches o, ô and ơ, but a letter that already has a mark matches only its own
// form: ô does not match ơ.
bool matches(const Letter& letter, char32_t c) {
    if (letter.plain() == c)
        return true;
    return !letter.mark && withoutMark(c) == letter.base;
}

// A table's entries by length, for a question asked at every mark and tone key.
using ByLength = std::array<std::vector<std::u32string>, 4>;

// The index is the entry's length, so entries of up to three letters are kept, enough for the
// longest nucleus.
ByLength byLength(const Table& table) {
    ByLength lengths;
    for (const std::u32string& entry : table)
        if (entry.size() < lengths.size())
            lengths[entry.size()].push_back(entry);
    return lengths;
}

// Every letter must match within the same candidate: "uo" matches both "uô" and "ươ". A run longer
// than three letters fails at once.
bool anyMatches(const ByLength& candidates, std::span<const Letter> letters, IndexRange nucleus) {
    if (nucleus.size() >= candidates.size())
        return false;
    for (const std::u32string& candidate : candidates[nucleus.size()]) {
        bool all = true;
        for (std::size_t k = 0; k < candidate.size() && all; ++k)
            all = matches(letters[nucleus.lower + k], candidate[k]);
        if (all)
            return true;
    }
    return false;
}

} // namespace

const Table& initials() {
    static const Table table{U"",  U"b",  U"c", U"ch", U"d", U"đ",  U"g",   U"gh", U"gi", U"h",
                             U"k", U"kh", U"l", U"m",  U"n", U"ng", U"ngh", U"nh", U"p",  U"ph",
                             U"q", U"qu", U"r", U"s",  U"t", U"th", U"tr",  U"v",  U"x"};
    return table;
}

const Table& codas() {
    static const Table table{U"", U"c", U"ch", U"k", U"m", U"n", U"ng", U"nh", U"p", U"t"};
    return table;
}

const Table& stopCodas() {
    static const Table table{U"c", U"ch", U"k", U"p", U"t"};
    return table;
}

const Table& closableNuclei() {
    static const Table table{U"a",  U"ă",  U"â",  U"e",  U"ê",  U"i",  U"o",  U"ô",
                             U"ơ",  U"u",  U"ư",  U"y",  U"iê", U"yê", U"oa", U"oă",
                             U"oe", U"oo", U"uâ", U"uê", U"uô", U"uy", U"ươ", U"uyê"};
    return table;
}

const Table& openNuclei() {
    static const Table table{U"ai",  U"ao",  U"au",  U"ay",  U"âu",  U"ây",  U"eo",  U"êu",
                             U"ia",  U"iu",  U"oi",  U"ôi",  U"ơi",  U"ua",  U"ui",  U"uơ",
                             U"ưa",  U"ưi",  U"ưu",  U"iêu", U"yêu", U"oai", U"oay", U"oao",
                             U"oeo", U"uây", U"uôi", U"uya", U"uyu", U"ươi", U"ươu", U"uêu"};
    return table;
}

const Table& nuclei() {
    static const Table table = [] {
        Table all = closableNuclei();
        all.insert(openNuclei().begin(), openNuclei().end());
        return all;
    }();
    return table;
}

// The rules run from strongest to weakest, and the result indexes the whole of letters, not the
// nucleus. A marked vowel outranks position, with ơ ahead of other marks.
std::optional<std::size_t> toneCarrierIndex(std::span<const Letter> letters, bool usesModernPlacement) {
    SyllableShape shape(letters);
    const IndexRange n = shape.nucleus;
    if (n.isEmpty())
        return std::nullopt;
    for (std::size_t i = n.upper; i-- > n.lower;)
        if (letters[i].plain() == U'ơ')
            return i;
    for (std::size_t i = n.upper; i-- > n.lower;)
        if (letters[i].mark)
            return i;
    if (n.size() == 1)
        return n.lower;
    // From here on no vowel has a mark. Three vowels put the tone on the second, as on the a of
    // "oai".
    if (n.size() >= 3)
        return n.lower + 1;
    // A coda also moves it to the second vowel: the a in "toan".
    if (!shape.coda.isEmpty())
        return n.lower + 1;
    // Only open oa, oe and uy depend on the setting: "hoa" takes the tone on a in modern placement
    // and on o otherwise. Other open pairs, such as "ai", use the first vowel.
    if (usesModernPlacement) {
        char32_t first = letters[n.lower].base, second = letters[n.lower + 1].base;
        if ((first == U'o' && (second == U'a' || second == U'e')) || (first == U'u' && second == U'y'))
            return n.lower + 1;
    }
    return n.lower;
}

// Letters without a vowel pass, so consonants alone are not refused here. With a coda only
// closable nuclei count: "ie" before t can become "iê", but "ai" before n fails.
bool canCompleteNucleus(std::span<const Letter> letters) {
    SyllableShape shape(letters);
    if (shape.nucleus.isEmpty())
        return true;
    static const ByLength anyNucleus = byLength(nuclei());
    static const ByLength closable = byLength(closableNuclei());
    return anyMatches(shape.coda.isEmpty() ? anyNucleus : closable, letters, shape.nucleus);
}

bool isPlausible(std::span<const Letter> letters, std::optional<Tone> tone) {
    SyllableShape shape(letters);
    // Vowels that resume after the coda mean more than one syllable.
    if (shape.hasVowelAfterCoda)
        return false;
    if (!initials().contains(plainForms(letters, shape.initial)))
        return false;
    std::u32string coda = plainForms(letters, shape.coda);
    if (!codas().contains(coda))
        return false;
    // An absent tone equals none of these, so "cat" passes without a tone but not with a grave.
    bool forbidsStop = tone == Tone::grave || tone == Tone::hook || tone == Tone::tilde;
    if (forbidsStop && stopCodas().contains(coda))
        return false;
    return canCompleteNucleus(letters);
}

} // namespace brelin::Orthography
