#pragma once

#include "BrelinEngine/Calendar.h"
#include "BrelinEngine/Configuration.h"
#include "BrelinEngine/OutputEncoding.h"

#include <CLI/CLI.hpp>

#include <optional>
#include <string>
#include <vector>

namespace brelin::cli {

// The settings the typing subcommands start from.
Configuration baseConfiguration();
bool baseRestoresKeysOnEscape();

// The options shared by the typing subcommands, one per engine setting, plus the output encoding
// and a fixed clock. What is not given keeps the value it has in the base configuration.
struct EngineOptions {
    std::optional<InputMethod> method;
    std::optional<bool> checksSpelling, usesModernTonePlacement, convertsStandaloneW, strokesOnlyAdjacentD,
        cancelsMarkOnRepeat, bracketsTypeHornedVowels, capitalizesSentences;
    std::vector<std::string> shortcuts; // KEY=EXPANSION
    std::vector<std::string> keptWords, literalWords;
    OutputEncoding encoding = OutputEncoding::unicode;
    std::optional<Instant> now;

    void addTo(CLI::App& command);
    // The base configuration with the given options applied.
    Configuration configuration(const Configuration& base) const;
    Clock clock() const;
};

} // namespace brelin::cli
