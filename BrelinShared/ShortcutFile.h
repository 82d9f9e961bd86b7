#pragma once

// The plain-text exchange format of the shortcut list: one shortcut a line, the abbreviation, a tab
// and the expansion. Files written by hand may use a colon as the separator; lines beginning with "#"
// are comments.
//
// Both fields are escaped so that a line holds no raw tab but the separator and nothing the reader
// takes for a line break: \\ \t \n \r, and \uXXXX (four hex digits) for the other line breaks
// (U+000B, U+000C, U+0085, U+2028, U+2029) and for U+FEFF, which the reader drops. A key beginning
// with "#" is written as \#. Reading, a backslash before any other character gives that character.

#include "BrelinShared/Shortcut.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brelin::ShortcutFile {

// The file text (UTF-8, every line ended by a line feed) of the records whose key and expansion are
// both non-empty, in order.
std::string serialize(const std::vector<Shortcut>& shortcuts);

// The text of a file's bytes: UTF-16 in the byte order of a leading FF FE or FE FF mark, otherwise
// UTF-8 (a leading UTF-8 mark is dropped); no value when the bytes do not decode, or when they begin
// with a UTF-32 mark (FF FE 00 00 or 00 00 FE FF).
std::optional<std::string> text(std::string_view bytes);

// The shortcuts read from the text, in file order, each with a fresh identifier. Lines that do not
// fit are skipped; duplicate keys are all kept.
std::vector<Shortcut> parse(std::string_view text);

// The existing list with each imported shortcut applied in order: an existing record with exactly the
// same key takes the imported expansion (keeping its id and place), otherwise the import is appended.
std::vector<Shortcut> merge(const std::vector<Shortcut>& imported, std::vector<Shortcut> existing);

} // namespace brelin::ShortcutFile
