#pragma once

#include <optional>
#include <string>

namespace brelin {

// A colour: an sRGB value, or a colour the system names ("label", "systemOrange") at an opacity.
struct Color {
    double red = 0;
    double green = 0;
    double blue = 0;
    double opacity = 1;
    std::optional<std::string> systemName;

    static Color srgb(double red, double green, double blue, double opacity = 1) {
        return {red, green, blue, opacity, std::nullopt};
    }
    static Color system(std::string name, double opacity = 1) { return {0, 0, 0, opacity, std::move(name)}; }
    bool operator==(const Color&) const = default;
};

// A colour that follows the appearance: the dark one in a dark appearance, the light one otherwise.
struct DynamicColor {
    Color light;
    Color dark;

    enum class Appearance { light, dark };
    // `bestMatch` is the appearance the system finds closest, none when it finds none.
    const Color& resolved(std::optional<Appearance> bestMatch) const {
        return bestMatch == Appearance::dark ? dark : light;
    }
    bool operator==(const DynamicColor&) const = default;
};

struct Font {
    double size = 13;
    bool operator==(const Font&) const = default;
};

// The colours and fonts the settings window, onboarding and the notice share.
namespace Theme {
const DynamicColor& accentText();
const Color& controlTint();
const DynamicColor& cardFill();
const Color& barFill();
const Color& hairline();
const Color& active();
const Color& needsAttention();
const Font& titleFont();
const Font& captionFont();
} // namespace Theme

} // namespace brelin
