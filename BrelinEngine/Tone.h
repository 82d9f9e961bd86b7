#pragma once

#include <array>

namespace brelin {

// The five tones; the level tone is the absence of a tone (an empty optional).
enum class Tone { acute, grave, hook, tilde, dot };

inline constexpr std::array<Tone, 5> allTones{Tone::acute, Tone::grave, Tone::hook, Tone::tilde, Tone::dot};

// The combining character that draws the tone after the letter carrying it.
constexpr char32_t combiningCharacter(Tone tone) {
    switch (tone) {
    case Tone::acute:
        return 0x0301;
    case Tone::grave:
        return 0x0300;
    case Tone::hook:
        return 0x0309;
    case Tone::tilde:
        return 0x0303;
    case Tone::dot:
        return 0x0323;
    }
    return 0;
}

} // namespace brelin
