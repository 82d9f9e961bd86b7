#pragma once

#include "BrelinEngine/Composer.h"
#include "BrelinEngine/KeystrokeAction.h"
#include "BrelinEngine/OutputEncoding.h"

#include <optional>
#include <string>
#include <string_view>

namespace brelin {

// Where the cursor stands in the sentence, for automatic capitals.
enum class SentencePosition { unknown, afterTerminator, start };

// The engine's entry point: turns each typed key into the smallest edit of what the application
// shows for the open word. It assumes every key it lets through is shown exactly as given, and that
// nothing else changes the text at the cursor without a call of `reset()`.
class KeystrokeProcessor {
public:
    // The word the last key closed with a space, kept for one key so that a delete-backward can
    // reopen it.
    struct FinishedWord {
        Composer composer;
        std::string shown;
        bool operator==(const FinishedWord&) const = default;
    };

    explicit KeystrokeProcessor(Configuration configuration, Clock clock = systemClock(),
                                std::shared_ptr<const Calendar> calendar = LocalCalendar::shared());

    const Configuration& configuration() const { return composer_.configuration(); }
    // Replaces the configuration; the open word stays and is drawn under it from the next key.
    void setConfiguration(Configuration configuration) {
        composer_.setConfiguration(std::move(configuration));
    }
    // The same, sharing a configuration the host keeps instead of copying it.
    void setConfiguration(std::shared_ptr<const Configuration> configuration) {
        composer_.setConfiguration(std::move(configuration));
    }

    bool isComposing() const { return !composer_.isEmpty(); }
    OutputEncoding encoding() const { return encoding_; }
    // Takes effect only between words, so a word never changes encoding halfway.
    void useEncoding(OutputEncoding encoding);

    KeystrokeAction type(std::string_view character);
    KeystrokeAction deleteBackward(DeletionStyle deletion);
    KeystrokeAction deleteBackward(bool resumingFinishedWord);
    // Escape: puts the open word back to the keys as typed.
    KeystrokeAction restoreTypedKeys();
    // Forgets everything about the text at the cursor; the encoding stays.
    void reset();

    const Composer& composer() const { return composer_; }
    // What the application shows for the open word, in the output encoding.
    const std::string& shown() const { return shown_; }
    SentencePosition sentencePosition() const { return sentencePosition_; }
    const std::optional<FinishedWord>& finishedWord() const { return finishedWord_; }

private:
    std::string encode(std::string_view text) const { return brelin::encode(encoding_, text); }
    std::string encode(std::string&& text) const { return encodeOwned(encoding_, std::move(text)); }
    void updateSentencePosition(std::string_view character);

    Composer composer_;
    std::string shown_;
    SentencePosition sentencePosition_ = SentencePosition::unknown;
    std::optional<FinishedWord> finishedWord_;
    OutputEncoding encoding_ = OutputEncoding::unicode;
};

// The edit from `oldText` to `newText`: delete what follows their common leading characters, insert
// the rest of the new text.
KeystrokeAction replacement(std::string_view oldText, std::string_view newText, bool passesKeyThrough);

} // namespace brelin
