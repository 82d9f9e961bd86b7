/*
 * Cuts UTF-8 text into grapheme clusters, walking scalar by scalar where the scalars stand alone
 * and asking ICU's character break iterator otherwise. isSimpleText picks the route for a walk
 * over a whole text, while nextGraphemeEnd picks it for a single step by looking at one scalar and
 * the one after it. The counting, first, last and dropping helpers build on these, and the views
 * they hand out point into the caller's text. The ICU route shares one iterator per thread, so
 * only one CharacterBreaks may be in use on a thread at a time.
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

constexpr char32_t replacementCharacter = 0xFFFD;

// Scalars below the combining marks, and the precomposed Latin letters, always stand alone as
// characters (apart from the CR LF pair); text made only of them needs no break iterator.
bool standsAlone(char32_t c) {
    // U+0300 is the first combining mark. Passing this test does not rule out a mark coming next,
    // so a caller that looks at one scalar must check its successor too.
    return c < 0x300 || (c >= 0x1E00 && c <= 0x1EFF);
}

void forEachSimpleGrapheme(std::string_view text, const std::function<void(std::string_view)>& visit) {
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t start = i;
        char32_t c = nextScalar(text, i);
        // CR LF is one character: "a\r\nb" is visited as "a", "\r\n" and "b".
        if (c == U'\r' && i < text.size() && text[i] == '\n')
            ++i;
        visit(text.substr(start, i - start));
    }
}

icu::BreakIterator& characterBreaks() {
    // An iterator carries its text and position, so each thread builds its own on first use and
    // keeps it.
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
        // ICU calls do nothing when handed a failed status, so the one status_ covers opening and
        // attaching, and isValid() reports a failure of either.
        breaks_.setText(&text_, status_);
    }
    // A copy would close the same UText twice.
    CharacterBreaks(const CharacterBreaks&) = delete;
    CharacterBreaks& operator=(const CharacterBreaks&) = delete;
    ~CharacterBreaks() {
        // A fresh status lets the detaching run even when the constructor's calls failed.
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

// Boundaries over a UTF-8 UText are byte offsets, so they can slice the view directly. With no
// iterator or no further boundary, the rest of the text counts as one character, which keeps
// callers moving forward.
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
    // Each pair of neighbouring boundaries is one character: "e", U+0301, "x" has boundaries 0, 3
    // and 4, giving views of 3 bytes and 1 byte. `visit` must not start another ICU walk on this
    // thread, as that would point the shared iterator elsewhere in mid-loop.
    for (int32_t end = breaks->next(); end != icu::BreakIterator::DONE; start = end, end = breaks->next())
        visit(text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start)));
}

} // namespace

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
            // The last pair accepted, 0xCB 0xBF, is U+02FF. Starting at 0xC2 leaves the overlong
            // leads 0xC0 and 0xC1 to the decoder below.
            i += 2;
            continue;
        }
        // So are the Vietnamese letters of U+1E00 to U+1EFF: 0xE1 0xB8..0xBB and one more byte.
        if (lead == 0xE1 && i + 2 < size && static_cast<unsigned char>(text[i + 1]) >= 0xB8 &&
            static_cast<unsigned char>(text[i + 1]) <= 0xBB &&
            (static_cast<unsigned char>(text[i + 2]) & 0xC0) == 0x80) {
            // 0xE1 0xB8 0x80 is U+1E00 and 0xE1 0xBB 0xBF is U+1EFF, the two ends of the range.
            i += 3;
            continue;
        }
        char32_t c = nextScalar(text, i);
        // The decoder reports ill-formed bytes as U+FFFD, so a genuine U+FFFD in the text also
        // makes it not simple.
        if (c == replacementCharacter || !standsAlone(c))
            return false;
    }
    return true;
}

// --- grapheme clusters ---------------------------------------------------------------------------

std::size_t nextGraphemeEnd(std::string_view text, std::size_t start) {
    if (start >= text.size())
        return text.size();
    std::size_t end = start;
    char32_t c = nextScalar(text, end);
    // Nothing but LF joins a CR, so this case never needs the iterator.
    if (c == U'\r')
        return (end < text.size() && text[end] == '\n') ? end + 1 : end;
    if (c == replacementCharacter || !standsAlone(c))
        return complexGraphemeEnd(text, start);
    if (end == text.size())
        return end;
    // A scalar that stands alone may still carry a mark. In "ab" the peek finds "b" and the end is
    // 1; in "e" plus U+0301 it finds the mark and ICU gives 3.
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
        // CR LF is the only ASCII character longer than a byte, so "a\r\nb" counts 4 - 1 = 3.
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

// Walks the text from its start, so the cost grows with the length of the text. An empty text
// gives an empty view, and dropLastGrapheme then removes nothing.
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

} // namespace brelin::unicode
