#pragma once

#include "Brelin/Platform/InputFramework.h"
#include "tests/Support/Simulated/SimulatedApplication.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace brelin {

// An input framework over the simulated applications: each application's field is an input context;
// keys reach the handler while the input source allows it, and what the handler does not consume
// the field handles itself. Every edit is applied at once and noted, in the order made:
// "-2" (two scalars deleted before the caret), "+ệt" (committed), "~việ" (composed; "~" hides),
// "<BackSpace>", "<Shift+Left>" or "<key>" (keys forwarded; "<key>" is the key being handled).
class SimulatedInputFramework final : public InputFramework {
public:
    // `reachesHandler` tells whether keys go to the handler now.
    explicit SimulatedInputFramework(std::function<bool()> reachesHandler);
    ~SimulatedInputFramework() override;

    void setHandler(InputHandler* handler) override { handler_ = handler; }
    bool hasHandler() const { return handler_ != nullptr; }

    // The desktop's side.
    // One key going down or up in `application`'s field; applied by the field unless consumed.
    void key(SimulatedApplication& application, const KeyPress& key);
    void focusIn(SimulatedApplication& application);
    void focusOut(SimulatedApplication& application);
    void reset(SimulatedApplication& application);
    void pointerPressed(PointerButton button);
    // Applies a key a client held back (see `SimulatedClient::appliesPassedKeysLate`).
    void flush();

    const std::vector<std::string>& edits() const { return edits_; }
    void clearEdits() { edits_.clear(); }

    // What a field does with a key it handles itself.
    static void apply(SimulatedTextField& field, const KeyPress& key);

    class Context;

private:
    Context& contextOf(SimulatedApplication& application);

    std::function<bool()> reachesHandler_;
    InputHandler* handler_ = nullptr;
    std::map<SimulatedApplication*, std::unique_ptr<Context>> contexts_;
    std::vector<std::string> edits_;
    std::optional<std::pair<SimulatedApplication*, KeyPress>> heldBack_;
};

} // namespace brelin
