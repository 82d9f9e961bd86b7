#include "BrelinEngine/Configuration.h"

#include "BrelinEngine/WordListNormalization.h"

#include <algorithm>
#include <iterator>

namespace brelin {

Configuration::Configuration(InputMethod method, bool checksSpelling, bool usesModernTonePlacement,
                             ShortcutTable shortcuts, VietnameseWordList keptWords,
                             const std::vector<std::string>& literalWords, bool convertsStandaloneW,
                             bool strokesOnlyAdjacentD, bool cancelsMarkOnRepeat,
                             bool bracketsTypeHornedVowels, bool capitalizesSentences)
    : method(method), checksSpelling(checksSpelling), usesModernTonePlacement(usesModernTonePlacement),
      shortcuts(std::move(shortcuts)), keptWords(std::move(keptWords)),
      convertsStandaloneW(convertsStandaloneW), strokesOnlyAdjacentD(strokesOnlyAdjacentD),
      cancelsMarkOnRepeat(cancelsMarkOnRepeat), bracketsTypeHornedVowels(bracketsTypeHornedVowels),
      capitalizesSentences(capitalizesSentences) {
    if (!literalWords.empty())
        this->literalWords = literalWordSet(literalWords);
}

// Sorted first, so that the set is built in one pass from its end instead of searched for each word.
std::set<std::string> Configuration::literalWordSet(const std::vector<std::string>& texts) {
    std::vector<std::string> words = WordListNormalization::words(texts);
    std::ranges::sort(words);
    return std::set<std::string>(std::make_move_iterator(words.begin()),
                                 std::make_move_iterator(words.end()));
}

Configuration Configuration::standard() {
    return Configuration(InputMethod::telex, true, false, ShortcutTable(), VietnameseWordList(), {}, true,
                         false, true, false, false);
}

} // namespace brelin
