/*
 * Normalises, case-maps, classifies and compares UTF-8 text through ICU, answering for ASCII or
 * simple text first where it can. When ICU fails to normalise or to map case, the input comes back
 * unchanged, so callers receive text and no error. The property tests on a character judge its
 * first scalar, and the blank and white-space helpers rest on them. Folding for search chains
 * lower-casing, decomposition and the removal of marks, while ordering uses a collator built once,
 * with a plain comparison of lower-cased text behind it.
 */
#include "BrelinEngine/Unicode.h"

#include <memory>

#include <unicode/brkiter.h>
#include <unicode/bytestream.h>
#include <unicode/coll.h>
#include <unicode/normalizer2.h>
#include <unicode/ucasemap.h>
#include <unicode/uchar.h>
#include <unicode/utext.h>
#include <unicode/utf8.h>

namespace brelin::unicode {

namespace {

std::string normalize(const icu::Normalizer2* normalizer, std::string_view text) {
    // nfcInstance and nfdInstance drop their status, so a null pointer is how their failure
    // arrives here.
    if (normalizer == nullptr)
        return std::string(text);
    std::string out;
    out.reserve(text.size());
    icu::StringByteSink<std::string> sink(&out);
    UErrorCode status = U_ZERO_ERROR;
    normalizer->normalizeUTF8(0, icu::StringPiece(text.data(), static_cast<int32_t>(text.size())), sink,
                              nullptr, status);
    // After a failure `out` may hold part of the result, so it is discarded in favour of the
    // input.
    return U_SUCCESS(status) ? out : std::string(text);
}

// ICU owns the instance; callers must not delete it.
const icu::Normalizer2* nfcInstance() {
    UErrorCode status = U_ZERO_ERROR;
    return icu::Normalizer2::getNFCInstance(status);
}

const icu::Normalizer2* nfdInstance() {
    UErrorCode status = U_ZERO_ERROR;
    return icu::Normalizer2::getNFDInstance(status);
}

UCaseMap* rootCaseMap() {
    // Opened once per thread and closed by its deleter when the thread ends.
    thread_local std::unique_ptr<UCaseMap, void (*)(UCaseMap*)> map = [] {
        UErrorCode status = U_ZERO_ERROR;
        return std::unique_ptr<UCaseMap, void (*)(UCaseMap*)>(ucasemap_open("", 0, &status), ucasemap_close);
    }();
    return map.get();
}

using CaseFunction = int32_t (*)(const UCaseMap*, char*, int32_t, const char*, int32_t, UErrorCode*);

std::string mapCase(std::string_view text, CaseFunction function) {
    // Case mapping can lengthen text, so there are 8 spare bytes and a second attempt. Three
    // U+0390 take 6 bytes and get a buffer of 14, but their upper case needs 18; ICU reports that
    // length and the second round has exactly enough room.
    std::string out(text.size() + 8, '\0');
    for (int attempt = 0; attempt < 2; ++attempt) {
        UErrorCode status = U_ZERO_ERROR;
        int32_t length = function(rootCaseMap(), out.data(), static_cast<int32_t>(out.size()), text.data(),
                                  static_cast<int32_t>(text.size()), &status);
        // Overflow is itself a failure status, so it has to be tested before U_FAILURE.
        if (status == U_BUFFER_OVERFLOW_ERROR) {
            out.assign(static_cast<std::size_t>(length), '\0');
            continue;
        }
        // A result that fills the buffer exactly sets only a warning about the missing terminator,
        // which U_FAILURE does not count; the string keeps its own length.
        if (U_FAILURE(status))
            return std::string(text);
        out.resize(static_cast<std::size_t>(length));
        return out;
    }
    return std::string(text);
}

} // namespace

// --- normalisation -------------------------------------------------------------------------------

std::string nfc(std::string_view text) {
    if (isSimpleText(text))
        return std::string(text);
    return normalize(nfcInstance(), text);
}

std::string nfd(std::string_view text) {
    // isSimpleText would be too wide a test here: U+1EA1 is simple text, yet it decomposes into
    // "a" and a dot below.
    if (isAscii(text))
        return std::string(text);
    return normalize(nfdInstance(), text);
}

bool isNfc(std::string_view text) {
    if (isSimpleText(text))
        return true;
    const icu::Normalizer2* normalizer = nfcInstance();
    if (normalizer == nullptr)
        return false;
    UErrorCode status = U_ZERO_ERROR;
    bool result = normalizer->isNormalizedUTF8(
        icu::StringPiece(text.data(), static_cast<int32_t>(text.size())), status);
    // A failed check counts as not normalised, which sends canonicallyEqual on to the full
    // decomposition.
    return U_SUCCESS(status) && result;
}

bool canonicallyEqual(std::string_view a, std::string_view b) {
    if (a == b)
        return true;
    // Equivalent texts have the same form C, so two different texts already in that form cannot be
    // equivalent. U+00E9 against "e" plus U+0301 gets past this test, as the second is not in form
    // C, and both decompose to the same bytes.
    if (isNfc(a) && isNfc(b))
        return false;
    return nfd(a) == nfd(b);
}

// --- case mapping --------------------------------------------------------------------------------

std::string toUpper(std::string_view text) {
    // ASCII keeps its length and is changed in place; the full mapping may not, as "ß" becomes
    // "SS".
    if (isAscii(text)) {
        std::string out(text);
        for (char& c : out)
            if (c >= 'a' && c <= 'z')
                c = static_cast<char>(c - 'a' + 'A');
        return out;
    }
    return mapCase(text, ucasemap_utf8ToUpper);
}

std::string toLower(std::string_view text) {
    if (isAscii(text)) {
        std::string out(text);
        for (char& c : out)
            if (c >= 'A' && c <= 'Z')
                c = static_cast<char>(c - 'A' + 'a');
        return out;
    }
    return mapCase(text, ucasemap_utf8ToLower);
}

char32_t toLowerScalar(char32_t c) {
    if (c < 0x80)
        return (c >= U'A' && c <= U'Z') ? c - U'A' + U'a' : c;
    return static_cast<char32_t>(u_tolower(static_cast<UChar32>(c)));
}

char32_t toUpperScalar(char32_t c) {
    if (c < 0x80)
        return (c >= U'a' && c <= U'z') ? c - U'a' + U'A' : c;
    // Maps one scalar to one scalar, so U+00DF stays as it is here although toUpper turns it into
    // "SS".
    return static_cast<char32_t>(u_toupper(static_cast<UChar32>(c)));
}

// --- character properties ------------------------------------------------------------------------

bool isLetter(char32_t c) {
    if (c < 0x80)
        return isAsciiLetter(c);
    return u_isalpha(static_cast<UChar32>(c));
}

bool isNumber(char32_t c) {
    if (c < 0x80)
        return isAsciiDigit(c);
    // Any numeric type counts, so U+00BD (one half) is a number as well as the decimal digits.
    return u_getIntPropertyValue(static_cast<UChar32>(c), UCHAR_NUMERIC_TYPE) != U_NT_NONE;
}

bool isWhitespace(char32_t c) {
    if (c < 0x80)
        return c == U' ' || (c >= 0x09 && c <= 0x0D);
    // Follows the Unicode White_Space property, which includes the no-break space U+00A0.
    return u_isUWhiteSpace(static_cast<UChar32>(c));
}

bool isPunctuation(char32_t c) {
    return u_ispunct(static_cast<UChar32>(c));
}

bool isSymbol(char32_t c) {
    // Tests the general category, of which a scalar has just one, so nothing is both a symbol and
    // punctuation: "$" and "+" are symbols, "!" is punctuation.
    return (U_GET_GC_MASK(static_cast<UChar32>(c)) & U_GC_S_MASK) != 0;
}

bool isUppercaseLetter(char32_t c) {
    if (c < 0x80)
        return c >= U'A' && c <= U'Z';
    // The property alone also holds for U+2160, the Roman numeral one; u_isalpha leaves such
    // non-letters out.
    return u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_UPPERCASE) &&
           u_isalpha(static_cast<UChar32>(c));
}

bool isLetter(std::string_view character) {
    return isLetter(firstScalar(character));
}
bool isNumber(std::string_view character) {
    return isNumber(firstScalar(character));
}
// CR LF is judged by its CR, so the pair is white space.
bool isWhitespace(std::string_view character) {
    return isWhitespace(firstScalar(character));
}
bool isPunctuation(std::string_view character) {
    return isPunctuation(firstScalar(character));
}
bool isSymbol(std::string_view character) {
    return isSymbol(firstScalar(character));
}
bool isUppercaseLetter(std::string_view character) {
    return isUppercaseLetter(firstScalar(character));
}

bool isLowercaseLetter(char32_t c) {
    if (c < 0x80)
        return c >= U'a' && c <= U'z';
    return u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_LOWERCASE) &&
           u_isalpha(static_cast<UChar32>(c));
}

bool isLowercaseLetter(std::string_view character) {
    return isLowercaseLetter(firstScalar(character));
}

int displayWidth(std::string_view character) {
    char32_t c = firstScalar(character);
    // An empty text also ends here, since its first scalar is 0.
    if (c < 0x20 || c == 0x7F)
        return 0;
    if (c < 0x80)
        return 1;
    auto width = u_getIntPropertyValue(static_cast<UChar32>(c), UCHAR_EAST_ASIAN_WIDTH);
    // Characters of ambiguous East Asian width count as narrow.
    return (width == U_EA_WIDE || width == U_EA_FULLWIDTH) ? 2 : 1;
}

bool isBlank(std::string_view text) {
    bool blank = true;
    // The walk cannot be stopped early; once `blank` is false the remaining characters are merely
    // skipped.
    forEachGrapheme(text, [&](std::string_view character) { blank = blank && isWhitespace(character); });
    return blank;
}

std::string removingWhitespace(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    forEachGrapheme(text, [&](std::string_view character) {
        // Works on whole characters, so a space that carries a combining mark goes together with
        // its mark.
        if (!isWhitespace(character))
            out += character;
    });
    return out;
}

std::string_view trimmingWhitespace(std::string_view text) {
    std::size_t begin = 0;
    while (begin < text.size()) {
        std::size_t next = begin;
        if (!isWhitespace(nextScalar(text, next)))
            break;
        begin = next;
    }
    std::size_t end = text.size();
    while (end > begin) {
        std::size_t start = end - 1;
        // Continuation bytes have the form 10xxxxxx, so stepping back over them finds the lead
        // byte to decode from. For a trailing U+3000 (0xE3 0x80 0x80) `start` moves back two
        // bytes; it never passes `begin`.
        while (start > begin && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80)
            --start;
        std::size_t next = start;
        if (!isWhitespace(nextScalar(text, next)))
            break;
        end = start;
    }
    return text.substr(begin, end - begin);
}

std::string foldingCaseAndDiacritics(std::string_view text) {
    // Decomposing separates the accents from their letters, so the loop can drop them as
    // non-spacing marks: "Việt" becomes "việt", then "viet".
    std::string decomposed = nfd(toLower(text));
    std::string folded;
    folded.reserve(decomposed.size());
    std::size_t i = 0;
    while (i < decomposed.size()) {
        char32_t c = nextScalar(decomposed, i);
        if (u_charType(static_cast<UChar32>(c)) == U_NON_SPACING_MARK)
            continue;
        // đ has no canonical decomposition, so it is replaced by hand. Đ needs no case of its own
        // because lower-casing came first.
        appendScalar(folded, c == U'đ' ? U'd' : c);
    }
    return folded;
}

bool containsIgnoringCaseAndDiacritics(std::string_view text, std::string_view part) {
    // Searching bytes is enough: in well-formed UTF-8 a match cannot begin in the middle of a
    // scalar.
    return foldingCaseAndDiacritics(text).find(foldingCaseAndDiacritics(part)) != std::string::npos;
}

int compareCaseInsensitive(std::string_view a, std::string_view b) {
    // Secondary strength tells accents apart but not case. Built once; the program compares on one
    // thread only.
    static const std::unique_ptr<icu::Collator> collator = [] {
        UErrorCode status = U_ZERO_ERROR;
        // The C locale of a bare environment maps to en_US_POSIX, whose order is the code points'
        // (upper case before all lower case); people get the root order there instead.
        icu::Locale locale = icu::Locale::getDefault();
        if (std::string_view(locale.getVariant()) == "POSIX")
            locale = icu::Locale::getRoot();
        std::unique_ptr<icu::Collator> made(icu::Collator::createInstance(locale, status));
        // A failed build is kept as null, so every later call goes straight to the fallback. The
        // locale is likewise the one found at the first call.
        if (U_FAILURE(status))
            made.reset();
        else
            made->setStrength(icu::Collator::SECONDARY);
        return made;
    }();
    if (collator) {
        UErrorCode status = U_ZERO_ERROR;
        UCollationResult result =
            collator->compareUTF8(icu::StringPiece(a.data(), static_cast<int32_t>(a.size())),
                                  icu::StringPiece(b.data(), static_cast<int32_t>(b.size())), status);
        if (U_SUCCESS(status))
            return result;
    }
    // Orders by the UTF-8 bytes, which is code point order, so accented letters sort after "z"
    // here.
    return toLower(a).compare(toLower(b));
}

} // namespace brelin::unicode
