#pragma once

#include "Brelin/Cli/EditBuffer.h"
#include "Brelin/Cli/KeySequence.h"

#include "BrelinEngine/KeystrokeProcessor.h"

namespace brelin::cli {

// The keystroke processor driven as the keyboard tap drives it, with the application's text kept in
// an edit buffer. Shared by the trace and the typing pad.
class TypingSession {
public:
    TypingSession(Configuration configuration, Clock clock, OutputEncoding encoding, DeletionStyle deletion,
                  bool restoresKeysOnEscape);

    struct Step {
        KeystrokeAction action;
        EditBuffer::Edit edit;
    };

    // Feeds one key and carries out the answer. In English mode every key passes untouched and the
    // engine is not consulted.
    Step press(const Key& key, bool typesVietnamese = true);
    void reset() { processor_.reset(); }

    const std::string& text() const { return buffer_.text(); }
    const KeystrokeProcessor& processor() const { return processor_; }

private:
    KeystrokeProcessor processor_;
    EditBuffer buffer_;
    DeletionStyle deletion_;
    bool restoresKeysOnEscape_;
};

} // namespace brelin::cli
