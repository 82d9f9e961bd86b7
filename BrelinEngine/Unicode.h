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
// The inverse of `fromLatin1`: each scalar up to U+00FF becomes the byte with its number; a scalar
// above it has no such byte and keeps its UTF-8 bytes.
std::string toLatin1(std::string_view text);
// The scalar at byte `i` of text already known to be well-formed, moving `i` past it.
inline char32_t nextValidScalar(std::string_view text, std::size_t& i) {
    auto lead = static_cast<unsigned char>(text[i]);
    if (lead < 0x80) {
        ++i;
        return lead;
    }
    auto follow = [&](std::size_t k) {
        return static_cast<char32_t>(static_cast<unsigned char>(text[i + k]) & 0x3F);
    };
    char32_t c;
    if (lead < 0xE0) {
        c = (static_cast<char32_t>(lead & 0x1F) << 6) | follow(1);
        i += 2;
    } else if (lead < 0xF0) {
        c = (static_cast<char32_t>(lead & 0x0F) << 12) | (follow(1) << 6) | follow(2);
        i += 3;
    } else {
        c = (static_cast<char32_t>(lead & 0x07) << 18) | (follow(1) << 12) | (follow(2) << 6) | follow(3);
        i += 4;
    }
    return c;
}
// True when every scalar of the (well-formed) text is at most U+00FF.
bool isLatin1(std::string_view text);
// Decodes the scalar that starts at byte `i` and moves `i` past it; an ill-formed sequence gives
// U+FFFD and moves past the bytes that form it.
char32_t nextScalar(std::string_view text, std::size_t& i);

bool isAscii(std::string_view text);
// True when the bytes are well-formed UTF-8; otherwise `errorOffset` (if given) receives the offset
// of the first byte that is not.
bool isValidUtf8(std::string_view bytes, std::size_t* errorOffset = nullptr);
// The length of the bytes without a UTF-8 sequence cut short at their end (as a read of a part of
// a file may leave it).
std::size_t lengthWithoutCutSequence(std::string_view bytes);
// The UTF-8 of UTF-16 code units read from `bytes` in the given byte order; no value for an odd
// number of bytes or an unpaired surrogate.
std::optional<std::string> fromUtf16(std::string_view bytes, bool bigEndian);

// --- grapheme clusters ---------------------------------------------------------------------------

// True when the text is well-formed and every scalar in it is a character of its own (apart from the
// CR LF pair): no combining marks, no scripts that join scalars. Such text is also in form C.
bool isSimpleText(std::string_view text);

// One character of a text: its bytes and, when it is a single scalar, that scalar (0 otherwise).
struct Character {
    std::string_view text;
    char32_t scalar = 0;
};

// Calls `visit(Character)` with each character of the text, in order. Simple text is walked scalar by
// scalar without the break iterator, which is what keeps the converters fast on ordinary text.
template <typename Visit> void forEachCharacter(std::string_view text, Visit&& visit);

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
// The value of an ASCII hexadecimal digit (either case), or -1 for any other character.
constexpr int hexDigitValue(char32_t c) {
    if (c >= '0' && c <= '9')
        return static_cast<int>(c - '0');
    if (c >= 'a' && c <= 'f')
        return static_cast<int>(c - 'a' + 10);
    if (c >= 'A' && c <= 'F')
        return static_cast<int>(c - 'A' + 10);
    return -1;
}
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

template <typename Visit> void forEachCharacter(std::string_view text, Visit&& visit) {
    if (!isSimpleText(text)) {
        forEachGrapheme(text, [&](std::string_view g) { visit(Character{g, onlyScalar(g).value_or(0)}); });
        return;
    }
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t start = i;
        char32_t c = nextValidScalar(text, i);
        if (c == U'\r' && i < text.size() && text[i] == '\n') {
            ++i;
            c = 0;
        }
        visit(Character{text.substr(start, i - start), c});
    }
}

// --- UTF-16 --------------------------------------------------------------------------------------
// For platform text that counts UTF-16 code units; ill-formed input becomes U+FFFD.

std::u16string toUtf16(std::string_view text);
std::string fromUtf16(std::u16string_view text);
std::size_t utf16Length(std::string_view text);

} // namespace brelin::unicode
