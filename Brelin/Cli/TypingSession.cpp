/*
 * Feeds keys to the keystroke processor and carries out each answer on the edit buffer, so the
 * buffer's text follows what the processor believes it has edited. Both must see the same keys in
 * the same order, because the answers are edits relative to earlier text.
 */
#include "Brelin/Cli/TypingSession.h"

namespace brelin::cli {

namespace {
constexpr std::string_view escapeCharacter = "\x1B";
}

TypingSession::TypingSession(Configuration configuration, Clock clock, OutputEncoding encoding,
                             DeletionStyle deletion, bool restoresKeysOnEscape)
    : processor_(std::move(configuration), std::move(clock)), deletion_(deletion),
      restoresKeysOnEscape_(restoresKeysOnEscape) {
    processor_.useEncoding(encoding);
}

TypingSession::Step TypingSession::press(const Key& key) {
    switch (key.kind) {
    case Key::Kind::deleteBackward: {
        KeystrokeAction action = processor_.deleteBackward(deletion_);
        return {action, buffer_.applyDelete(action)};
    }
    case Key::Kind::escape: {
        if (restoresKeysOnEscape_) {
            KeystrokeAction restored = processor_.restoreTypedKeys();
            // A pass-through answer means nothing was restored, so the key goes on as an ordinary
            // Escape below.
            if (!restored.isPassThrough())
                return {restored, buffer_.applyUnshown(restored)};
        }
        // Escape then reaches the engine as a typed character; the application shows nothing for it.
        KeystrokeAction action = processor_.type(escapeCharacter);
        return {action, buffer_.applyUnshown(action)};
    }
    case Key::Kind::character: {
        KeystrokeAction action = processor_.type(key.character);
        return {action, buffer_.applyTyped(action, key.character)};
    }
    case Key::Kind::reset:
        // Only the processor forgets its state; the buffer keeps its text, and the returned edit
        // is empty.
        processor_.reset();
        return {KeystrokeAction::passThrough(), {}};
    }
    return {KeystrokeAction::passThrough(), {}};
}

} // namespace brelin::cli
