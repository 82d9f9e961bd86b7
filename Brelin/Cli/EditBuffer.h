#pragma once

#include "BrelinEngine/KeystrokeAction.h"

#include <string>
#include <string_view>

namespace brelin::cli {

// A stand-in for the text of an application: it takes the engine's answers the way the keyboard
// tap carries them out (delete characters, type the insertion, then let the key through or not).
class EditBuffer {
public:
    struct Edit {
        std::string deleted;  // the characters removed from the end, in order
        std::string inserted; // the text added at the end
    };

    // Carries out the engine's answer to a typed `key`; the key itself is shown when it passes.
    Edit applyTyped(const KeystrokeAction& action, std::string_view key);
    // Carries out the answer to delete-backward; a passing key deletes one more character.
    Edit applyDelete(const KeystrokeAction& action);
    // Carries out an answer whose key is one the application does not show (Escape).
    Edit applyUnshown(const KeystrokeAction& action);

    const std::string& text() const { return text_; }

private:
    Edit apply(const KeystrokeAction& action);
    std::string removeLast(int count);

    std::string text_;
};

} // namespace brelin::cli
