#include "Brelin/Core/ClipboardConversions.h"

namespace brelin {

// TODO(clipboard): point both at ClipboardConverter::conversions and ClipboardConverter::convert
// once the converter is merged; until then the list is the converter's and nothing is converted.
ClipboardConversions ClipboardConversions::converter() {
    return {
        [] {
            using enum TextEncoding;
            return std::vector<ClipboardConversion>{
                {tcvn3, unicode}, {vniWindows, unicode}, {viqr, unicode}, {unicodeDecomposed, unicode},
                {unicode, tcvn3}, {unicode, vniWindows}, {unicode, viqr}, {unicode, unicodeDecomposed},
            };
        },
        [](Pasteboard&, const ClipboardConversion&) { return false; },
    };
}

} // namespace brelin
