#pragma once

#include "BrelinConvert/RichText.h"

#include <optional>
#include <string_view>

namespace brelin::RtfReader {

// The text and character formatting of an RTF document: fonts, sizes, bold, italic, underline and
// colours, with paragraph marks as line feeds, \line as U+2028 and \tab as a tab. Pictures, headers,
// document information, style sheets and every ignorable destination are left out. Text in \'hh
// escapes and 8-bit bytes is decoded through the document's code page (\ansicpg; Windows-1252 by
// default), or through the code page of the font's character set where that is ANSI (Windows-1252)
// or Vietnamese (Windows-1258), or of its own \cpgN.
//
// No value when the data is not an RTF document that `RtfLexer` can read: it does not begin with
// "{\rtf" (after a byte-order mark, if any), its groups do not balance, or they nest deeper than
// any real document does.
std::optional<RichText> read(std::string_view data);

} // namespace brelin::RtfReader
