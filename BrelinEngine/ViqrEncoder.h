#pragma once

#include <string>
#include <string_view>

namespace brelin::ViqrEncoder {

// Composed Unicode text → VIQR, escaping with "\" every character the decoder would otherwise read
// as a modifier or as the start of "dd". Never fails.
std::string encode(std::string_view text);

} // namespace brelin::ViqrEncoder
