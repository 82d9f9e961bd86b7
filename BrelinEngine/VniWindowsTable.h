#pragma once

#include <optional>
#include <string>
#include <unordered_map>

namespace brelin::VniWindowsTable {

// Each Vietnamese letter that carries a mark or a tone (a precomposed scalar) → its VNI Windows form:
// one or two characters U+0000–U+00FF, as UTF-8. 134 entries, lower and upper case.
const std::unordered_map<char32_t, std::string>& encoded();

} // namespace brelin::VniWindowsTable
