/*
 * Answers identity queries from constants and image queries with names alone; pixels come into
 * being when an icon is requested for a name, painted from a keycap style.
 */
#include "Brelin/Qt/QtBundle.h"

#include "Brelin/Qt/Views/KeycapPainter.h"

#include <QPainter>
#include <array>

#ifndef BRELIN_VERSION
#define BRELIN_VERSION "0.1"
#endif

namespace brelin {

namespace {

constexpr std::array<std::string_view, 3> imageNames{"AppIcon", "ModeVietnamese", "ModeEnglish"};

} // namespace

ApplicationFacts QtBundle::facts() {
    ApplicationFacts facts;
    facts.name = "Brelin";
    facts.version = BRELIN_VERSION;
    facts.requirement = "IBus 1.5 hoặc fcitx5";
    return facts;
}

std::optional<Image> QtBundle::image(std::string_view name) {
    for (std::string_view known : imageNames)
        if (known == name)
            return Image{std::string(name)};
    return std::nullopt;
}

Image QtBundle::applicationIcon() {
    return Image{"AppIcon"};
}

// Nothing is looked up in imageNames here: every name other than "ModeEnglish", "AppIcon"
// included, gets the Vietnamese keycap.
QIcon QtBundle::icon(std::string_view name) {
    QIcon icon;
    const KeycapBadge::Style& style =
        name == "ModeEnglish" ? KeycapBadge::Style::english() : KeycapBadge::Style::vietnamese();
    // Each size is painted separately, so the icon has sharp pixmaps to choose from instead of
    // stretching one.
    for (int side : {16, 22, 24, 32, 48, 64, 128})
        icon.addPixmap(keycapBadgePixmap(style, side));
    return icon;
}

} // namespace brelin
