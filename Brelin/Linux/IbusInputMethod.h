#pragma once

#include "Brelin/Linux/IbusEngine.h"
#include "Brelin/Linux/X11PointerClicks.h"
#include "Brelin/Platform/InputFramework.h"

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace brelin {

// IBus as the input framework of the typing rules: every engine object the daemon creates for an
// input context becomes an input context of the rules, each key and focus change it is told goes to
// the handler, and the edits the handler makes go back to the client as IBus calls — deletions as
// delete_surrounding_text, text as commit_text, composed text as preedit, keys as forwarded key
// events. Clicks reach the handler from X11 where there is one, since IBus tells an engine of none.
class IbusInputMethod final : public InputFramework, public IbusEngineHost {
public:
    IbusInputMethod();
    ~IbusInputMethod() override;
    IbusInputMethod(const IbusInputMethod&) = delete;
    IbusInputMethod& operator=(const IbusInputMethod&) = delete;

    void setHandler(InputHandler* handler) override;

    bool processKeyEvent(IBusEngine* engine, std::uint32_t keyval, std::uint32_t keycode,
                         std::uint32_t state) override;
    void focusIn(IBusEngine* engine, const std::string& client) override;
    void focusOut(IBusEngine* engine) override;
    void reset(IBusEngine* engine) override;
    void fieldChanged(IBusEngine* engine) override;
    void propertyActivated(IBusEngine* engine, const std::string& name, std::uint32_t state) override;
    void destroyed(IBusEngine* engine) override;

    // Told the client name each time an input context takes the focus; told "" when it loses it.
    std::function<void(const std::string& client)> onFocusedClient;
    // Told the properties the user activates.
    std::function<void(IBusEngine* engine, const std::string& name)> onPropertyActivated;
    // The engine that has the focus now, if any.
    IBusEngine* focusedEngine() const { return focused_; }

    class Context;

private:
    Context& contextOf(IBusEngine* engine);

    InputHandler* handler_ = nullptr;
    std::map<IBusEngine*, std::unique_ptr<Context>> contexts_;
    IBusEngine* focused_ = nullptr;
    X11PointerClicks clicks_{[this](PointerButton button) {
        if (handler_ != nullptr)
            handler_->pointerPressed(button);
    }};
};

} // namespace brelin
