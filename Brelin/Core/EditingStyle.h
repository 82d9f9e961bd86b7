#pragma once

#include "Brelin/Platform/InputContext.h"

#include <optional>

namespace brelin {

// How the engine's edits reach a client.
enum class EditingStyle {
    // Deletes and inserts around the caret: for clients that report the text there.
    inPlace,
    // Sends BackSpace keys and commits the new text: for clients that neither report their text nor
    // show text being composed (terminals over XIM).
    forwardedKeys,
    // Keeps the open word as underlined text being composed, committed when the word ends: for
    // clients that report no text but show composition (Chromium, Electron).
    preedit,
};

// The style for a word begun now in a client, unless the user fixed one for the application
// (`fixed`). A client that cannot report its text drops the claim the first time it is asked for it
// (Chromium does), before the key that asked.
EditingStyle chooseEditingStyle(const ClientFacts& facts, std::optional<EditingStyle> fixed = std::nullopt);

// Clients that apply a key they were told to handle themselves later than text committed after it
// (GTK 4): every key that types text is committed by the engine instead, so that nothing it does on
// its own comes between the engine's edits.
bool reordersPassedKeys(const ClientFacts& facts);

} // namespace brelin
