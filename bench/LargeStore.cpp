/*
 * Builds benchmark data from a size index: the two count tables give list lengths, and the
 * generators derive each text from its position. Texts therefore repeat between calls, while the
 * random ids differ.
 */
#include "LargeStore.h"

#include <vector>

namespace brelin::bench {

namespace {

// Both tables are indexed by store size without a bounds check, so each needs `storeSizes`
// entries.
constexpr int shortcutCounts[] = {0, 10'000, 100'000};
constexpr int wordCounts[] = {0, 0, 50'000};

std::vector<Shortcut> shortcuts(int count) {
    std::vector<Shortcut> list;
    list.reserve(count);
    for (int i = 0; i < count; ++i)
        list.push_back({Uuid::random(), "gt" + std::to_string(i), "Nội dung gõ tắt số " + std::to_string(i)});
    return list;
}

std::vector<DictionaryWord> words(int count, bool kept) {
    std::vector<DictionaryWord> list;
    list.reserve(count);
    for (int i = 0; i < count; ++i)
        list.push_back({Uuid::random(), kept ? keptWord(i) : "lit" + std::to_string(i)});
    return list;
}

} // namespace

// Distinct words, since "kr" starts no syllable.
std::string keptWord(int index) {
    static const char* const letters[] = {"a", "â", "ă", "e", "ê", "i", "o", "ô",
                                          "ơ", "u", "ư", "y", "n", "m", "đ", "g"};
    std::string word = "kr";
    // Writes the index as four base-16 digits, lowest first: 777 gives 9, 0, 3, 0, hence "kruaea".
    // Words repeat from index 65536 on, so word counts must stay within that.
    for (int digit = 0; digit < 4; ++digit, index /= 16)
        word += letters[index % 16];
    return word;
}

std::vector<DictionaryWord> keptWords(int size) {
    return words(wordCounts[size], true);
}

void fillStore(Preferences& preferences, int size) {
    preferences.setShortcuts(shortcuts(shortcutCounts[size]));
    preferences.setKeptWords(keptWords(size));
    preferences.setLiteralWords(words(wordCounts[size], false));
}

std::string storeLabel(int size) {
    return std::to_string(shortcutCounts[size]) + " shortcuts, " + std::to_string(wordCounts[size]) +
           " kept, " + std::to_string(wordCounts[size]) + " literal";
}

} // namespace brelin::bench
