#pragma once

#include "BrelinEngine/InputMethod.h"
#include "BrelinEngine/SharedValue.h"
#include "BrelinEngine/ShortcutTable.h"
#include "BrelinEngine/VietnameseWordList.h"

#include <string>
#include <unordered_set>
#include <vector>

namespace brelin {

// Everything the user's settings tell the typing engine. Replaced as a whole, never modified by it.
// Copies share the user's lists, so copying one costs the same however long they are.
struct Configuration {
    InputMethod method;
    bool checksSpelling;
    bool usesModernTonePlacement;
    ShortcutTable shortcuts;
    VietnameseWordList keptWords;
    // Normalised: composed, lower case, one word each. Looked up at the end of every word.
    using WordSet = std::unordered_set<std::string>;
    SharedValue<WordSet> literalWords;
    bool convertsStandaloneW;
    bool strokesOnlyAdjacentD;
    bool cancelsMarkOnRepeat;
    bool bracketsTypeHornedVowels;
    bool capitalizesSentences;

    // All eleven fields in order; the literal words are given as texts and normalised here.
    Configuration(InputMethod method, bool checksSpelling, bool usesModernTonePlacement,
                  ShortcutTable shortcuts, VietnameseWordList keptWords,
                  const std::vector<std::string>& literalWords, bool convertsStandaloneW,
                  bool strokesOnlyAdjacentD, bool cancelsMarkOnRepeat, bool bracketsTypeHornedVowels,
                  bool capitalizesSentences);

    // The set of literal words that the initialiser makes of these texts.
    static WordSet literalWordSet(const std::vector<std::string>& texts);

    // The configuration of a user who has set nothing.
    static Configuration standard();

    bool operator==(const Configuration&) const = default;
};

} // namespace brelin
