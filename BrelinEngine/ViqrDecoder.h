#pragma once

#include <string>
#include <string_view>

namespace brelin::ViqrDecoder {

// VIQR text → precomposed Unicode. Never fails: whatever is not a valid modifier stays as written.
std::string decode(std::string_view text);

} // namespace brelin::ViqrDecoder
