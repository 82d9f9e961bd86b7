#pragma once

#include "Brelin/Core/Theme.h"

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QString>

#include <string_view>

class QWidget;

namespace brelin::ViewStyle {

// The appearance of a palette: dark when its window colour is dark.
DynamicColor::Appearance appearance(const QPalette& palette);
bool isDark(const QPalette& palette);

// The shared colours resolved for a palette. Named system colours ("label", "systemOrange") follow
// the palette's appearance.
QColor color(const Color& color, const QPalette& palette);
QColor color(const DynamicColor& color, const QPalette& palette);
// The label colour at an opacity, and the colour of secondary texts.
QColor primary(const QPalette& palette, double opacity = 1);
QColor secondary(const QPalette& palette);
// The lines between rows.
QColor separator(const QPalette& palette);

// The desktop's font at `size` logical pixels (the sizes the windows are laid out in).
QFont font(double size, QFont::Weight weight = QFont::Normal);
inline QFont font(const Font& font, QFont::Weight weight = QFont::Normal) {
    return ViewStyle::font(font.size, weight);
}

inline QString text(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}
inline std::string utf8(const QString& text) {
    return text.toStdString();
}

} // namespace brelin::ViewStyle
