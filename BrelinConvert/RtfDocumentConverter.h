#pragma once

#include "BrelinConvert/FontMap.h"
#include "BrelinConvert/RtfError.h"
#include "BrelinConvert/RtfLexer.h"
#include "BrelinEngine/TextEncoding.h"

#include <expected>
#include <functional>
#include <string>
#include <string_view>

namespace brelin::RtfDocumentConverter {

// Takes the next piece of a converted document: nothing, or the errno value when it cannot be
// written.
using Write = std::function<std::expected<void, int>(std::string_view piece)>;

// Converts the text of an RTF document from one encoding to another and leaves everything else as it
// was written: groups, control words, paragraph and section formatting, tables, lists, pictures,
// field instructions, style sheets, document information, every ignorable destination and any bytes
// around the document are copied byte for byte. Each stretch of text between two control words or
// group marks (which is where a run's formatting can change) is converted on its own; fonts named in
// the font table are replaced through `fonts`, and text in a font that draws capitals only is
// upper-cased. Text in symbol fonts is not touched.
//
// Text read as a legacy encoding takes each byte (8-bit or \'hh) as the character with its number;
// \uN characters of Windows-1252's upper half count as their byte. Text read as Unicode decodes
// bytes through the document's or the font's code page, as the RTF reader does. Converted text is
// written as ASCII, \uN escapes (Unicode targets) or \'hh bytes (legacy targets).
//
// The document is read from the lexer and written through `write` piece by piece, in memory bounded
// whatever its size: a stretch of text longer than `limits.part` is converted in parts cut after a
// space, and one that has no space to cut at within `limits.longest` is refused (`longText`).
struct StretchLimits {
    std::size_t part = std::size_t{1} << 20;
    std::size_t longest = std::size_t{64} << 20;
};
std::expected<void, RtfError> convert(RtfLexer& lexer, TextEncoding source, TextEncoding target,
                                      const FontMap& fonts, const Write& write, StretchLimits limits = {});
// The same for a document held whole.
std::expected<std::string, RtfError> convert(std::string_view rtf, TextEncoding source, TextEncoding target,
                                             const FontMap& fonts);

// Appends to `text` the document's text as the converter would read it for a legacy source (every
// byte as the character with its number, other characters as they are, bytes of a Vietnamese code
// page (Windows-1258) as Unicode), until it holds about `limit` bytes or the document ends. Used to
// tell the encoding of the text; what was read stays in `text` when the document cannot be read
// to its end.
std::expected<void, RtfError> text(RtfLexer& lexer, std::size_t limit, std::string& text);
// The same for a document held whole.
std::expected<std::string, RtfError> text(std::string_view rtf, std::size_t limit);

} // namespace brelin::RtfDocumentConverter
