/*
 * Turns the shared colour and font descriptions into Qt values. Colours depend on the palette
 * passed in, so a caller must ask again when its palette changes.
 */
#include "Brelin/Qt/Views/ViewStyle.h"

#include <QApplication>
#include <QScreen>

namespace brelin::ViewStyle {

DynamicColor::Appearance appearance(const QPalette& palette) {
    // A lightness of exactly 0.5 counts as light.
    return palette.color(QPalette::Window).lightnessF() < 0.5 ? DynamicColor::Appearance::dark
                                                              : DynamicColor::Appearance::light;
}

bool isDark(const QPalette& palette) {
    return appearance(palette) == DynamicColor::Appearance::dark;
}

QColor color(const Color& color, const QPalette& palette) {
    QColor resolved;
    // Colours without a name use their own components. "label" and any other name but
    // "systemOrange" take the palette's text colour.
    if (!color.systemName)
        resolved = QColor::fromRgbF(static_cast<float>(color.red), static_cast<float>(color.green),
                                    static_cast<float>(color.blue));
    else if (*color.systemName == "systemOrange")
        resolved = isDark(palette) ? QColor(255, 159, 10) : QColor(255, 149, 0);
    else
        resolved = palette.color(QPalette::WindowText);
    // Opacities multiply, so 0.5 on a text colour of alpha 0.8 gives 0.4.
    resolved.setAlphaF(static_cast<float>(color.opacity * resolved.alphaF()));
    return resolved;
}

QColor color(const DynamicColor& dynamic, const QPalette& palette) {
    return color(dynamic.resolved(appearance(palette)), palette);
}

QColor primary(const QPalette& palette, double opacity) {
    return color(Color::system("label", opacity), palette);
}

QColor secondary(const QPalette& palette) {
    return primary(palette, isDark(palette) ? 0.55 : 0.5);
}

QColor separator(const QPalette& palette) {
    return primary(palette, isDark(palette) ? 0.14 : 0.1);
}

QFont font(double size, QFont::Weight weight) {
    QFont font = QApplication::font();
    // Qt wants points, 72 to the inch: 13 pixels at 96 dpi become 9.75 points. Without a screen,
    // 96 is assumed.
    double dpi = 96;
    if (QScreen* screen = QGuiApplication::primaryScreen())
        dpi = screen->logicalDotsPerInchY();
    font.setPointSizeF(size * 72.0 / dpi);
    font.setWeight(weight);
    return font;
}

} // namespace brelin::ViewStyle
