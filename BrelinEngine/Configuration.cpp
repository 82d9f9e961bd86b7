/*
 * Builds the settings value that the typing engine reads. The constructor stores ten settings as
 * given and passes the literal words through literalWordSet, so they are normalised once here and
 * not at each lookup.
 */
#include "BrelinEngine/Configuration.h"

#include "BrelinEngine/WordListNormalization.h"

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
    // The parameter hides the member of the same name, hence this->. With no texts the member
    // keeps its default value.
    if (!literalWords.empty())
        this->literalWords = literalWordSet(literalWords);
}

Configuration::WordSet Configuration::literalWordSet(const std::vector<std::string>& texts) {
    std::vector<std::string> normalised = WordListNormalization::words(texts);
    WordSet words;
    words.reserve(normalised.size());
    // Moving leaves the strings in the vector spent; a word that occurs twice ends up in the set
    // once.
    for (std::string& word : normalised)
        words.insert(std::move(word));
    return words;
}

Configuration Configuration::standard() {
    // Arguments are positional, so two swapped flags would still compile.
    return Configuration(InputMethod::telex, true, false, ShortcutTable(), VietnameseWordList(), {}, true,
                         false, true, false, false);
}

} // namespace brelin
