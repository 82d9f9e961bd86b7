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

// Unicode text (composed first) in the target encoding.
std::string encode(std::string_view text, TextEncoding target);

} // namespace brelin::TextConverter
