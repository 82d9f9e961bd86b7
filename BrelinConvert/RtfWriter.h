#pragma once

#include "BrelinConvert/RichText.h"

#include <string>

namespace brelin::RtfWriter {

// An RTF document of the text: a font table and a colour table built from the runs, each run in a
// group of its own with its formatting spelled out, and everything outside printable ASCII as \uN
// escapes, so the document reads the same whatever the reader's code page. Line feeds become \par,
// U+2028 \line and tabs \tab; other control characters, carriage returns included, are escaped
// like any other character. `RtfReader::read` gives the same runs back.
std::string write(const RichText& text);

} // namespace brelin::RtfWriter
