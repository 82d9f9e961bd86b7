#pragma once

#include "BrelinShared/Uuid.h"

#include <string>

namespace brelin {

// One stored text shortcut: the abbreviation and the text that replaces it, both as entered.
struct Shortcut {
    Uuid id;
    std::string key;
    std::string expansion; // may hold several lines and expansion variables

    // True when the key and the expansion are each empty or only white space.
    bool isBlank() const;

    bool operator==(const Shortcut&) const = default;
};

} // namespace brelin
