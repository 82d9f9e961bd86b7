// Feeds arbitrary bytes to the RTF document converter in both directions and checks that it ends,
// that what it writes is an RTF document again, that the output stays proportionate to the input,
// and that the RTF reader finds the same text in a document converted from Unicode to Unicode as in
// the original: the reader and the converter read a document alike. Read piece by piece, a document
// converts as when held whole.

#include "BrelinConvert/RtfDocumentConverter.h"
#include "BrelinConvert/RtfReader.h"
#include "BrelinEngine/Unicode.h"
#include "tests/BrelinConvert/PieceByPiece.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace {

using brelin::TextEncoding;

void convertsLegibly(std::string_view bytes) {
    const brelin::FontMap fonts = brelin::FontMap::legacyToUnicode();
    for (auto [source, target] : {std::pair{TextEncoding::vniWindows, TextEncoding::unicode},
                                  std::pair{TextEncoding::unicode, TextEncoding::tcvn3},
                                  std::pair{TextEncoding::viqr, TextEncoding::unicodeDecomposed}}) {
        auto converted = brelin::RtfDocumentConverter::convert(bytes, source, target, fonts);
        if (converted &&
            (!brelin::RtfLexer::startsDocument(*converted) || converted->size() > 32 * bytes.size() + 64))
            __builtin_trap();
    }
}

// Composing or decomposing changes no text, so the reader's text of the converted document must be
// canonically equal to its text of the original.
void keepsTheText(std::string_view bytes) {
    std::optional<brelin::RichText> original = brelin::RtfReader::read(bytes);
    for (TextEncoding target : {TextEncoding::unicode, TextEncoding::unicodeDecomposed}) {
        auto converted = brelin::RtfDocumentConverter::convert(bytes, TextEncoding::unicode, target, {});
        if (converted.has_value() != original.has_value())
            __builtin_trap();
        if (!converted)
            continue;
        std::optional<brelin::RichText> again = brelin::RtfReader::read(*converted);
        if (!again || brelin::unicode::nfc(again->string()) != brelin::unicode::nfc(original->string()))
            __builtin_trap();
    }
}

// Read a few bytes at a time, as from a pipe, a document converts exactly as when held whole.
void convertsAlikeInPieces(std::string_view bytes) {
    auto whole =
        brelin::RtfDocumentConverter::convert(bytes, TextEncoding::vniWindows, TextEncoding::unicode, {});
    brelin::RtfLexer lexer(brelin::testing::readingInPieces(std::string(bytes), 7));
    std::string pieces;
    auto converted =
        brelin::RtfDocumentConverter::convert(lexer, TextEncoding::vniWindows, TextEncoding::unicode, {},
                                              [&pieces](std::string_view piece) -> std::expected<void, int> {
                                                  pieces += piece;
                                                  return {};
                                              });
    if (whole.has_value() != converted.has_value() || (whole && *whole != pieces) ||
        (!whole && whole.error() != converted.error()))
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    convertsLegibly(bytes);
    keepsTheText(bytes);
    convertsAlikeInPieces(bytes);
    (void)brelin::RtfDocumentConverter::text(bytes, 1 << 16);
    return 0;
}
