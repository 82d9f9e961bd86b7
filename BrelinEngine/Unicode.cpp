// The Unicode wrapper is implemented in three files: this one holds scalars, UTF-8, Latin-1 and UTF-16;
// UnicodeGraphemes.cpp the characters (grapheme clusters); UnicodeText.cpp normalisation, case
// mapping, character properties and comparison.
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

// Stands in for an ill-formed sequence when text is read leniently.
constexpr char32_t replacementCharacter = 0xFFFD;

} // namespace

// Reads the scalar at `i` and moves `i` past it; `i` must lie inside the text. An ill-formed
// sequence gives U+FFFD and still advances, so loops over damaged text end. Offsets pass through
// int32_t, which limits the text to under 2 GiB.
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

// --- scalars -------------------------------------------------------------------------------------

char32_t firstScalar(std::string_view text) {
    // Empty text gives 0, the same answer as text that starts with U+0000.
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
    // Bytes left over after the first scalar mean that there is more than one.
    if (i != text.size())
        return std::nullopt;
    return c;
}

std::u32string scalars(std::string_view text) {
    std::u32string out;
    // A scalar takes at least one byte, so the byte count is enough room.
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size())
        out.push_back(nextScalar(text, i));
    return out;
}

// The lead byte carries the length and the top bits, and each following byte six more: U+1EA1
// becomes E1 BA A1. The caller must pass a real scalar, since a surrogate would be written as
// three bytes that are not valid UTF-8.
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
    // Two bytes per input byte is the worst case, and the returned count cuts the string to what
    // was written. Byte 0xE9 becomes C3 A9.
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
        // A scalar above U+00FF keeps its UTF-8 bytes, so the result can mix both forms.
        // Ill-formed bytes read as U+FFFD and are therefore kept as they were too.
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

// Looks back over at most three bytes for the last one that starts a sequence, and drops that
// sequence when it needs more bytes than are there. For 61 E1 BA the lead E1 is two from the end
// but announces three, so the length is 1.
std::size_t lengthWithoutCutSequence(std::string_view bytes) {
    for (std::size_t back = 1; back <= 3 && back <= bytes.size(); ++back) {
        auto byte = static_cast<unsigned char>(bytes[bytes.size() - back]);
        if ((byte & 0xC0) == 0x80)
            continue;
        std::size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
        return length > back ? bytes.size() - back : bytes.size();
    }
    // Empty input, or three continuation bytes at the end: a four-byte sequence would be complete
    // by then, so nothing is cut.
    return bytes.size();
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
        // Tests the decoder's own error value, because `nextScalar` would make an ill-formed
        // sequence look like a genuine U+FFFD. The offset reported is where the bad sequence
        // starts, and it is left untouched on success.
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

// Joins two bytes into a unit; `i + 1` must still be inside the bytes.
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

// Strict: an odd number of bytes or a surrogate without its partner gives no value, unlike the
// overload for UTF-16 text, which substitutes U+FFFD.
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
        // The trail unit takes bytes `i + 2` and `i + 3`, so both must exist before it is read.
        if (i + 3 >= bytes.size())
            return std::nullopt;
        char16_t trail = codeUnit(bytes, i + 2, bigEndian);
        if (!isTrailSurrogate(trail))
            return std::nullopt;
        // Each surrogate carries ten bits of the scalar's distance from 0x10000: D83D DE00 gives
        // 0x10000 + 0xF400 + 0x200 = U+1F600.
        appendScalar(out, 0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) + (trail - 0xDC00));
        // Skips the trail unit; the loop's own step skips the lead.
        i += 2;
    }
    return out;
}

std::u16string toUtf16(std::string_view text) {
    std::u16string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        char32_t c = nextScalar(text, i);
        if (c >= 0x10000) {
            // The subtraction leaves at most 20 bits, ten for each surrogate: U+1F600 leaves
            // 0xF600, which becomes D83D DE00.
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
        // The bounds check comes before the next unit is read, so a lead at the very end falls
        // through to the replacement.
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

// Counts the units `toUtf16` would write without building them; an ill-formed sequence counts as
// one, the length of U+FFFD.
std::size_t utf16Length(std::string_view text) {
    std::size_t length = 0;
    for (std::size_t i = 0; i < text.size();)
        length += nextScalar(text, i) >= 0x10000 ? 2 : 1;
    return length;
}

} // namespace brelin::unicode
