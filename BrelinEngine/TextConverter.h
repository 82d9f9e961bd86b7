#pragma once

#include "BrelinEngine/TextEncoding.h"

#include <string>
#include <string_view>

namespace brelin::TextConverter {

// The text from one encoding in another, always by way of composed Unicode. Never fails: what an
// encoding cannot express passes through unchanged.
std::string convert(std::string_view text, TextEncoding source, TextEncoding target);

// The text from the source encoding as composed Unicode.
std::string decode(std::string_view text, TextEncoding source);
// The same for a legacy source (vniWindows, tcvn3) given as its bytes:
// decodeBytes(b, source) == decode(unicode::fromLatin1(b), source), in one pass.
std::string decodeBytes(std::string_view bytes, TextEncoding source);

// Unicode text (composed first) in the target encoding.
std::string encode(std::string_view text, TextEncoding target);

} // namespace brelin::TextConverter
