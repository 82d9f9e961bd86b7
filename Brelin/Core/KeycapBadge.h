#pragma once

#include "Brelin/Core/Theme.h"

#include <string>

namespace brelin {

// The small V/E keycap of the notice, the settings window and onboarding.
struct KeycapBadge {
    struct Style {
        std::string letter;
        Color rim;
        Color lip;
        Color face;
        Color ink;

        static const Style& vietnamese();
        static const Style& english();
        bool operator==(const Style&) const = default;
    };

    Style style;
    bool operator==(const KeycapBadge&) const = default;
};

} // namespace brelin
