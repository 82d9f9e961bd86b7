#pragma once

#include "BrelinEngine/KeyAction.h"
#include "BrelinEngine/RawValue.h"

#include <array>
#include <string_view>

namespace brelin {

enum class InputMethod { telex, vni };

template <> struct EnumCases<InputMethod> {
    static constexpr std::array cases{InputMethod::telex, InputMethod::vni};
    static std::string_view rawValue(InputMethod method) {
        return method == InputMethod::vni ? "vni" : "telex";
    }
};

// The action of a (lower-case) key in the method's key map, or null when the key has none.
const KeyAction* action(InputMethod method, char32_t key);

// The number of keys in the method's key map.
std::size_t actionCount(InputMethod method);

// A Telex bracket key that types a horned vowel directly.
struct HornedBracket {
    char32_t base;
    bool isUppercase;
    bool operator==(const HornedBracket&) const = default;
};

// The horned vowel of a bracket key ([ ] { }), or null for any other key.
const HornedBracket* telexHornedBracket(char32_t key);

} // namespace brelin
