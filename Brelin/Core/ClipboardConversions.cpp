/*
 * Connects the menu's two functions to ClipboardConverter and lays out its conversions as menu
 * entries.
 */
#include "Brelin/Core/ClipboardConversions.h"

namespace brelin {

ClipboardConversions ClipboardConversions::converter() {
    return {
        [] {
            const auto& offered = ClipboardConverter::conversions();
            return std::vector<ClipboardConversion>(offered.begin(), offered.end());
        },
        [](Pasteboard& pasteboard, const ClipboardConversion& conversion) {
            return ClipboardConverter::convert(pasteboard, conversion);
        },
    };
}

std::vector<std::optional<ClipboardConversion>>
clipboardMenuEntries(const std::vector<ClipboardConversion>& conversions) {
    std::vector<std::optional<ClipboardConversion>> entries;
    bool separated = false;
    for (const ClipboardConversion& conversion : conversions) {
        // The first conversion out of Unicode brings the one separator: four into Unicode and four
        // out make nine entries, with none at index 4. A list that starts with Unicode as source
        // gets no separator on top.
        if (!separated && conversion.source == TextEncoding::unicode) {
            separated = true;
            if (!entries.empty())
                entries.emplace_back(std::nullopt);
        }
        entries.emplace_back(conversion);
    }
    return entries;
}

} // namespace brelin
