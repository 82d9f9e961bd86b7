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

constexpr char32_t replacementCharacter = 0xFFFD;

// Scalars below the combining marks, and the precomposed Latin letters, always stand alone as
// characters (apart from the CR LF pair); text made only of them needs no break iterator.
bool standsAlone(char32_t c) {
    return c < 0x300 || (c >= 0x1E00 && c <= 0x1EFF);
}

} // namespace

char32_t nextScalar(std::string_view text, std::size_t& i) {
    auto byte = static_cast<unsigned char>(text[i]);
    if (byte < 0x80) {
        ++i;
        return byte;
    }
    int32_t offset = static_cast<int32_t>(i);
    UChar32 c = 0;
    U8_NEXT(reinterpret_cast<const uint8_t*>(text.data()), offset, static_cast<int32_t>(text.size()), c);
    i = static_cast<std::size_t>(offset);
    return c < 0 ? replacementCharacter : static_cast<char32_t>(c);
}

bool isSimpleText(std::string_view text) {
    std::size_t i = 0;
    const std::size_t size = text.size();
    while (i < size) {
        auto lead = static_cast<unsigned char>(text[i]);
        if (lead < 0x80) {
            ++i;
            continue;
        }
        // Latin-1 and the Latin extensions below U+0300 are two bytes with a lead of 0xC2 to 0xCB;
        // checked here without decoding, as they are most of Vietnamese and legacy text.
        if (lead >= 0xC2 && lead <= 0xCB && i + 1 < size &&
            (static_cast<unsigned char>(text[i + 1]) & 0xC0) == 0x80) {
            i += 2;
            continue;
        }
        // So are the Vietnamese letters of U+1E00 to U+1EFF: 0xE1 0xB8..0xBB and one more byte.
        if (lead == 0xE1 && i + 2 < size && static_cast<unsigned char>(text[i + 1]) >= 0xB8 &&
            static_cast<unsigned char>(text[i + 1]) <= 0xBB &&
            (static_cast<unsigned char>(text[i + 2]) & 0xC0) == 0x80) {
            i += 3;
            continue;
        }
        char32_t c = nextScalar(text, i);
        if (c == replacementCharacter || !standsAlone(c))
            return false;
    }
    return true;
}

namespace {

void forEachSimpleGrapheme(std::string_view text, const std::function<void(std::string_view)>& visit) {
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t start = i;
        char32_t c = nextScalar(text, i);
        if (c == U'\r' && i < text.size() && text[i] == '\n')
            ++i;
        visit(text.substr(start, i - start));
    }
}

icu::BreakIterator& characterBreaks() {
    thread_local std::unique_ptr<icu::BreakIterator> iterator = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::BreakIterator> made(
            icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
        return made;
    }();
    return *iterator;
}

// Points the shared character break iterator at a text while it lives. The iterator keeps a shallow
// clone of the text, so it is pointed at an empty text before the characters can go away.
class CharacterBreaks {
public:
    explicit CharacterBreaks(std::string_view text) : breaks_(characterBreaks()) {
        utext_openUTF8(&text_, text.data(), static_cast<int64_t>(text.size()), &status_);
        breaks_.setText(&text_, status_);
    }
    CharacterBreaks(const CharacterBreaks&) = delete;
    CharacterBreaks& operator=(const CharacterBreaks&) = delete;
    ~CharacterBreaks() {
        UErrorCode status = U_ZERO_ERROR;
        UText empty = UTEXT_INITIALIZER;
        utext_openUTF8(&empty, "", 0, &status);
        breaks_.setText(&empty, status);
        utext_close(&empty);
        utext_close(&text_);
    }

    bool isValid() const { return U_SUCCESS(status_); }
    icu::BreakIterator* operator->() { return &breaks_; }

private:
    icu::BreakIterator& breaks_;
    UText text_ = UTEXT_INITIALIZER;
    UErrorCode status_ = U_ZERO_ERROR;
};

std::size_t complexGraphemeEnd(std::string_view text, std::size_t start) {
    CharacterBreaks breaks(text);
    if (!breaks.isValid())
        return text.size();
    int32_t next = breaks->following(static_cast<int32_t>(start));
    return next == icu::BreakIterator::DONE ? text.size() : static_cast<std::size_t>(next);
}

void forEachComplexGrapheme(std::string_view text, const std::function<void(std::string_view)>& visit) {
    CharacterBreaks breaks(text);
    if (!breaks.isValid()) {
        forEachSimpleGrapheme(text, visit);
        return;
    }
    int32_t start = breaks->first();
    for (int32_t end = breaks->next(); end != icu::BreakIterator::DONE; start = end, end = breaks->next())
        visit(text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start)));
}

std::string normalize(const icu::Normalizer2* normalizer, std::string_view text) {
    if (normalizer == nullptr)
        return std::string(text);
    std::string out;
    out.reserve(text.size());
    icu::StringByteSink<std::string> sink(&out);
    UErrorCode status = U_ZERO_ERROR;
    normalizer->normalizeUTF8(0, icu::StringPiece(text.data(), static_cast<int32_t>(text.size())), sink,
                              nullptr, status);
    return U_SUCCESS(status) ? out : std::string(text);
}

const icu::Normalizer2* nfcInstance() {
    UErrorCode status = U_ZERO_ERROR;
    return icu::Normalizer2::getNFCInstance(status);
}

const icu::Normalizer2* nfdInstance() {
    UErrorCode status = U_ZERO_ERROR;
    return icu::Normalizer2::getNFDInstance(status);
}

UCaseMap* rootCaseMap() {
    thread_local std::unique_ptr<UCaseMap, void (*)(UCaseMap*)> map = [] {
        UErrorCode status = U_ZERO_ERROR;
        return std::unique_ptr<UCaseMap, void (*)(UCaseMap*)>(ucasemap_open("", 0, &status), ucasemap_close);
    }();
    return map.get();
}

using CaseFunction = int32_t (*)(const UCaseMap*, char*, int32_t, const char*, int32_t, UErrorCode*);

std::string mapCase(std::string_view text, CaseFunction function) {
    std::string out(text.size() + 8, '\0');
    for (int attempt = 0; attempt < 2; ++attempt) {
        UErrorCode status = U_ZERO_ERROR;
        int32_t length = function(rootCaseMap(), out.data(), static_cast<int32_t>(out.size()), text.data(),
                                  static_cast<int32_t>(text.size()), &status);
        if (status == U_BUFFER_OVERFLOW_ERROR) {
            out.assign(static_cast<std::size_t>(length), '\0');
            continue;
        }
        if (U_FAILURE(status))
            return std::string(text);
        out.resize(static_cast<std::size_t>(length));
        return out;
    }
    return std::string(text);
}

} // namespace

// --- scalars -------------------------------------------------------------------------------------

char32_t firstScalar(std::string_view text) {
    if (text.empty())
        return 0;
    std::size_t i = 0;
    return nextScalar(text, i);
}

std::optional<char32_t> onlyScalar(std::string_view text) {
    if (text.empty())
        return std::nullopt;
    std::size_t i = 0;
    char32_t c = nextScalar(text, i);
    if (i != text.size())
        return std::nullopt;
    return c;
}

std::u32string scalars(std::string_view text) {
    std::u32string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size())
        out.push_back(nextScalar(text, i));
    return out;
}

void appendScalar(std::string& out, char32_t c) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

std::string fromScalar(char32_t c) {
    std::string out;
    appendScalar(out, c);
    return out;
}

std::string fromScalars(std::u32string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char32_t c : text)
        appendScalar(out, c);
    return out;
}

std::string fromLatin1(std::string_view bytes) {
    std::string out;
    out.resize_and_overwrite(bytes.size() * 2, [&](char* at, std::size_t) {
        char* start = at;
        for (char byte : bytes) {
            auto b = static_cast<unsigned char>(byte);
            if (b < 0x80) {
                *at++ = byte;
            } else {
                *at++ = static_cast<char>(0xC0 | (b >> 6));
                *at++ = static_cast<char>(0x80 | (b & 0x3F));
            }
        }
        return static_cast<std::size_t>(at - start);
    });
    return out;
}

std::string toLatin1(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        auto byte = static_cast<unsigned char>(text[i]);
        if (byte < 0x80) {
            out.push_back(static_cast<char>(byte));
            ++i;
            continue;
        }
        std::size_t start = i;
        char32_t c = nextScalar(text, i);
        if (c <= 0xFF)
            out.push_back(static_cast<char>(c));
        else
            out.append(text.substr(start, i - start));
    }
    return out;
}

bool isLatin1(std::string_view text) {
    // In UTF-8 only the lead bytes 0xC2 and 0xC3 start scalars up to U+00FF.
    for (char c : text)
        if (static_cast<unsigned char>(c) >= 0xC4)
            return false;
    return true;
}

bool isAscii(std::string_view text) {
    for (char c : text)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

bool isValidUtf8(std::string_view bytes, std::size_t* errorOffset) {
    std::size_t i = 0;
    while (i < bytes.size()) {
        if (static_cast<unsigned char>(bytes[i]) < 0x80) {
            ++i;
            continue;
        }
        int32_t offset = static_cast<int32_t>(i);
        UChar32 c = 0;
        U8_NEXT(reinterpret_cast<const uint8_t*>(bytes.data()), offset, static_cast<int32_t>(bytes.size()),
                c);
        if (c < 0) {
            if (errorOffset != nullptr)
                *errorOffset = i;
            return false;
        }
        i = static_cast<std::size_t>(offset);
    }
    return true;
}

namespace {

char16_t codeUnit(std::string_view bytes, std::size_t i, bool bigEndian) {
    auto first = static_cast<unsigned char>(bytes[i]);
    auto second = static_cast<unsigned char>(bytes[i + 1]);
    return static_cast<char16_t>(bigEndian ? (first << 8) | second : (second << 8) | first);
}

bool isLeadSurrogate(char16_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}
bool isTrailSurrogate(char16_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

} // namespace

std::optional<std::string> fromUtf16(std::string_view bytes, bool bigEndian) {
    if (bytes.size() % 2 != 0)
        return std::nullopt;
    std::string out;
    out.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size(); i += 2) {
        char16_t unit = codeUnit(bytes, i, bigEndian);
        if (isTrailSurrogate(unit))
            return std::nullopt;
        if (!isLeadSurrogate(unit)) {
            appendScalar(out, unit);
            continue;
        }
        if (i + 3 >= bytes.size())
            return std::nullopt;
        char16_t trail = codeUnit(bytes, i + 2, bigEndian);
        if (!isTrailSurrogate(trail))
            return std::nullopt;
        appendScalar(out, 0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) + (trail - 0xDC00));
        i += 2;
    }
    return out;
}

// --- grapheme clusters ---------------------------------------------------------------------------

std::size_t nextGraphemeEnd(std::string_view text, std::size_t start) {
    if (start >= text.size())
        return text.size();
    std::size_t end = start;
    char32_t c = nextScalar(text, end);
    if (c == U'\r')
        return (end < text.size() && text[end] == '\n') ? end + 1 : end;
    if (c == replacementCharacter || !standsAlone(c))
        return complexGraphemeEnd(text, start);
    if (end == text.size())
        return end;
    std::size_t after = end;
    char32_t next = nextScalar(text, after);
    if (next != replacementCharacter && standsAlone(next))
        return end;
    return complexGraphemeEnd(text, start);
}

void forEachGrapheme(std::string_view text, const std::function<void(std::string_view)>& visit) {
    if (isSimpleText(text))
        forEachSimpleGrapheme(text, visit);
    else
        forEachComplexGrapheme(text, visit);
}

std::vector<std::string_view> graphemes(std::string_view text) {
    std::vector<std::string_view> out;
    forEachGrapheme(text, [&](std::string_view g) { out.push_back(g); });
    return out;
}

std::size_t graphemeCount(std::string_view text) {
    if (isAscii(text)) {
        std::size_t count = text.size();
        for (std::size_t i = 1; i < text.size(); ++i)
            if (text[i - 1] == '\r' && text[i] == '\n')
                --count;
        return count;
    }
    std::size_t count = 0;
    forEachGrapheme(text, [&](std::string_view) { ++count; });
    return count;
}

std::string_view firstGrapheme(std::string_view text) {
    return text.substr(0, nextGraphemeEnd(text, 0));
}

std::string_view lastGrapheme(std::string_view text) {
    std::string_view last;
    forEachGrapheme(text, [&](std::string_view g) { last = g; });
    return last;
}

std::string_view dropFirstGraphemes(std::string_view text, std::size_t count) {
    std::size_t at = 0;
    for (std::size_t i = 0; i < count && at < text.size(); ++i)
        at = nextGraphemeEnd(text, at);
    return text.substr(at);
}

std::string_view dropLastGrapheme(std::string_view text) {
    std::string_view last = lastGrapheme(text);
    return text.substr(0, text.size() - last.size());
}

bool isSingleGrapheme(std::string_view text) {
    if (text.empty())
        return false;
    return firstGrapheme(text).size() == text.size();
}

// --- normalisation -------------------------------------------------------------------------------

std::string nfc(std::string_view text) {
    if (isSimpleText(text))
        return std::string(text);
    return normalize(nfcInstance(), text);
}

std::string nfd(std::string_view text) {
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
    return U_SUCCESS(status) && result;
}

bool canonicallyEqual(std::string_view a, std::string_view b) {
    if (a == b)
        return true;
    if (isNfc(a) && isNfc(b))
        return false;
    return nfd(a) == nfd(b);
}

// --- case mapping --------------------------------------------------------------------------------

std::string toUpper(std::string_view text) {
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
    return u_getIntPropertyValue(static_cast<UChar32>(c), UCHAR_NUMERIC_TYPE) != U_NT_NONE;
}

bool isWhitespace(char32_t c) {
    if (c < 0x80)
        return c == U' ' || (c >= 0x09 && c <= 0x0D);
    return u_isUWhiteSpace(static_cast<UChar32>(c));
}

bool isPunctuation(char32_t c) {
    return u_ispunct(static_cast<UChar32>(c));
}

bool isSymbol(char32_t c) {
    return (U_GET_GC_MASK(static_cast<UChar32>(c)) & U_GC_S_MASK) != 0;
}

bool isUppercaseLetter(char32_t c) {
    if (c < 0x80)
        return c >= U'A' && c <= U'Z';
    return u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_UPPERCASE) &&
           u_isalpha(static_cast<UChar32>(c));
}

bool isLetter(std::string_view character) {
    return isLetter(firstScalar(character));
}
bool isNumber(std::string_view character) {
    return isNumber(firstScalar(character));
}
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
    if (c < 0x20 || c == 0x7F)
        return 0;
    if (c < 0x80)
        return 1;
    auto width = u_getIntPropertyValue(static_cast<UChar32>(c), UCHAR_EAST_ASIAN_WIDTH);
    return (width == U_EA_WIDE || width == U_EA_FULLWIDTH) ? 2 : 1;
}

std::u16string toUtf16(std::string_view text) {
    std::u16string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        char32_t c = nextScalar(text, i);
        if (c >= 0x10000) {
            c -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(c));
        }
    }
    return out;
}

std::string fromUtf16(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        bool isLead = c >= 0xD800 && c <= 0xDBFF;
        bool isTrail = c >= 0xDC00 && c <= 0xDFFF;
        if (isLead && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (isLead || isTrail) {
            c = replacementCharacter;
        }
        appendScalar(out, c);
    }
    return out;
}

std::size_t utf16Length(std::string_view text) {
    std::size_t length = 0;
    for (std::size_t i = 0; i < text.size();)
        length += nextScalar(text, i) >= 0x10000 ? 2 : 1;
    return length;
}

bool isBlank(std::string_view text) {
    bool blank = true;
    forEachGrapheme(text, [&](std::string_view character) { blank = blank && isWhitespace(character); });
    return blank;
}

std::string removingWhitespace(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    forEachGrapheme(text, [&](std::string_view character) {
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
    std::string decomposed = nfd(toLower(text));
    std::string folded;
    folded.reserve(decomposed.size());
    std::size_t i = 0;
    while (i < decomposed.size()) {
        char32_t c = nextScalar(decomposed, i);
        if (u_charType(static_cast<UChar32>(c)) == U_NON_SPACING_MARK)
            continue;
        appendScalar(folded, c == U'đ' ? U'd' : c);
    }
    return folded;
}

bool containsIgnoringCaseAndDiacritics(std::string_view text, std::string_view part) {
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
    return toLower(a).compare(toLower(b));
}

} // namespace brelin::unicode
