/*
 * Provides the two fixed keycap styles, a blue V for Vietnamese and a pink E for English, each
 * built on its first use and then shared by reference.
 */
#include "Brelin/Core/KeycapBadge.h"

namespace brelin {

const KeycapBadge::Style& KeycapBadge::Style::vietnamese() {
    static const Style style{"V", Color::srgb(0.24, 0.55, 0.96), Color::srgb(0.11, 0.38, 0.82),
                             Color::srgb(0.92, 0.95, 1.0), Color::srgb(0.07, 0.39, 0.88)};
    return style;
}

const KeycapBadge::Style& KeycapBadge::Style::english() {
    static const Style style{"E", Color::srgb(0.96, 0.38, 0.49), Color::srgb(0.84, 0.22, 0.36),
                             Color::srgb(1.0, 0.93, 0.94), Color::srgb(0.93, 0.20, 0.33)};
    return style;
}

} // namespace brelin
