#pragma once

// The one door to the Unicode services: grapheme clusters, normalisation, case mapping and character
// properties. Text is UTF-8 everywhere; "character" means one extended grapheme cluster. Every
// operation has an ASCII fast path, because most keystrokes never need more.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brelin::unicode {

// --- scalars -------------------------------------------------------------------------------------

// The first scalar of the text (U+FFFD for an ill-formed sequence, 0 for an empty text).
char32_t firstScalar(std::string_view text);
// The scalar when the text is exactly one, else no value.
std::optional<char32_t> onlyScalar(std::string_view text);
// The scalars of the text; ill-formed sequences become U+FFFD.
std::u32string scalars(std::string_view text);
void appendScalar(std::string& out, char32_t scalar);
std::string fromScalar(char32_t scalar);
std::string fromScalars(std::u32string_view scalars);
// The UTF-8 of the Latin-1 characters of `bytes`: each byte becomes the scalar with its number.
std::string fromLatin1(std::string_view bytes);

bool isAscii(std::string_view text);
// True when the bytes are well-formed UTF-8; otherwise `errorOffset` (if given) receives the offset
// of the first byte that is not.
bool isValidUtf8(std::string_view bytes, std::size_t* errorOffset = nullptr);
// The UTF-8 of UTF-16 code units read from `bytes` in the given byte order; no value for an odd
// number of bytes or an unpaired surrogate.
std::optional<std::string> fromUtf16(std::string_view bytes, bool bigEndian);

// --- grapheme clusters ---------------------------------------------------------------------------

// The end of the character that starts at byte offset `start` (which must start one).
std::size_t nextGraphemeEnd(std::string_view text, std::size_t start);
// Calls `visit` with each character of the text, in order, as a view into it.
void forEachGrapheme(std::string_view text, const std::function<void(std::string_view)>& visit);
std::vector<std::string_view> graphemes(std::string_view text);
std::size_t graphemeCount(std::string_view text);
std::string_view firstGrapheme(std::string_view text);
std::string_view lastGrapheme(std::string_view text);
// The text without its first `count` characters (empty when it has fewer).
std::string_view dropFirstGraphemes(std::string_view text, std::size_t count);
// The text without its last character.
std::string_view dropLastGrapheme(std::string_view text);
bool isSingleGrapheme(std::string_view text);

// --- normalisation -------------------------------------------------------------------------------

std::string nfc(std::string_view text);
std::string nfd(std::string_view text);
bool isNfc(std::string_view text);
// Canonical equivalence: equal after canonical decomposition.
bool canonicallyEqual(std::string_view a, std::string_view b);

// --- case mapping (full mappings, root locale) ----------------------------------------------------

std::string toUpper(std::string_view text);
std::string toLower(std::string_view text);
char32_t toLowerScalar(char32_t scalar);
char32_t toUpperScalar(char32_t scalar);

// --- character properties ------------------------------------------------------------------------
// For a character (grapheme) the properties of its first scalar are used.

bool isLetter(char32_t scalar);
bool isNumber(char32_t scalar);
bool isWhitespace(char32_t scalar);
bool isPunctuation(char32_t scalar);
bool isSymbol(char32_t scalar);
bool isUppercaseLetter(char32_t scalar);
bool isLowercaseLetter(char32_t scalar);

bool isLetter(std::string_view character);
bool isNumber(std::string_view character);
bool isWhitespace(std::string_view character);
bool isPunctuation(std::string_view character);
bool isSymbol(std::string_view character);
bool isUppercaseLetter(std::string_view character);
bool isLowercaseLetter(std::string_view character);

// The columns a terminal gives the character: 2 for East Asian wide and full-width, 0 for control
// characters, otherwise 1.
int displayWidth(std::string_view character);

// True when the text is empty or every character of it is white space.
bool isBlank(std::string_view text);
// The text without any of its white-space characters.
std::string removingWhitespace(std::string_view text);

// The text without white space at either end.
std::string_view trimmingWhitespace(std::string_view text);

// --- comparison for people -----------------------------------------------------------------------

// The text folded for searching: without case and diacritics ("Việt Nam" and "viet nam" fold alike;
// đ folds to d).
std::string foldingCaseAndDiacritics(std::string_view text);
// True when `text` contains `part` once case and diacritics are ignored; an empty part is contained.
bool containsIgnoringCaseAndDiacritics(std::string_view text, std::string_view part);
// Orders two texts as the user's language sorts them, ignoring case: negative, zero or positive.
int compareCaseInsensitive(std::string_view a, std::string_view b);

inline bool isAsciiDigit(char32_t c) {
    return c >= U'0' && c <= U'9';
}
inline bool isAsciiLetter(char32_t c) {
    return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z');
}

// --- UTF-16 --------------------------------------------------------------------------------------
// For platform text that counts UTF-16 code units; ill-formed input becomes U+FFFD.

std::u16string toUtf16(std::string_view text);
std::string fromUtf16(std::u16string_view text);
std::size_t utf16Length(std::string_view text);

} // namespace brelin::unicode
