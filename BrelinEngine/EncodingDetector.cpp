#include "BrelinEngine/EncodingDetector.h"

#include "BrelinEngine/Orthography.h"
#include "BrelinEngine/TextConverter.h"
#include "BrelinEngine/Unicode.h"
#include "BrelinEngine/VietnameseCharacters.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>

namespace brelin::EncodingDetector {

namespace {

bool isAsciiSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

bool isAsciiAlphanumeric(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// The combining marks Vietnamese letters decompose into: five tones, circumflex, breve, horn.
bool isVietnameseCombiningMark(char32_t c) {
    switch (c) {
    case 0x0300:
    case 0x0301:
    case 0x0302:
    case 0x0303:
    case 0x0306:
    case 0x0309:
    case 0x031B:
    case 0x0323:
        return true;
    default:
        return false;
    }
}

// How the bytes of an input are read: as UTF-8 text (ASCII, or with other characters than Vietnamese
// letters beyond it) or as 8-bit bytes.
enum class Input { text, bytes };

// Whether `scalar` is punctuation to strip from a word's ends: ASCII punctuation, and in text any
// (curly quotes, dashes, an ellipsis).
bool isStripped(char32_t scalar, Input input) {
    if (scalar < 0x80)
        return !isAsciiAlphanumeric(static_cast<char>(scalar));
    return input == Input::text && unicode::isPunctuation(scalar);
}

// The word without the punctuation around it.
std::string_view withoutPunctuation(std::string_view word, Input input) {
    for (std::size_t next = 0; !word.empty(); next = 0) {
        char32_t first =
            input == Input::text ? unicode::nextScalar(word, next) : static_cast<unsigned char>(word[next++]);
        if (!isStripped(first, input))
            break;
        word.remove_prefix(next);
    }
    while (!word.empty()) {
        std::size_t last = word.size() - 1;
        while (input == Input::text && last > 0 && (static_cast<unsigned char>(word[last]) & 0xC0) == 0x80)
            --last;
        std::size_t at = last;
        char32_t scalar =
            input == Input::text ? unicode::nextScalar(word, at) : static_cast<unsigned char>(word[last]);
        if (!isStripped(scalar, input))
            break;
        word.remove_suffix(word.size() - last);
    }
    return word;
}

// True when the word, without the punctuation around it, is one plausible Vietnamese syllable.
bool isPlausibleWord(std::string_view word, Input input) {
    word = withoutPunctuation(word, input);
    if (word.empty())
        return false;
    Letters letters;
    std::optional<Tone> tone;
    for (std::size_t i = 0; i < word.size();) {
        std::optional<VietnameseCharacters::Parsed> parsed =
            VietnameseCharacters::parse(unicode::nextScalar(word, i));
        if (!parsed || (parsed->tone && tone))
            return false;
        letters.push_back(parsed->letter);
        if (parsed->tone)
            tone = parsed->tone;
    }
    return Orthography::isPlausible(letters, tone);
}

// Whether some candidate may read the word differently from plain ASCII: it has an 8-bit byte, a
// VIQR modifier or escape, or starts with VIQR's "dd".
bool mayReadDifferently(std::string_view word) {
    if (word.size() >= 2 && (word[0] | 0x20) == 'd' && (word[1] | 0x20) == 'd')
        return true;
    return std::ranges::any_of(word, [](char c) {
        return static_cast<unsigned char>(c) >= 0x80 ||
               std::string_view("^(+*'`?~.\\").find(c) != std::string_view::npos;
    });
}

std::string reading(std::string_view word, TextEncoding encoding, Input input) {
    switch (encoding) {
    case TextEncoding::vniWindows:
    case TextEncoding::tcvn3:
        return TextConverter::decodeBytes(word, encoding);
    case TextEncoding::viqr:
        return TextConverter::decode(input == Input::text ? std::string(word) : unicode::fromLatin1(word),
                                     encoding);
    default:
        return std::string(word);
    }
}

class Scorer {
public:
    explicit Scorer(std::vector<TextEncoding> candidates, Input input)
        : candidates_(std::move(candidates)), input_(input) {}

    // A few thousand differing words settle any real text; more would only cost time.
    bool hasEnough() const { return masks_.size() >= 4000; }

    void add(std::string_view word) {
        if (!mayReadDifferently(word))
            return;
        std::array<std::string, 3> readings;
        unsigned plausible = 0;
        bool differ = false;
        for (std::size_t k = 0; k < candidates_.size(); ++k) {
            readings[k] = reading(word, candidates_[k], input_);
            differ = differ || readings[k] != readings[0];
            if (isPlausibleWord(readings[k], input_))
                plausible |= 1u << k;
        }
        if (differ)
            masks_.push_back(plausible);
    }

    // The result with `winner` first: decisive when it reads at least a fifth of its words
    // plausibly and, against the runner-up, wins at least three of every four words that set them
    // apart. (Ordinary prose in the right encoding reads far better than that; English words with
    // punctuation after a vowel, which VIQR would read as marks, are what keeps the share down.)
    EncodingDetection judged(std::optional<TextEncoding> winner = std::nullopt) const {
        std::vector<EncodingScore> scores;
        for (std::size_t k = 0; k < candidates_.size(); ++k) {
            auto count = std::ranges::count_if(masks_, [k](unsigned m) { return (m >> k) & 1u; });
            scores.push_back({candidates_[k], static_cast<std::size_t>(count), masks_.size()});
        }
        std::ranges::stable_sort(scores, [winner](const EncodingScore& a, const EncodingScore& b) {
            if (winner && (a.encoding == *winner) != (b.encoding == *winner))
                return a.encoding == *winner;
            return a.plausibleWords > b.plausibleWords;
        });
        auto [wins, losses] = duel(scores[0].encoding, scores[1].encoding);
        EncodingDetection detection{scores[0].encoding, false, 1.0, scores};
        if (wins + losses > 0)
            detection.confidence = static_cast<double>(wins) / static_cast<double>(wins + losses);
        detection.isDecisive = wins >= 1 && wins >= 3 * losses && scores[0].share() >= 0.2;
        return detection;
    }

private:
    // On the words that one candidate reads plausibly and the other does not: how many go each way.
    std::pair<std::size_t, std::size_t> duel(TextEncoding first, TextEncoding second) const {
        auto bit = [this](TextEncoding e) {
            return 1u << static_cast<unsigned>(std::ranges::find(candidates_, e) - candidates_.begin());
        };
        unsigned a = bit(first), b = bit(second);
        std::size_t wins = 0, losses = 0;
        for (unsigned m : masks_) {
            wins += (m & a) && !(m & b);
            losses += (m & b) && !(m & a);
        }
        return {wins, losses};
    }

    std::vector<TextEncoding> candidates_;
    Input input_;
    std::vector<unsigned> masks_; // per differing word, the candidates that read it plausibly
};

// Text is read as Unicode and as VIQR, 8-bit bytes as VNI Windows, TCVN3 and VIQR.
EncodingDetection detectByWords(std::string_view bytes, Input input) {
    using enum TextEncoding;
    Scorer scorer(input == Input::text ? std::vector{unicode, viqr} : std::vector{vniWindows, tcvn3, viqr},
                  input);
    for (std::size_t i = 0; i < bytes.size() && !scorer.hasEnough();) {
        while (i < bytes.size() && isAsciiSpace(bytes[i]))
            ++i;
        std::size_t start = i;
        while (i < bytes.size() && !isAsciiSpace(bytes[i]))
            ++i;
        if (i > start)
            scorer.add(bytes.substr(start, i - start));
    }
    EncodingDetection detection = scorer.judged();
    if (input == Input::text && !(detection.encoding == viqr && detection.isDecisive)) {
        // Text is read as it is unless VIQR clearly reads it better.
        detection = scorer.judged(unicode);
        detection.isDecisive = true;
    }
    return detection;
}

// The form of Unicode text that spells Vietnamese letters beyond ASCII: decomposed when any is
// written with combining marks. No value when it spells none.
std::optional<TextEncoding> vietnameseForm(std::string_view text) {
    std::optional<TextEncoding> form;
    for (std::size_t i = 0; i < text.size();) {
        if (static_cast<unsigned char>(text[i]) < 0x80) {
            ++i;
            continue;
        }
        char32_t c = unicode::nextScalar(text, i);
        if (isVietnameseCombiningMark(c))
            return TextEncoding::unicodeDecomposed;
        if (VietnameseCharacters::parse(c))
            form = TextEncoding::unicode;
    }
    return form;
}

} // namespace

EncodingDetection detect(std::string_view bytes, bool isWhole) {
    bytes = bytes.substr(0, prefixSize);
    if (unicode::isAscii(bytes))
        return detectByWords(bytes, Input::text);
    std::string_view text = isWhole ? bytes : bytes.substr(0, unicode::lengthWithoutCutSequence(bytes));
    if (!unicode::isValidUtf8(text))
        return detectByWords(bytes, Input::bytes);
    if (std::optional<TextEncoding> form = vietnameseForm(text))
        return {*form, true, 1.0, {}};
    return detectByWords(text, Input::text);
}

} // namespace brelin::EncodingDetector
