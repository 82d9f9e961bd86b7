#pragma once

#include "Brelin/Linux/IbusEngine.h"
#include "Brelin/Linux/X11PointerClicks.h"
#include "Brelin/Platform/KeyboardEvents.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace brelin {

// The keyboard as the IBus engine `brelin` sees it, in the tap's terms. Every key the focused input
// context hands the engine goes through the tap callback; what the tap posts while it runs is
// carried out in the client, before the key itself:
// - in clients that can delete around the caret (GTK, Qt), deletions become one
//   delete_surrounding_text and text a commit_text, both applied by the client the moment they
//   arrive, in order; a key the tap passes that types text is committed the same way, so that no
//   key the client handles on its own comes between these edits;
// - elsewhere every piece goes out as a forwarded key (BackSpace, Shift+Left, the key symbol of each
//   character), which the client queues in order, and a key passed after posting is forwarded
//   behind them.
// Fields whose purpose is a password or a PIN see no tap at all. Clicks reach the tap from X11
// where there is one, since IBus tells an engine of none.
//
// A reset from the client drops the word, since a click sends one. GTK also resets the input method
// as it handles a BackSpace this engine passed it; the word that BackSpace reopened stays open when
// the text the client reports at the next key shows that only the character before the caret went.
class IbusKeyboardEvents final : public KeyboardEvents, public IbusEngineHost {
public:
    // `isReachable` tells whether the session's IBus answers; no tap is made while it does not.
    explicit IbusKeyboardEvents(std::function<bool()> isReachable);
    ~IbusKeyboardEvents() override;

    std::optional<TapPort> createTap(EventMask mask, TapCallback callback) override;
    void enableTap(TapPort port, bool enabled) override;
    std::optional<EventSource> createPrivateEventSource() override;
    std::optional<KeyboardEvent> createKeyboardEvent(std::optional<EventSource> source, std::uint16_t keyCode,
                                                     bool keyDown) override;
    void postEvent(TapProxy proxy, const KeyboardEvent& event) override;

    bool processKeyEvent(IBusEngine* engine, std::uint32_t keyval, std::uint32_t keycode,
                         std::uint32_t state) override;
    void caretMayHaveMoved(IBusEngine* engine) override;
    void engineReset(IBusEngine* engine) override;
    void focusedClient(IBusEngine* engine, const std::string& client) override;
    void engineFocusOut(IBusEngine* engine) override;
    void propertyActivated(IBusEngine* engine, const std::string& name, std::uint32_t state) override;
    void engineDestroyed(IBusEngine* engine) override;

    // Told the client name each time an input context takes the focus; told "" when it loses it.
    std::function<void(const std::string& client)> onFocusedClient;
    // Told the properties the user activates.
    std::function<void(IBusEngine* engine, const std::string& name)> onPropertyActivated;
    // The engine that has the focus now, if any.
    IBusEngine* focusedEngine() const { return focused_; }

private:
    struct Key {
        IBusEngine* engine;
        std::uint32_t keyval;
        std::uint32_t keycode;
        std::uint32_t state;
    };

    // A BackSpace passed to a client that reports the text around the caret, and what it reported
    // before the client handled it.
    struct PassedBackspace {
        IBusEngine* engine;
        SurroundingText before;
        bool clientReset = false;
    };

    std::optional<KeyboardEvent> runTap(EventType type, const KeyboardEvent& event);
    // Hands the tap a mouse-down, which ends the word; also ends the wait for a passed BackSpace.
    void mouseDown(EventType type);
    // Tells the tap the caret may have moved (a click is what tells it so).
    void dropWord();
    void rememberPassedBackspace(IBusEngine* engine);
    // Before the next key after a passed BackSpace: drops the word unless the BackSpace did nothing
    // but delete the character before the caret.
    void checkPassedBackspace(IBusEngine* engine);
    // Each carries out what the tap posted and then the key itself; true when the key is consumed.
    bool carryOutInPlace(const Key& key, const std::optional<KeyboardEvent>& passed);
    void carryOutAsKeys(const Key& key, const std::optional<KeyboardEvent>& passed);

    std::function<bool()> isReachable_;
    TapCallback callback_;
    EventMask mask_ = 0;
    bool isEnabled_ = false;
    bool hasTap_ = false;
    // The events the tap posts during the key it is handling now.
    std::vector<KeyboardEvent> posted_;
    std::uint64_t keySerial_ = 0;
    IBusEngine* focused_ = nullptr;
    std::optional<PassedBackspace> passedBackspace_;
    X11PointerClicks clicks_{[this](EventType type) { mouseDown(type); }};
};

} // namespace brelin
