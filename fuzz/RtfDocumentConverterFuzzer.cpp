// Feeds arbitrary bytes to the RTF document converter in both directions and checks that it ends,
// that what it writes is an RTF document again, and that the output stays proportionate to the input.

#include "BrelinConvert/RtfDocumentConverter.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using brelin::TextEncoding;
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const brelin::FontMap fonts = brelin::FontMap::legacyToUnicode();
    for (auto [source, target] : {std::pair{TextEncoding::vniWindows, TextEncoding::unicode},
                                  std::pair{TextEncoding::unicode, TextEncoding::tcvn3},
                                  std::pair{TextEncoding::viqr, TextEncoding::unicodeDecomposed}}) {
        std::optional<std::string> converted =
            brelin::RtfDocumentConverter::convert(bytes, source, target, fonts);
        if (converted && (!converted->starts_with("{\\rtf") || converted->size() > 32 * size + 64))
            __builtin_trap();
    }
    (void)brelin::RtfDocumentConverter::text(bytes, 1 << 16);
    return 0;
}
