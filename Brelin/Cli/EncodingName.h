#pragma once

#include "BrelinEngine/TextEncoding.h"

#include <optional>
#include <string>
#include <string_view>

namespace brelin::cli {

// The encoding a name on the command line stands for: its raw value or one of its friendly names
// (vni, tcvn, abc, utf8, utf-8, nfd), in any case.
std::optional<TextEncoding> encodingNamed(std::string_view name);

// The names for the help: "unicode (utf8, utf-8), unicodeDecomposed (nfd), …".
std::string encodingNames();

} // namespace brelin::cli
