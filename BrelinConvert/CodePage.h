#pragma once

#include <cstdint>

namespace brelin::CodePage {

// The single-byte Windows code pages that RTF text may be written in. Windows-1252 is RTF's
// default; Windows-1258 is the Vietnamese one.
constexpr int windows1252 = 1252;
constexpr int windows1258 = 1258;

// The font character sets (\fcharset) that name a code page: ANSI, which is Windows-1252 whatever the
// document's code page, Vietnamese (Windows-1258), and Symbol, whose text is not letters at all.
constexpr int ansiCharset = 0;
constexpr int symbolCharset = 2;
constexpr int vietnameseCharset = 163;

bool isSupported(int codePage);

// The scalar of one byte in the code page; a code page that is not supported reads as
// Windows-1252. Bytes the code page leaves undefined keep their own number, as Windows does.
// Windows-1258 gives combining marks for the tone bytes (0xCC, 0xD2, 0xDE, 0xEC, 0xF2), which
// attach to the letter before them.
char32_t decode(int codePage, std::uint8_t byte);

} // namespace brelin::CodePage
