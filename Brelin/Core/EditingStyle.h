#pragma once

#include "Brelin/Platform/InputContext.h"

#include <optional>

namespace brelin {

// How the engine's edits reach a client.
enum class EditingStyle {
    // Deletes and inserts around the caret: for clients that report the text there.
    inPlace,
    // Sends BackSpace keys and commits the new text: only where the user asks for edits in place in a
    // client that cannot delete around the caret (a key and a commit may reach a client in either
    // order: over XIM a BackSpace was seen to land after the text that followed it).
    forwardedKeys,
    // Keeps the open word as text being composed, committed when the word ends: for clients that do
    // not report their text (Chromium, Electron, terminals over XIM). A client that cannot show
    // composed text itself has the input framework's panel show it.
    preedit,
};

// The style for a word begun now in a client, unless the user fixed one for the application
// (`fixed`). A client that cannot report its text drops the claim the first time it is asked for it
// (Chromium does), before the key that asked. A client that applies deletions late cannot be edited
// in place either: each correction would delete the text it had just put in.
EditingStyle chooseEditingStyle(const ClientFacts& facts, std::optional<EditingStyle> fixed = std::nullopt);

// Clients that apply a key they were told to handle themselves out of order with the engine's edits:
// GTK 4, LibreOffice and the clients that say so (fcitx5's modules) later than text committed for
// the next key, the XIM bridge before text committed for the same key, GNOME Shell with the modifiers
// of a later moment (a Shift released meanwhile makes "V" a "v"). A key that follows edits there is
// committed with them, or sent after them, and in a word edited in place every key that types text
// is committed by the engine.
bool reordersPassedKeys(const ClientFacts& facts);
// GTK 4 and GNOME Shell reorder keys they handle themselves even when nothing is edited.
bool reordersPassedKeysInEnglish(const ClientFacts& facts);
bool isLibreOffice(const ClientFacts& facts);

} // namespace brelin
