#pragma once

#include <string>
#include <string_view>

namespace brelin::cli {

// The text as a JSON string literal in plain ASCII: every non-ASCII or control character is written
// as a \uXXXX escape (a surrogate pair above U+FFFF), so legacy-encoded text stays unambiguous.
std::string jsonString(std::string_view text);

} // namespace brelin::cli
