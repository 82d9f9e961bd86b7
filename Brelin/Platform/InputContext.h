#pragma once

#include "Brelin/Platform/KeyPress.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace brelin {

// How a client counts the positions in the text it reports around the caret.
enum class TextOffsets { characters, bytes };

// The text around the caret as a client reports it. `cursor` and `anchor` count in the client's
// unit: Unicode scalars for most clients, UTF-8 bytes for some.
struct SurroundingText {
    std::string text;
    unsigned cursor = 0;
    unsigned anchor = 0;
    bool operator==(const SurroundingText&) const = default;
};

// The toolkit or bridge a client reaches the input framework through, as far as the framework says.
enum class ClientToolkit { unknown, gtk3, gtk4, qt, xim, gnomeShell };

// What an input context tells of its client.
struct ClientFacts {
    ClientToolkit toolkit = ClientToolkit::unknown;
    // The client's program as the framework names it ("gedit", "soffice.bin"); empty when unknown.
    std::string program;
    // The client says it can report the text around the caret and delete there.
    bool offersSurroundingText = false;
    // The client can show text that is being composed (preedit) at the caret.
    bool showsPreedit = false;
    // The field takes a password or a PIN.
    bool isSecure = false;
    // The client applies a key it was told to handle itself only after edits made for later keys:
    // its input module puts the key back in the toolkit's event queue while edits apply at once.
    bool appliesPassedKeysLate = false;
    // The client applies a deletion around the caret only after the text and keys sent for the same
    // key: its input module takes the answer to a key at once and the deletion, sent apart, later.
    bool appliesDeletionsLate = false;
    bool operator==(const ClientFacts&) const = default;
};

// The focused text field of some client, as an input framework connects it. Edits are carried out
// by the client in the order they are made, before the key being handled if the handler lets it pass.
class InputContext {
public:
    virtual ~InputContext() = default;

    virtual ClientFacts facts() const = 0;
    // The text around the caret as the client last reported it; none before its first report. Asked
    // at every key, so it is lent, not copied: it holds until the next call or report.
    virtual const std::optional<SurroundingText>& surroundingText() const = 0;

    // Deletes `characters` Unicode scalars just before the caret (clients that report their text).
    virtual void deleteBeforeCaret(std::size_t characters) = 0;
    // Inserts text at the caret, replacing a selection and any preedit text.
    virtual void commit(std::string_view text) = 0;
    // Shows `text` as the text being composed at the caret, replacing what was shown; empty hides it.
    virtual void showPreedit(std::string_view text) = 0;
    // Sends a key to the client as if it had been typed; the framework fills in a missing key code.
    virtual void forwardKey(const KeyPress& key) = 0;
};

} // namespace brelin
