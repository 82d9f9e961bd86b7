/*
 * Binds the two functions of ClipboardConversions to ClipboardConverter's static methods, copying
 * the fixed array of conversions into the vector that the struct promises.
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

} // namespace brelin
