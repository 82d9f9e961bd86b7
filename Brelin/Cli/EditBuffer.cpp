/*
 * Plays the engine's answers out on a string whose end is the cursor, and reports each step as the
 * text removed and the text added. The public methods run the replacement first and then, where
 * the key passes, add the key's own effect to the same Edit.
 */
#include "Brelin/Cli/EditBuffer.h"

#include "BrelinEngine/Unicode.h"

namespace brelin::cli {

// Counts graphemes, not bytes, stepping back from the end, so a letter of several bytes goes
// whole. A count beyond the text empties it.
std::string EditBuffer::removeLast(int count) {
    std::size_t cut = text_.size();
    for (int i = 0; i < count && cut > 0; ++i)
        cut -= unicode::lastGrapheme(std::string_view(text_).substr(0, cut)).size();
    std::string removed = text_.substr(cut);
    text_.erase(cut);
    return removed;
}

EditBuffer::Edit EditBuffer::apply(const KeystrokeAction& action) {
    Edit edit;
    if (const auto* replace = action.asReplace()) {
        edit.deleted = removeLast(replace->deleteCount);
        text_ += replace->insert;
        edit.inserted = replace->insert;
    }
    return edit;
}

EditBuffer::Edit EditBuffer::applyTyped(const KeystrokeAction& action, std::string_view key) {
    Edit edit = apply(action);
    const auto* replace = action.asReplace();
    if (replace == nullptr || replace->passesKeyThrough) {
        text_ += key;
        edit.inserted += key;
    }
    return edit;
}

EditBuffer::Edit EditBuffer::applyDelete(const KeystrokeAction& action) {
    Edit edit = apply(action);
    const auto* replace = action.asReplace();
    if (replace == nullptr || replace->passesKeyThrough) {
        // The key deletes the character before the cursor, which may precede the insertion.
        std::string removed = removeLast(1);
        if (edit.inserted.size() >= removed.size())
            edit.inserted.resize(edit.inserted.size() - removed.size());
        else
            edit.deleted = removed + edit.deleted;
    }
    return edit;
}

EditBuffer::Edit EditBuffer::applyUnshown(const KeystrokeAction& action) {
    return apply(action);
}

} // namespace brelin::cli
