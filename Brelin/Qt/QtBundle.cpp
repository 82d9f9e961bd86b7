#include "Brelin/Qt/QtBundle.h"

#include "Brelin/Qt/Views/KeycapPainter.h"

#include "BrelinShared/BrelinIdentity.h"

#include <QPainter>
#include <array>

#ifndef BRELIN_VERSION
#define BRELIN_VERSION "0.1"
#endif

namespace brelin {

namespace {

constexpr std::array<std::string_view, 3> imageNames{"AppIcon", "ModeVietnamese", "ModeEnglish"};

} // namespace

PropertyList::Dictionary QtBundle::infoDictionary() {
    PropertyList::Dictionary info;
    info.insert_or_assign("CFBundleName", PropertyList(std::string("Brelin")));
    info.insert_or_assign("CFBundleIdentifier", PropertyList(BrelinIdentity::bundleIdentifier));
    info.insert_or_assign("CFBundleShortVersionString", PropertyList(std::string(BRELIN_VERSION)));
    return info;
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

QIcon QtBundle::icon(std::string_view name) {
    QIcon icon;
    const KeycapBadge::Style& style =
        name == "ModeEnglish" ? KeycapBadge::Style::english() : KeycapBadge::Style::vietnamese();
    for (int side : {16, 22, 24, 32, 48, 64, 128})
        icon.addPixmap(keycapBadgePixmap(style, side));
    return icon;
}

} // namespace brelin
