/*
 * Spells composed Vietnamese text in VIQR, one character at a time. Encoding::step first asks
 * needsEscape whether the character would act on what was written before it, then writes the
 * letter's parts or the plain text, and last updates the state for the next character. That state
 * mirrors the decoder's: the previous letter, the word start and a plain d that opened the word.
 */
#include "BrelinEngine/ViqrEncoder.h"

#include "BrelinEngine/Unicode.h"
#include "BrelinEngine/VietnameseCharacters.h"
#include "BrelinEngine/ViqrMarks.h"

#include <algorithm>
#include <optional>

namespace brelin::ViqrEncoder {

namespace {

using unicode::Character;
using VietnameseCharacters::Parsed;

// The letter's base, its mark (the base once more for the stroke), then its tone.
void appendSpelled(std::string& out, const Parsed& parsed) {
    // The mark goes before the tone because the decoder refuses a mark on a letter that already
    // has a tone: Ấ becomes "A^'", and Đ becomes "DD".
    const Letter& letter = parsed.letter;
    char32_t base = letter.isUppercase ? unicode::toUpperScalar(letter.base) : letter.base;
    unicode::appendScalar(out, base);
    // The stroke is handled apart because marks() has no entry for it and at() would throw.
    if (letter.mark)
        unicode::appendScalar(out, *letter.mark == Mark::stroke ? base : ViqrMarks::marks().at(*letter.mark));
    if (parsed.tone)
        unicode::appendScalar(out, ViqrMarks::tones().at(*parsed.tone));
}

class Encoding {
public:
    explicit Encoding(std::size_t size) { out_.reserve(size + size / 2); }

    void step(const Character& c) {
        // Must run before the state below changes, since it judges the character against its
        // predecessor.
        if (needsEscape(c))
            out_.push_back('\\');
        std::optional<Parsed> parsed =
            c.scalar != 0 ? VietnameseCharacters::parse(c.scalar) : VietnameseCharacters::parse(c.text);
        if (parsed) {
            appendSpelled(out_, *parsed);
            afterWordInitialD_ = atWordStart_ && parsed->letter.base == U'd' && !parsed->letter.mark;
            previous_ = parsed;
            atWordStart_ = false;
            return;
        }
        out_ += c.text;
        previous_.reset();
        afterWordInitialD_ = false;
        atWordStart_ = !(c.scalar != 0 ? unicode::isLetter(c.scalar) : unicode::isLetter(c.text));
    }

    std::string result() && { return std::move(out_); }

private:
    bool needsEscape(const Character& c) const {
        if (c.scalar == U'\\')
            return true;
        // A word that really begins with two d's is written "d\d", so that it does not read back
        // as đ.
        if (afterWordInitialD_ && (c.scalar == U'd' || c.scalar == U'D'))
            return true;
        // A toned vowel takes no further modifier, so "á?" becomes "a'?" while "a?" becomes "a\?".
        if (!previous_ || !previous_->letter.isVowel() || previous_->tone)
            return false;
        if (ViqrMarks::toneOf(c.scalar))
            return true;
        std::optional<Mark> mark = ViqrMarks::markOf(c.scalar);
        if (!mark || previous_->letter.mark)
            return false;
        auto accepted = VietnameseCharacters::markableBases(previous_->letter.base);
        return std::ranges::find(accepted, *mark) != accepted.end();
    }

    std::string out_;
    std::optional<Parsed> previous_;
    bool atWordStart_ = true;
    bool afterWordInitialD_ = false;
};

} // namespace

std::string encode(std::string_view text) {
    Encoding encoding(text.size());
    unicode::forEachCharacter(text, [&](const Character& c) { encoding.step(c); });
    return std::move(encoding).result();
}

} // namespace brelin::ViqrEncoder
