#pragma once

#include "Brelin/Core/EditingStyle.h"
#include "Brelin/Platform/InputContext.h"
#include "BrelinEngine/KeystrokeAction.h"

#include <string>
#include <string_view>

namespace brelin {

// Carries the engine's answer to each key into the focused client, in the style chosen for the
// word: edits around the caret, BackSpace keys and commits, or the open word kept as text being
// composed. In that last style a word closed by a space stays composed, space included, for one more
// key, so that a delete-backward can still reopen it.
class ClientEditor {
public:
    // One key and what the engine made of it.
    struct Key {
        const KeyPress& press;
        KeystrokeAction action;
        // What the engine showed for the open word before this key.
        std::string_view shownBefore;
        // After the key: a word is open, or the word the key closed is kept for a delete-backward.
        bool composing = false;
        bool keepsFinishedWord = false;
        // How deletions are sent as keys (browsers select first).
        DeletionStyle deletion = DeletionStyle::backspace;
        // The client applies keys it handles itself out of order with edits (`reordersPassedKeys`).
        bool reordersPassedKeys = false;
    };

    EditingStyle style() const { return style_; }
    // Takes effect for the next word; the caller sets it only while no word is open.
    void useStyle(EditingStyle style) { style_ = style; }
    // Puts what is composed into the client as it stands and edits the rest of the word in place.
    void continueInPlace(InputContext& context) {
        commitComposedText(context);
        style_ = EditingStyle::inPlace;
    }
    // Text is being composed in the client (the preedit style only).
    bool hasComposedText() const { return !composed_.empty(); }

    // Carries out what the engine answered to the key; true when the client must not handle the key.
    bool carryOut(InputContext& context, const Key& key);

    // The word ended without a key of its own (a switch, a click): composed text goes into the
    // client as it stands.
    void commitComposedText(InputContext& context);
    // The client took the composed text or dropped it itself (a reset, the focus going away).
    void forgetComposedText();

    // A key that types text the client would insert as it is, not a control key or a shortcut.
    static bool typesText(const KeyPress& key);

private:
    bool carryOutInPlace(InputContext& context, const Key& key);
    bool carryOutAsKeys(InputContext& context, const Key& key);
    bool carryOutComposing(InputContext& context, const Key& key);
    void setComposedText(InputContext& context, std::string text);

    EditingStyle style_ = EditingStyle::inPlace;
    // The text shown as being composed, and whether it is only a finished word kept for one key.
    std::string composed_;
    bool composedIsFinishedWord_ = false;
};

} // namespace brelin
