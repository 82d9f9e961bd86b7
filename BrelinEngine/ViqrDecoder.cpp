/*
 * Turns VIQR text into composed Vietnamese in one pass. decode holds each character back until the
 * next one is known, then hands both to Decoding::step, which tries an escape, a modifier on the
 * last vowel, a word-initial "dd" and finally plain copying. A modifier changes the letter kept in
 * current_ and writes it again over its old text at the end of out_. Flags for the word start, an
 * earlier modifier and a mark just read settle ambiguous cases, so characters must arrive in text
 * order.
 */
#include "BrelinEngine/ViqrDecoder.h"

#include "BrelinEngine/Unicode.h"
#include "BrelinEngine/VietnameseCharacters.h"
#include "BrelinEngine/ViqrMarks.h"

#include <algorithm>
#include <optional>

namespace brelin::ViqrDecoder {

namespace {

using unicode::Character;
using VietnameseCharacters::Parsed;

bool isLetter(const Character& c) {
    return c.scalar != 0 ? unicode::isLetter(c.scalar) : unicode::isLetter(c.text);
}

std::optional<Parsed> parse(const Character& c) {
    return c.scalar != 0 ? VietnameseCharacters::parse(c.scalar) : VietnameseCharacters::parse(c.text);
}

bool isD(const Character& c) {
    return c.scalar == U'd' || c.scalar == U'D';
}

// The decoder's walk over the text. Modifiers always act on the letter written just before them,
// which is why the start of the last character written is kept.
class Decoding {
public:
    explicit Decoding(std::size_t size) { out_.reserve(size); }

    // Handles one character; returns true when it also used up `next`.
    bool step(const Character& c, const Character* next) {
        // A backslash at the very end has no next character and is copied as written. Clearing
        // current_ keeps later modifiers off the escaped character: "a\?'" gives "a?'".
        if (c.scalar == U'\\' && next != nullptr) {
            write(next->text);
            current_.reset();
            atWordStart_ = false;
            lastWasMark_ = false;
            return true;
        }
        if (current_ && current_->letter.isVowel() && applyModifier(c))
            return false;
        lastWasMark_ = false;
        // The first d decides the case: "Dd" and "DD" give Đ, "dD" gives đ. Inside a word, as in
        // "add", both letters stay.
        if (atWordStart_ && isD(c) && next != nullptr && isD(*next)) {
            Parsed stroked{Letter(U'd', Mark::stroke, c.scalar == U'D'), std::nullopt};
            write(VietnameseCharacters::compose(stroked.letter, std::nullopt));
            current_ = stroked;
            atWordStart_ = false;
            return true;
        }
        writeOrdinary(c);
        return false;
    }

    std::string result() && { return std::move(out_); }

private:
    bool applyModifier(const Character& c) {
        Parsed& letter = *current_;
        if (std::optional<Mark> mark = ViqrMarks::markOf(c.scalar)) {
            auto accepted = VietnameseCharacters::markableBases(letter.letter.base);
            // The mark must come before the tone: "a^'" gives ấ, but in "a'^" the "^" is refused
            // and stays as text.
            if (letter.letter.mark || letter.tone || std::ranges::find(accepted, *mark) == accepted.end())
                return false;
            letter.letter.mark = mark;
            rewriteLast();
            lastWasMark_ = true;
            return true;
        }
        std::optional<Tone> tone = ViqrMarks::toneOf(c.scalar);
        if (!tone || letter.tone)
            return false;
        // After a modifier, "?" and "." that do not follow a mark directly end the sentence.
        if ((c.scalar == U'?' || c.scalar == U'.') && wordHasModifier_ && !lastWasMark_)
            return false;
        letter.tone = tone;
        rewriteLast();
        lastWasMark_ = false;
        return true;
    }

    void writeOrdinary(const Character& c) {
        write(c.text);
        if (std::optional<Parsed> parsed = parse(c)) {
            current_ = parsed;
            atWordStart_ = false;
            return;
        }
        current_.reset();
        wordHasModifier_ = false;
        atWordStart_ = !isLetter(c);
    }

    void write(std::string_view character) {
        lastStart_ = out_.size();
        out_ += character;
    }

    // Needs current_ already changed and lastStart_ still at that letter, which holds because an
    // accepted modifier is never written itself.
    void rewriteLast() {
        out_.resize(lastStart_);
        VietnameseCharacters::appendComposed(out_, current_->letter, current_->tone);
        wordHasModifier_ = true;
    }

    std::string out_;
    std::size_t lastStart_ = 0;
    std::optional<Parsed> current_;
    bool atWordStart_ = true;
    bool wordHasModifier_ = false;
    bool lastWasMark_ = false;
};

} // namespace

std::string decode(std::string_view text) {
    Decoding decoding(text.size());
    // The escape and the stroke look one character ahead, so each character waits one step.
    std::optional<Character> pending;
    unicode::forEachCharacter(text, [&](const Character& c) {
        if (pending && decoding.step(*pending, &c)) {
            pending.reset();
            return;
        }
        pending = c;
    });
    if (pending)
        decoding.step(*pending, nullptr);
    std::string out = std::move(decoding).result();
    // Characters are copied as they came, so decomposed input is composed only here.
    return unicode::isNfc(out) ? out : unicode::nfc(out);
}

} // namespace brelin::ViqrDecoder
