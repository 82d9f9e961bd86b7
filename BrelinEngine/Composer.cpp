/*
 * Turns typed keys into a Vietnamese syllable, held as letters with marks plus one tone for the
 * whole word, and draws it as text on demand. `type` and `transliterate` send each accepted key
 * through `feed` to `compose`, which changes a mark or the tone or else appends the key; other
 * characters end the word. The typed keys are recorded beside the letters so that `committedText`
 * can return them when the composed word is not plausible. `feed` expects a key that `accepts` has
 * approved, as `compose` reads its first byte unchecked.
 */
#include "BrelinEngine/Composer.h"

#include "BrelinEngine/InputMethod.h"
#include "BrelinEngine/Orthography.h"
#include "BrelinEngine/SyllableShape.h"
#include "BrelinEngine/Unicode.h"
#include "BrelinEngine/VietnameseCharacters.h"

namespace brelin {

namespace {

bool isDigitKey(std::string_view key) {
    return key.size() == 1 && unicode::isAsciiDigit(key[0]);
}

bool hasVowel(const Letters& letters) {
    for (const Letter& letter : letters)
        if (letter.isVowel())
            return true;
    return false;
}

} // namespace

Composer::Composer(Configuration configuration, Clock clock, std::shared_ptr<const Calendar> calendar)
    : Composer(std::make_shared<const Configuration>(std::move(configuration)), std::move(clock),
               std::move(calendar)) {
}

Composer::Composer(std::shared_ptr<const Configuration> configuration, Clock clock,
                   std::shared_ptr<const Calendar> calendar)
    : configuration_(std::move(configuration)), clock_(std::move(clock)), calendar_(std::move(calendar)) {
}

// Installs a new object instead of changing the shared one, so composers holding the old
// configuration are unaffected. The word in progress stays and is drawn under the new settings.
void Composer::setConfiguration(Configuration configuration) {
    configuration_ = std::make_shared<const Configuration>(std::move(configuration));
}

// Configurations are compared by value, so two separate but equal objects match. The clock and
// calendar take no part.
bool Composer::operator==(const Composer& other) const {
    return *configuration_ == *other.configuration_ && letters_ == other.letters_ && tone_ == other.tone_ &&
           rawKeys_ == other.rawKeys_ && literalKeys_ == other.literalKeys_ &&
           reversals_ == other.reversals_ && hasReversedTransformation_ == other.hasReversedTransformation_ &&
           plainText_ == other.plainText_;
}

// --- which keys, and how they are fed --------------------------------------------------------------

bool Composer::accepts(std::string_view c) const {
    if (c.size() != 1 || static_cast<unsigned char>(c[0]) >= 0x80)
        return false;
    char32_t key = static_cast<unsigned char>(c[0]);
    if (unicode::isAsciiLetter(key) || hornedBracketLetter(key))
        return true;
    // A VNI digit can only modify a word already begun; before that it is ordinary text.
    return configuration_->method == InputMethod::vni && unicode::isAsciiDigit(key) && !isEmpty();
}

std::optional<Letter> Composer::hornedBracketLetter(char32_t key) const {
    if (configuration_->method != InputMethod::telex || !configuration_->bracketsTypeHornedVowels)
        return std::nullopt;
    const HornedBracket* bracket = telexHornedBracket(key);
    if (bracket == nullptr)
        return std::nullopt;
    return Letter(bracket->base, Mark::horn, bracket->isUppercase);
}

// Pairing runs after the push, because a letter following "uo" is what moves that pair inside the
// word.
FeedOutcome Composer::appendKey(std::string_view key) {
    letters_.push_back(Letter::fromKey(key));
    pairHornsInsideWord();
    return FeedOutcome::appended;
}

FeedOutcome Composer::feed(std::string_view key) {
    // An overlong word is no longer composed: keys are added verbatim until it is committed, reset
    // or deleted away.
    if (plainText_) {
        if (rawKeys_)
            *rawKeys_ += key;
        *plainText_ += key;
        return FeedOutcome::appended;
    }
    FeedOutcome outcome = compose(key);
    if (letters_.size() > longestComposedWord)
        becomePlain();
    return outcome;
}

// Only an appended letter lengthens the word, so the word that becomes plain ends with the key as
// typed, and its typed keys are what it turns into.
void Composer::becomePlain() {
    // Must come before the clearing below, since `text` draws from the letters and tone. It is
    // used when a deletion has dropped the typed keys.
    plainText_ = rawKeys_ ? *rawKeys_ : text();
    letters_.clear();
    tone_.reset();
    literalKeys_.clear();
    reversals_.clear();
}

FeedOutcome Composer::compose(std::string_view key) {
    // Recorded before the key is interpreted, so keys that only change a mark or tone are kept
    // too.
    if (rawKeys_)
        *rawKeys_ += key;
    char32_t keyScalar = static_cast<unsigned char>(key[0]);
    if (auto horned = hornedBracketLetter(keyScalar)) {
        letters_.push_back(*horned);
        pairHornsInsideWord();
        return FeedOutcome::appended;
    }
    char32_t lowered = unicode::toLowerScalar(keyScalar);
    // A key whose change the user has undone acts as a plain letter from then on, until a deletion
    // or reset clears `literalKeys_`.
    const KeyAction* action =
        literalKeys_.contains(lowered) ? nullptr : brelin::action(configuration_->method, lowered);
    if (action == nullptr)
        return appendKey(key);

    const Configuration& config = *configuration_;
    return std::visit(
        [&](const auto& a) -> FeedOutcome {
            using A = std::decay_t<decltype(a)>;
            if constexpr (std::is_same_v<A, KeyAction::Circumflex>) {
                return applyMarks(circumflexCandidates(a.bases), key, lowered, false);
            } else if constexpr (std::is_same_v<A, KeyAction::HornOrBreve>) {
                return applyMarks(hornOrBreveCandidates(a.horn, a.breve), key, lowered,
                                  a.insertsStandaloneHorn && config.convertsStandaloneW);
            } else if constexpr (std::is_same_v<A, KeyAction::Stroke>) {
                return applyMarks(strokeCandidates(), key, lowered, false);
            } else if constexpr (std::is_same_v<A, KeyAction::ClearTone>) {
                // With no tone to clear, the key stands for itself.
                if (!tone_)
                    return appendKey(key);
                tone_.reset();
                return FeedOutcome::transformed;
            } else {
                return applyTone(a.tone, key, lowered);
            }
        },
        action->value);
}

// Judges `letters_` as they stand, so callers make a mark change or insertion first and take it
// back on refusal. The tone is passed in so that a new one can be tested before it is stored.
bool Composer::allowsSpelling(std::optional<Tone> tone) const {
    const Configuration& config = *configuration_;
    return !config.checksSpelling || Orthography::isPlausible(letters_, tone) ||
           config.keptWords.canBecome(letters_, tone);
}

// --- marks -----------------------------------------------------------------------------------------

FeedOutcome Composer::applyMarks(const Candidates& candidates, std::string_view key, char32_t lowered,
                                 bool insertsStandaloneHorn) {
    // The first candidate accepted wins, so their order is their priority. If none is, the key
    // tries in turn to undo its earlier change, to insert a horned u, and finally to be an
    // ordinary letter.
    for (const Candidate& candidate : candidates) {
        if (candidate.count == 0)
            continue;
        // Try the change in place and put the old marks back when it is refused.
        std::array<std::optional<Mark>, 2> before{};
        bool changes = false;
        for (std::size_t i = 0; i < candidate.count; ++i) {
            Letter& letter = letters_[candidate.changes[i].index];
            before[i] = letter.mark;
            changes = changes || letter.mark != candidate.changes[i].mark;
            letter.mark = candidate.changes[i].mark;
        }
        // A candidate whose marks are already in place counts as refused; this is what lets a
        // repeated key reach the undo step. With a circumflex key for a, "aa" gives "â", and a
        // third a finds nothing to change and restores "aa".
        bool accepted = changes && Orthography::canCompleteNucleus(letters_) && allowsSpelling(tone_);
        if (accepted) {
            Reversal::Marks undo;
            for (std::size_t i = 0; i < candidate.count; ++i)
                undo.changes.push_back({candidate.changes[i].index, before[i]});
            // Keeps only the latest change for each key. The stored indexes stay valid because
            // letters are only appended while reversals exist; `deleteBackward` clears them.
            reversals_[lowered] = Reversal{std::move(undo)};
            return FeedOutcome::transformed;
        }
        for (std::size_t i = candidate.count; i-- > 0;)
            letters_[candidate.changes[i].index].mark = before[i];
    }
    if (configuration_->cancelsMarkOnRepeat) {
        if (auto found = reversals_.find(lowered); found != reversals_.end()) {
            // Moved out before the erase, which destroys the map's entry; each reversal is used
            // once.
            Reversal reversal = std::move(found->second);
            reversals_.erase(found);
            return revert(reversal, key, lowered);
        }
    }
    if (insertsStandaloneHorn && insertStandaloneHorn(key, lowered))
        return FeedOutcome::transformed;
    return appendKey(key);
}

Composer::Candidates Composer::circumflexCandidates(const std::u32string& bases) const {
    Candidates candidates;
    IndexRange nucleus = SyllableShape(letters_).nucleus;
    // Goes backwards so that the matching vowel nearest the end of the nucleus is tried first.
    for (std::size_t i = nucleus.upper; i-- > nucleus.lower;) {
        if (bases.find(letters_[i].base) == std::u32string::npos)
            continue;
        candidates.emplace_back().add(i, Mark::circumflex);
    }
    return candidates;
}

// Offers "uo" pairs first, then a lone u, then a lone o, and an a for the breve last. Letters of a
// pair are not offered singly, so a refused pair is not half changed.
Composer::Candidates Composer::hornOrBreveCandidates(bool horn, bool breve) const {
    Candidates candidates;
    IndexRange nucleus = SyllableShape(letters_).nucleus;
    std::vector<bool> paired(letters_.size(), false);
    if (horn) {
        for (std::size_t k = nucleus.lower; k + 1 < nucleus.upper; ++k) {
            if (letters_[k].base != U'u' || letters_[k + 1].base != U'o')
                continue;
            paired[k] = paired[k + 1] = true;
            Candidate& candidate = candidates.emplace_back();
            // While the word ends on the o, the u stays plain: huơ, thuơ.
            if (k + 1 == letters_.size() - 1 && !letters_[k].mark) {
                // For "thuo", k is 2 and k + 1 is the last index, so only the o gets the horn. In
                // "thuon" the pair is inside the word and both letters get it.
                candidate.add(k + 1, Mark::horn);
            } else {
                candidate.add(k, Mark::horn);
                candidate.add(k + 1, Mark::horn);
            }
        }
        for (char32_t base : {U'u', U'o'})
            for (std::size_t i = nucleus.lower; i < nucleus.upper; ++i)
                if (letters_[i].base == base && !paired[i])
                    candidates.emplace_back().add(i, Mark::horn);
    }
    if (breve)
        for (std::size_t i = nucleus.lower; i < nucleus.upper; ++i)
            if (letters_[i].base == U'a')
                candidates.emplace_back().add(i, Mark::breve);
    return candidates;
}

Composer::Candidates Composer::strokeCandidates() const {
    if (letters_.empty() || letters_[0].base != U'd')
        return {};
    // The d must be the entire initial consonant, not the start of a longer cluster.
    if (SyllableShape(letters_).initial != IndexRange{0, 1})
        return {};
    const Configuration& config = *configuration_;
    // With this option the Telex stroke works only while the d is the sole letter, so a d typed
    // after "da" does not reach back to it.
    if (config.method == InputMethod::telex && config.strokesOnlyAdjacentD && letters_.size() > 1)
        return {};
    Candidates candidates;
    candidates.emplace_back().add(0, Mark::stroke);
    return candidates;
}

bool Composer::insertStandaloneHorn(std::string_view key, char32_t lowered) {
    if (hasVowel(letters_))
        return false;
    // Added before the check because `allowsSpelling` reads `letters_`; a refusal removes it
    // again. The case follows the key, so an uppercase one gives "Ư".
    letters_.emplace_back(U'u', Mark::horn, unicode::isUppercaseLetter(key));
    if (!allowsSpelling(tone_)) {
        letters_.pop_back();
        return false;
    }
    reversals_[lowered] = Reversal{Reversal::Insertion{letters_.size() - 1}};
    return true;
}

FeedOutcome Composer::revert(const Reversal& reversal, std::string_view key, char32_t lowered) {
    if (const auto* marks = std::get_if<Reversal::Marks>(&reversal.value)) {
        literalKeys_.insert(lowered);
        // Set before `appendKey`, whose pairing could otherwise put back the horn just removed:
        // undoing "ươ" to "ưo" and adding a letter leaves exactly the half-horned pair it looks
        // for.
        hasReversedTransformation_ = true;
        for (const MarkChange& change : marks->changes)
            letters_[change.index].mark = change.mark;
        return appendKey(key);
    }
    std::size_t index = std::get<Reversal::Insertion>(reversal.value).index;
    // An inserted letter can be turned back only while it is last; after further letters the key
    // is simply appended.
    if (letters_.size() != index + 1)
        return appendKey(key);
    literalKeys_.insert(lowered);
    hasReversedTransformation_ = true;
    // The key replaces the inserted letter instead of following it, so typing w twice gives one
    // "w". The case of the first key is kept.
    letters_[index] = Letter(lowered, std::nullopt, letters_[index].isUppercase);
    return FeedOutcome::transformed;
}

// Completes a half-horned "uo" once a letter follows it: "huơ" plus n becomes "hươn". After the
// user has undone a change it does nothing, so that their spelling stands.
void Composer::pairHornsInsideWord() {
    if (hasReversedTransformation_)
        return;
    IndexRange nucleus = SyllableShape(letters_).nucleus;
    for (std::size_t k = nucleus.lower; k + 1 < nucleus.upper; ++k) {
        Letter& u = letters_[k];
        Letter& o = letters_[k + 1];
        if (u.base != U'u' || o.base != U'o' || k + 1 == letters_.size() - 1)
            continue;
        bool uHorned = u.mark == Mark::horn, oHorned = o.mark == Mark::horn;
        // Exactly one of the two must be horned and the other bare; a plain "uo" or one with
        // another mark, such as "uô", is left alone.
        if ((uHorned && !o.mark) || (!u.mark && oHorned))
            u.mark = o.mark = Mark::horn;
    }
}

// --- tones -----------------------------------------------------------------------------------------

FeedOutcome Composer::applyTone(Tone tone, std::string_view key, char32_t lowered) {
    // A tone needs a vowel to sit on, so before one is typed the key is a plain letter.
    if (SyllableShape(letters_).nucleus.isEmpty())
        return appendKey(key);
    // Repeating the tone takes it off and types the key: in Telex, "as" gives "á" and "ass" gives
    // "as". A different tone replaces the present one further down.
    if (tone_ == tone) {
        if (!configuration_->cancelsMarkOnRepeat)
            return appendKey(key);
        tone_.reset();
        literalKeys_.insert(lowered);
        hasReversedTransformation_ = true;
        letters_.push_back(Letter::fromKey(key));
        return FeedOutcome::appended;
    }
    if (!allowsSpelling(tone))
        return appendKey(key);
    tone_ = tone;
    return FeedOutcome::transformed;
}

// --- the word as text ------------------------------------------------------------------------------

std::string Composer::text() const {
    if (plainText_)
        return *plainText_;
    std::string out;
    std::optional<std::size_t> carrier;
    // The carrier is worked out on every draw, so the tone can move to another vowel as letters
    // are added.
    if (tone_)
        carrier = Orthography::toneCarrierIndex(letters_, configuration_->usesModernTonePlacement);
    for (std::size_t i = 0; i < letters_.size(); ++i)
        VietnameseCharacters::appendComposed(out, letters_[i], carrier == i ? tone_ : std::nullopt);
    return out;
}

std::string Composer::committedText() const {
    if (plainText_)
        return *plainText_;
    std::string drawn = text();
    const Configuration& config = *configuration_;
    // After a deletion no typed keys remain to fall back on, so the drawn word is the only answer.
    // Canonical equality ignores composed versus decomposed forms.
    if (!rawKeys_ || unicode::canonicallyEqual(*rawKeys_, drawn))
        return drawn;
    const Configuration::WordSet& literal = *config.literalWords;
    // A word on the literal list is returned as typed, whether the list holds its keys or its
    // drawn form; lowercasing makes the match ignore case.
    if (!literal.empty() && (literal.contains(unicode::toLower(*rawKeys_)) ||
                             literal.contains(unicode::toLower(unicode::nfc(drawn)))))
        return *rawKeys_;
    // An undone change shows that the user chose this spelling, so it is not checked.
    if (!config.checksSpelling || hasReversedTransformation_)
        return drawn;
    if (Orthography::isPlausible(letters_, tone_) || config.keptWords.contains(letters_, tone_))
        return drawn;
    // An implausible word with a vowel goes back to its typed keys. Without a vowel, the drawn
    // form is kept only if it contains a stroked letter, as in the abbreviation "đ".
    if (hasVowel(letters_))
        return *rawKeys_;
    for (const Letter& letter : letters_)
        if (letter.mark == Mark::stroke)
            return drawn;
    return *rawKeys_;
}

std::string Composer::commitExpandingShortcut() {
    const ShortcutTable& shortcuts = configuration_->shortcuts;
    std::vector<std::string> lookupKeys;
    if (!shortcuts.isEmpty()) {
        // The lookup keys are collected before `reset` empties the word. Typed keys take
        // precedence over the drawn text.
        if (rawKeys_)
            lookupKeys.push_back(*rawKeys_);
        lookupKeys.push_back(text());
    }
    std::string result = committedText();
    reset();
    for (const std::string& key : lookupKeys)
        if (shortcuts.hasExpansion(key))
            return shortcuts.expansion(key, clock_(), *calendar_).value_or(result);
    return result;
}

std::string Composer::commit() {
    std::string result = committedText();
    reset();
    return result;
}

TypingResult Composer::type(std::string_view c) {
    if (accepts(c)) {
        // An appended digit changed no mark or tone, so it ends the word and is part of it: in
        // VNI, "a11" commits "a1".
        if (feed(c) == FeedOutcome::appended && isDigitKey(c))
            return TypingResult::commit(commit(), true);
        return TypingResult::composing();
    }
    // Only whitespace, punctuation and symbols expand shortcuts; other characters commit the word
    // as it is.
    if (unicode::isWhitespace(c) || unicode::isPunctuation(c) || unicode::isSymbol(c))
        return TypingResult::commit(commitExpandingShortcut(), false);
    return TypingResult::commit(commit(), false);
}

void Composer::deleteBackward() {
    if (plainText_) {
        std::string& text = *plainText_;
        // `back` is valid here because plain text never stays empty: deleting its last character
        // resets the composer below.
        bool ascii = static_cast<unsigned char>(text.back()) < 0x80;
        text.erase(text.size() - (ascii ? 1 : unicode::lastGrapheme(text).size()));
        rawKeys_.reset();
        if (text.empty())
            reset();
        return;
    }
    if (letters_.empty())
        return;
    // Found before the letter is removed. Afterwards the removed letter's index equals the new
    // size, so a match means that the tone's carrier is gone and the tone goes with it.
    std::optional<std::size_t> carrier =
        Orthography::toneCarrierIndex(letters_, configuration_->usesModernTonePlacement);
    letters_.pop_back();
    if (carrier == letters_.size())
        tone_.reset();
    if (letters_.empty()) {
        reset();
        return;
    }
    // The typed keys no longer correspond to the shortened word, and a reversal might point at the
    // removed letter, so both are dropped.
    rawKeys_.reset();
    reversals_.clear();
    literalKeys_.clear();
    // What is left may be consonants only, which cannot carry a tone.
    if (!hasVowel(letters_))
        tone_.reset();
}

void Composer::reset() {
    letters_.clear();
    tone_.reset();
    // Creates an empty but present string, so recording starts again. An absent value means the
    // keys are unknown, and `feed` then records nothing.
    rawKeys_.emplace();
    literalKeys_.clear();
    reversals_.clear();
    hasReversedTransformation_ = false;
    plainText_.reset();
}

std::string Composer::transliterate(std::string_view text, Configuration configuration, Clock clock,
                                    std::shared_ptr<const Calendar> calendar) {
    return transliterate(text, std::make_shared<const Configuration>(std::move(configuration)),
                         std::move(clock), std::move(calendar));
}

std::string Composer::transliterate(std::string_view text, std::shared_ptr<const Configuration> configuration,
                                    Clock clock, std::shared_ptr<const Calendar> calendar) {
    Composer composer(std::move(configuration), std::move(clock), std::move(calendar));
    std::string out;
    // Follows the same rules as `type`, but copies each character that is not a key to the output
    // after the word it ends.
    unicode::forEachGrapheme(text, [&](std::string_view c) {
        if (composer.accepts(c)) {
            if (composer.feed(c) == FeedOutcome::appended && isDigitKey(c))
                out += composer.commit();
        } else if (unicode::isWhitespace(c) || unicode::isPunctuation(c) || unicode::isSymbol(c)) {
            out += composer.commitExpandingShortcut();
            out += c;
        } else {
            out += composer.commit();
            out += c;
        }
    });
    // The final word has no separator after it, so it is committed without shortcut expansion.
    out += composer.committedText();
    return out;
}

} // namespace brelin
