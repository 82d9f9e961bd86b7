#pragma once

#include "Brelin/Core/AppInfo.h"

#include <optional>
#include <string>
#include <vector>

namespace brelin {

// The "Giới thiệu" tab, from the application's facts.
struct AboutSection {
    struct Row {
        std::string label;
        std::string value;
        bool isEmphasized = false;
        bool operator==(const Row&) const = default;
    };

    static constexpr std::string_view tagline = "Bộ gõ tiếng Việt cho Linux";
    // The footer: the leading text, the symbol, the trailing text.
    static constexpr std::string_view footerLeading = "Made with ";
    static constexpr std::string_view footerSymbol = "heart.fill";
    static constexpr std::string_view footerTrailing = " in Việt Nam";
    static constexpr std::string_view footerAccessibilityLabel = "Made with love in Việt Nam";

    AppInfo info;

    std::string logoAccessibilityLabel() const { return "Logo " + info.name; }
    // "Phiên bản …", when the version is known.
    std::optional<std::string> versionText() const;
    std::vector<Row> rows() const;
};

} // namespace brelin
