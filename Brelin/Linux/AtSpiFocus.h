#pragma once

#include "Brelin/Linux/AtSpiBudget.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace brelin {

// The accessible that holds the keyboard focus in another application, followed through the focus
// and window activation events of the desktop's accessibility bus (AT-SPI has no "focused element"
// query). Events are delivered on the main loop.
class AtSpiFocus {
public:
    // Connects to the accessibility bus and starts following the focus; without a bus nothing is
    // ever focused. AT-SPI's events come through GLib's default main context.
    AtSpiFocus();
    // Connects to the accessibility bus at `bus`, found by the caller and known to answer, with
    // AT-SPI's events coming through `context`.
    AtSpiFocus(const std::string& bus, GMainContext* context);
    ~AtSpiFocus();
    AtSpiFocus(const AtSpiFocus&) = delete;
    AtSpiFocus& operator=(const AtSpiFocus&) = delete;

    // Whether the accessibility bus was reached.
    bool isConnected() const { return listener_ != nullptr; }

    // The focused accessible, if it still says it has the focus. Before any focus event came, the
    // focus that was there before this process looked is searched for, once.
    AtSpiRef<AtspiAccessible> focused(AtSpiBudget& budget);
    // The focused accessible if it is text, else the focused text inside it (a document whose
    // paragraph has the caret, as in LibreOffice).
    AtSpiRef<AtspiAccessible> focusedText(AtSpiBudget& budget);
    // The accessible the focus events last named, without asking it anything.
    AtspiAccessible* lastFocused() const { return focused_.get(); }
    // The process of the accessible the focus events last gave the focus to, as the bus knows it.
    std::optional<int> lastFocusedProcess() const { return focusedProcess_; }
    // Runs after a focus event moved the focus.
    std::function<void()> onFocusChanged;

private:
    void listen();
    // Looks for the focused accessible among the applications' active windows; true when one is known
    // now.
    bool search(AtSpiBudget& budget);
    static void focusChanged(AtspiEvent* event, void* self);
    void follow(AtspiEvent* event);
    void followActivation(AtspiAccessible* window);

    AtspiEventListener* listener_ = nullptr;
    // The accessible that holds the keyboard focus, unless it belongs to this process.
    AtSpiRef<AtspiAccessible> focused_;
    std::optional<int> focusedProcess_;
    // Counts focus changes, so that an older event finished late does not undo a newer one.
    std::uint64_t focusGeneration_ = 0;
    bool focusSearched_ = false;
};

} // namespace brelin
