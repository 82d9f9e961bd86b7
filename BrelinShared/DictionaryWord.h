#pragma once

#include "BrelinShared/Uuid.h"

#include <string>

namespace brelin {

// One entry of the user's kept-word or literal-word list, as the user typed it (normalised only when
// the engine's list is built).
struct DictionaryWord {
    Uuid id;
    std::string text;

    // True when the text is empty or only white space.
    bool isBlank() const;

    bool operator==(const DictionaryWord&) const = default;
};

} // namespace brelin
