#pragma once

#include "Brelin/Linux/IbusClientName.h"
#include "Brelin/Linux/IbusSignals.h"
#include "Brelin/Platform/InputContext.h"
#include "Brelin/Platform/InputMethodName.h"

#include <cstdint>
#include <optional>
#include <string>

typedef struct _IBusEngine IBusEngine;

namespace brelin {

// What the engine objects that ibus-daemon creates for each input context hand on to the program.
// Every call comes on the main thread, from the GLib main loop that serves the IBus connection.
class IbusEngineHost {
public:
    virtual ~IbusEngineHost() = default;

    // True when the key is consumed.
    virtual bool processKeyEvent(IBusEngine* engine, std::uint32_t keyval, std::uint32_t keycode,
                                 std::uint32_t state) = 0;
    // The input context took the focus; `client` names it as the daemon does ("gtk3-im:gedit"), or
    // is empty when the daemon does not say.
    virtual void focusIn(IBusEngine* engine, const std::string& client) = 0;
    virtual void focusOut(IBusEngine* engine) = 0;
    // The client reset the input method: a click moved the caret, or the client handled a key itself.
    virtual void reset(IBusEngine* engine) = 0;
    // The engine was switched on or off for the field, or the field's purpose changed.
    virtual void fieldChanged(IBusEngine* engine) = 0;
    // The user chose one of the engine's properties (its menu where the panel shows one).
    virtual void propertyActivated(IBusEngine* engine, const std::string& name, std::uint32_t state) = 0;
    virtual void destroyed(IBusEngine* engine) = 0;
};

namespace IbusEngine {

// The name of the engine and of its GObject type.
inline constexpr const char* engineName = inputMethodName;

// The GObject type the factory instantiates for `engineName`.
unsigned long type();
// Where every engine object sends what it is told; null drops it (keys pass).
void setHost(IbusEngineHost* host);

// The field's input purpose is a password or a PIN: nothing may be composed or kept there.
bool isSecureField(IBusEngine* engine);
// The client says it can report and delete the text around the caret.
bool offersSurroundingText(IBusEngine* engine);
// The client can show text being composed.
bool showsPreedit(IBusEngine* engine);
// The text around the caret as the client last reported it; none before its first report.
const std::optional<SurroundingText>& surroundingText(IBusEngine* engine);
// The client's name as the daemon gave it at the last focus, taken apart; empty when it gave none.
const IbusClientName& clientName(IBusEngine* engine);

// Shows `text` underlined as the text being composed, or hides it when empty. The client commits
// what is shown itself when its focus goes or it resets.
void showPreedit(IBusEngine* engine, const std::string& text);
// Whether composed text is shown now.
bool isPreeditShown(IBusEngine* engine);
// What the engine sends its client, edits and forwarded keys.
IbusSignals& signalsOf(IBusEngine* engine);

} // namespace IbusEngine

} // namespace brelin
