#pragma once

#include "BrelinShared/Preferences.h"

#include <string>
#include <vector>

namespace brelin::bench {

// The stores the benchmarks compare, by size:
//   0: nothing stored
//   1: 10 000 shortcuts
//   2: 100 000 shortcuts, 50 000 kept words and 50 000 literal words
constexpr int storeSizes = 3;

// The kept words of store `size`; each is `keptWord(index)`, a word of Vietnamese letters that the
// spelling check refuses.
std::vector<DictionaryWord> keptWords(int size);
std::string keptWord(int index);

// Fills the user's lists of `preferences` as store `size` holds them.
void fillStore(Preferences& preferences, int size);

// "100000 shortcuts, 50000 kept, 50000 literal".
std::string storeLabel(int size);

} // namespace brelin::bench
