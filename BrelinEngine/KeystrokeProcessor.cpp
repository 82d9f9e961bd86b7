/*
 * Keeps shown_, the engine's copy of what the application displays for the open word, in step with
 * the composer and answers each key with the edit between the two. type() and deleteBackward() let
 * the composer change first, encode its text and compare that with what the application would show
 * by itself; if they agree the key passes through, otherwise replacement() builds the edit.
 * Because every comparison starts from shown_, each path must update it or clear it before
 * returning. A word closed by a space waits in finishedWord_ for the next key only.
 */
#include "BrelinEngine/KeystrokeProcessor.h"

#include "BrelinEngine/Unicode.h"

namespace brelin {

namespace {

bool sameText(std::string_view a, std::string_view b) {
    return a == b || unicode::canonicallyEqual(a, b);
}

// Whether `text` is `prefix` followed by `key`, under canonical equivalence.
bool equalsFollowedBy(std::string_view text, std::string_view prefix, std::string_view key) {
    // The size test keeps prefix and key from overlapping: without it "aa" would pass as "aa"
    // followed by "a". The joined string below is needed only when the bytes differ, as with
    // composed and combining forms.
    if (text.size() == prefix.size() + key.size() && text.starts_with(prefix) && text.ends_with(key))
        return true;
    std::string joined(prefix);
    joined += key;
    return unicode::canonicallyEqual(text, joined);
}

bool isSentenceTerminator(std::string_view c) {
    return c == "." || c == "!" || c == "?";
}
bool isLineBreak(std::string_view c) {
    return c == "\r" || c == "\n";
}

} // namespace

// From "viet" to "việt" the common part is "vi", so the edit deletes 2 characters and inserts
// "ệt". The two offsets advance separately because equal characters may differ in byte length.
KeystrokeAction replacement(std::string_view oldText, std::string_view newText, bool passesKeyThrough) {
    std::size_t oldAt = 0, newAt = 0;
    while (oldAt < oldText.size() && newAt < newText.size()) {
        std::size_t oldEnd = unicode::nextGraphemeEnd(oldText, oldAt);
        std::size_t newEnd = unicode::nextGraphemeEnd(newText, newAt);
        if (!sameText(oldText.substr(oldAt, oldEnd - oldAt), newText.substr(newAt, newEnd - newAt)))
            break;
        oldAt = oldEnd;
        newAt = newEnd;
    }
    // Counted in graphemes, not bytes, since the host sends one backspace per character.
    auto deleteCount = static_cast<int>(unicode::graphemeCount(oldText.substr(oldAt)));
    return KeystrokeAction::replace(deleteCount, std::string(newText.substr(newAt)), passesKeyThrough);
}

KeystrokeProcessor::KeystrokeProcessor(Configuration configuration, Clock clock,
                                       std::shared_ptr<const Calendar> calendar)
    : composer_(std::move(configuration), std::move(clock), std::move(calendar)) {
}

// A call while a word is open is dropped, not postponed, so the caller has to repeat it once the
// word is closed.
void KeystrokeProcessor::useEncoding(OutputEncoding encoding) {
    if (!isComposing())
        encoding_ = encoding;
}

KeystrokeAction KeystrokeProcessor::type(std::string_view c) {
    // Declared out here because key may become a view into it and is read until the end of the
    // function.
    std::string capital;
    std::string_view key = c;
    if (configuration().capitalizesSentences && sentencePosition_ == SentencePosition::start &&
        composer_.isEmpty() && unicode::isLowercaseLetter(c)) {
        capital = unicode::toUpper(unicode::firstGrapheme(c));
        if (!capital.empty())
            key = capital;
    }

    finishedWord_.reset();
    // Only a space after a word can leave a finished word behind, so only then is the word worth
    // keeping.
    std::optional<FinishedWord> candidate;
    if (c == " " && !composer_.isEmpty())
        candidate = FinishedWord{composer_, shown_};

    bool wasPlain = composer_.isPlain();
    TypingResult result = composer_.type(key);
    KeystrokeAction action = KeystrokeAction::passThrough();
    if (wasPlain && !result.asCommit()) {
        // A plain word only grows by the key as typed: no need to draw it all again.
        shown_ += encode(key);
    } else if (const TypingResult::Commit* commit = result.asCommit()) {
        std::string t = encode(commit->text);
        // The committed text already includes the key here, so it is compared with shown_ plus c.
        // In the branches below it does not, so an edit there must let the key through after it.
        if (commit->consumesKey) {
            if (!equalsFollowedBy(t, shown_, c))
                action = replacement(shown_, t, false);
        } else if (sameText(t, shown_)) {
            // Kept only when the word stayed as it was drawn; after a redraw the saved shown text
            // would no longer match the application.
            if (candidate)
                finishedWord_ = std::move(candidate);
        } else {
            action = replacement(shown_, t, true);
        }
        shown_.clear();
    } else {
        std::string t = encode(composer_.text());
        // Compared with c, not key: an automatic capital differs from what the application would
        // type itself and so becomes an edit.
        if (!equalsFollowedBy(t, shown_, c))
            action = replacement(shown_, t, false);
        shown_ = std::move(t);
    }
    updateSentencePosition(c);
    return action;
}

// After ". " the position is start, while in "a.b" the b sets it back to unknown. Whitespace alone
// does not leave unknown, but a line break does.
void KeystrokeProcessor::updateSentencePosition(std::string_view c) {
    if (isSentenceTerminator(c))
        sentencePosition_ = SentencePosition::afterTerminator;
    else if (isLineBreak(c))
        sentencePosition_ = SentencePosition::start;
    else if (unicode::isWhitespace(c) && sentencePosition_ != SentencePosition::unknown)
        sentencePosition_ = SentencePosition::start;
    else
        sentencePosition_ = SentencePosition::unknown;
}

KeystrokeAction KeystrokeProcessor::deleteBackward(bool resumingFinishedWord) {
    sentencePosition_ = SentencePosition::unknown;
    std::optional<FinishedWord> saved = std::move(finishedWord_);
    // Moving from an optional leaves it engaged, so the reset is what really drops the word.
    finishedWord_.reset();
    if (composer_.isPlain() && !shown_.empty() && static_cast<unsigned char>(shown_.back()) < 0x80) {
        // The last character of a plain word is a key as typed, shown as itself in every encoding.
        composer_.deleteBackward();
        shown_.pop_back();
        return KeystrokeAction::passThrough();
    }
    if (!composer_.isEmpty()) {
        composer_.deleteBackward();
        std::string t = encode(composer_.text());
        // When the application's own deletion gives the new text, the key does the work; otherwise
        // the edit replaces it and the key is swallowed.
        KeystrokeAction action = sameText(t, unicode::dropLastGrapheme(shown_))
                                     ? KeystrokeAction::passThrough()
                                     : replacement(shown_, t, false);
        shown_ = std::move(t);
        return action;
    }
    if (resumingFinishedWord && saved) {
        // Taken before the composer is overwritten, so that settings changed since the space
        // survive the reopening. The key itself still passes through and removes the space.
        std::shared_ptr<const Configuration> current = composer_.sharedConfiguration();
        composer_ = std::move(saved->composer);
        composer_.setConfiguration(std::move(current));
        shown_ = std::move(saved->shown);
    }
    return KeystrokeAction::passThrough();
}

KeystrokeAction KeystrokeProcessor::deleteBackward(DeletionStyle deletion) {
    // Both states matter: deleting the last letter closes the word, and deleting the space after a
    // finished word opens one.
    bool before = isComposing();
    KeystrokeAction action = deleteBackward(true);
    if (!action.isPassThrough())
        return action;
    // In a browser the engine deletes the character itself, with the selection step first.
    if (deletion == DeletionStyle::selectThenBackspace && (before || isComposing()))
        return KeystrokeAction::replace(1, "", false);
    return action;
}

KeystrokeAction KeystrokeProcessor::restoreTypedKeys() {
    const std::optional<std::string>& typed = composer_.typedKeys();
    if (!typed)
        return KeystrokeAction::passThrough();
    std::string t = encode(*typed);
    if (sameText(t, shown_))
        return KeystrokeAction::passThrough();
    // Must come before reset(), which clears shown_. If the text already matches, the word stays
    // open instead.
    KeystrokeAction action = replacement(shown_, t, false);
    reset();
    return action;
}

void KeystrokeProcessor::reset() {
    composer_.reset();
    shown_.clear();
    sentencePosition_ = SentencePosition::unknown;
    finishedWord_.reset();
}

} // namespace brelin
