#pragma once

#include "BrelinConvert/FontMap.h"
#include "BrelinEngine/TextEncoding.h"

#include <optional>
#include <string>
#include <string_view>

namespace brelin::RtfDocumentConverter {

// Converts the text of an RTF document from one encoding to another and leaves everything else as it
// was written: groups, control words, paragraph and section formatting, tables, lists, pictures,
// field instructions, style sheets, document information and every ignorable destination are
// copied byte for byte. Each stretch of text between two control words or group marks
// (which is where a run's formatting can change) is converted on its own; fonts named in the font
// table are replaced through `fonts`, and text in a font that draws capitals only is upper-cased.
// Text in symbol fonts (character set 2) is not touched.
//
// Text read as a legacy encoding takes each byte (8-bit or \'hh) as the character with its number;
// \uN characters of Windows-1252's upper half count as their byte. Text read as Unicode decodes
// bytes through the document's or the font's code page, as the RTF reader does. Converted text is
// written as ASCII, \uN escapes (Unicode targets) or \'hh bytes (legacy targets).
//
// No value when the data is not an RTF document: it does not begin with "{\rtf" or its groups
// do not balance.
std::optional<std::string> convert(std::string_view rtf, TextEncoding source, TextEncoding target,
                                   const FontMap& fonts);

// The document's text as the converter would read it for a legacy source: every byte as the
// character with its number, other characters as they are, bytes of a Vietnamese code page
// (Windows-1258) as Unicode. Used to tell the encoding of the text. At most `limit` bytes.
std::optional<std::string> text(std::string_view rtf, std::size_t limit);

} // namespace brelin::RtfDocumentConverter
