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
    for (std::string& word : WordListNormalization::words(literalWords))
        this->literalWords.insert(std::move(word));
}

Configuration Configuration::standard() {
    return Configuration(InputMethod::telex, true, false, ShortcutTable(), VietnameseWordList(), {}, true,
                         false, true, false, false);
}

} // namespace brelin
