/*
 * Builds each shared colour and font on the first call of its function and returns the same object
 * from then on, so the references stay valid and no other source file depends on initialisation
 * order.
 */
#include "Brelin/Core/Theme.h"

namespace brelin::Theme {

const DynamicColor& accentText() {
    static const DynamicColor color{Color::srgb(0.06, 0.33, 0.77), Color::srgb(0.47, 0.70, 1.0)};
    return color;
}

const Color& controlTint() {
    static const Color color = Color::srgb(0.07, 0.39, 0.88);
    return color;
}

const DynamicColor& cardFill() {
    // Nearly transparent, so the background shows through: black at 3.5 % in a light appearance,
    // white at 6 % in a dark one.
    static const DynamicColor color{Color::srgb(0, 0, 0, 0.035), Color::srgb(1, 1, 1, 0.06)};
    return color;
}

const Color& barFill() {
    static const Color color = Color::system("label", 0.03);
    return color;
}

const Color& hairline() {
    static const Color color = Color::system("label", 0.08);
    return color;
}

const Color& active() {
    static const Color color = Color::srgb(0.12, 0.62, 0.29);
    return color;
}

const Color& needsAttention() {
    static const Color color = Color::system("systemOrange");
    return color;
}

const Font& titleFont() {
    static const Font font{13};
    return font;
}

const Font& captionFont() {
    static const Font font{11.5};
    return font;
}

} // namespace brelin::Theme
