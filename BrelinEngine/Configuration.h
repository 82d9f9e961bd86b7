#pragma once

#include "BrelinEngine/InputMethod.h"
#include "BrelinEngine/ShortcutTable.h"
#include "BrelinEngine/VietnameseWordList.h"

#include <set>
#include <string>
#include <vector>

namespace brelin {

// Everything the user's settings tell the typing engine. Replaced as a whole, never modified by it.
struct Configuration {
    InputMethod method;
    bool checksSpelling;
    bool usesModernTonePlacement;
    ShortcutTable shortcuts;
    VietnameseWordList keptWords;
    std::set<std::string> literalWords; // normalised: composed, lower case, one word each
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

    // The configuration of a user who has set nothing.
    static Configuration standard();

    bool operator==(const Configuration&) const = default;
};

} // namespace brelin
