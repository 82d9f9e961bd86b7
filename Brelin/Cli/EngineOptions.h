#pragma once

#include "BrelinEngine/Calendar.h"
#include "BrelinEngine/Configuration.h"
#include "BrelinEngine/OutputEncoding.h"
#include "BrelinShared/Preferences.h"

#include <CLI/CLI.hpp>

#include <optional>
#include <string>
#include <vector>

namespace brelin::cli {

// The options shared by the typing subcommands, one per engine setting, plus the output encoding
// and a fixed clock. What is not given keeps its stored value.
struct EngineOptions {
    std::optional<InputMethod> method;
    std::optional<bool> checksSpelling, usesModernTonePlacement, convertsStandaloneW, strokesOnlyAdjacentD,
        cancelsMarkOnRepeat, bracketsTypeHornedVowels, capitalizesSentences;
    std::vector<std::string> shortcuts; // KEY=EXPANSION
    std::vector<std::string> keptWords, literalWords;
    OutputEncoding encoding = OutputEncoding::unicode;
    std::optional<Instant> now;

    void addTo(CLI::App& command);
    // The stored settings with the given options applied, in a store of their own that lives in
    // memory: what the subcommand changes there never reaches the user's settings.
    Preferences preferences() const;
    Configuration configuration() const { return preferences().configuration(); }
    Clock clock() const;
};

} // namespace brelin::cli
