#pragma once

#include "Brelin/Platform/InputContext.h"

namespace brelin {

enum class PointerButton { left, right, other };

// What an input framework hands the typing rules. Every call comes on the main thread.
class InputHandler {
public:
    virtual ~InputHandler() = default;

    // A key going down or up in the focused client; true when the client must not handle it.
    virtual bool handleKey(InputContext& context, const KeyPress& key) = 0;
    virtual void focusIn(InputContext& context) = 0;
    virtual void focusOut(InputContext& context) = 0;
    // The client reset the input method: a click moved the caret, or it handled a key on its own.
    virtual void clientReset(InputContext& context) = 0;
    // The field changed under the caret without a reset: a new purpose, the method switched on or off.
    virtual void fieldChanged(InputContext& context) = 0;
    // The context goes away; it is not used after this call.
    virtual void contextGone(InputContext& context) = 0;
    // A pointer button went down anywhere on the screen (where the framework can tell).
    virtual void pointerPressed(PointerButton button) = 0;
};

// The input framework of the session (IBus, fcitx5) as far as typing needs it.
class InputFramework {
public:
    virtual ~InputFramework() = default;

    // From now on every key and focus change goes to `handler`; none lets keys pass untouched.
    virtual void setHandler(InputHandler* handler) = 0;
};

} // namespace brelin
