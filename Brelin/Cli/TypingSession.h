#pragma once

#include "Brelin/Cli/EditBuffer.h"
#include "Brelin/Cli/KeySequence.h"

#include "BrelinEngine/KeystrokeProcessor.h"

namespace brelin::cli {

// The keystroke processor on its own, each answer carried out on an edit buffer that stands for the
// application's text: what the trace shows of the engine, key by key.
class TypingSession {
public:
    TypingSession(Configuration configuration, Clock clock, OutputEncoding encoding, DeletionStyle deletion,
                  bool restoresKeysOnEscape);

    struct Step {
        KeystrokeAction action;
        EditBuffer::Edit edit;
    };

    // Feeds one key and carries out the answer.
    Step press(const Key& key);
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
