#pragma once

#include "BrelinEngine/Tone.h"

#include <string>
#include <variant>

namespace brelin {

// What a key means in the current input method.
struct KeyAction {
    struct SetTone {
        Tone tone;
        bool operator==(const SetTone&) const = default;
    };
    // Put a circumflex on a vowel whose base is one of `bases`.
    struct Circumflex {
        std::u32string bases;
        bool contains(char32_t base) const { return bases.find(base) != std::u32string::npos; }
        bool operator==(const Circumflex&) const = default;
    };
    struct HornOrBreve {
        bool horn = false;
        bool breve = false;
        bool insertsStandaloneHorn = false; // with no vowel in the word the key may add a new ư
        bool operator==(const HornOrBreve&) const = default;
    };
    struct ClearTone {
        bool operator==(const ClearTone&) const = default;
    };
    struct Stroke {
        bool operator==(const Stroke&) const = default;
    };

    std::variant<SetTone, Circumflex, HornOrBreve, ClearTone, Stroke> value;

    bool operator==(const KeyAction&) const = default;
};

} // namespace brelin
