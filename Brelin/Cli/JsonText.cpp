/*
 * Writes text as a quoted JSON literal, one Unicode scalar at a time.
 */
#include "Brelin/Cli/JsonText.h"

#include "BrelinEngine/Unicode.h"

#include <cstdio>

namespace brelin::cli {

namespace {

// The unit must fit four hex digits: with the backslash, the u and the closing null that fills 7
// of the 8 bytes.
void appendEscape(std::string& out, unsigned unit) {
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "\\u%04x", unit);
    out += buffer;
}

} // namespace

std::string jsonString(std::string_view text) {
    std::string out = "\"";
    for (char32_t c : unicode::scalars(text)) {
        // Tested before the printable range, which contains both characters.
        if (c == U'"' || c == U'\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c >= 0x20 && c < 0x7F) {
            out += static_cast<char>(c);
        } else if (c > 0xFFFF) {
            // U+1F600 leaves 0xF600, whose upper bits give D83D and lower ten bits DE00.
            unsigned v = c - 0x10000;
            appendEscape(out, 0xD800 + (v >> 10));
            appendEscape(out, 0xDC00 + (v & 0x3FF));
        } else {
            appendEscape(out, c);
        }
    }
    return out + "\"";
}

} // namespace brelin::cli
