#pragma once

#include "Brelin/Platform/InputFramework.h"

#include <fcitx-utils/key.h>

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace fcitx {
class InputContext;
}

namespace brelin {

// fcitx5 as the input framework of the typing rules: every fcitx5 input context that Brelin serves
// becomes an input context of the rules, each key and focus change the addon is told goes to the
// handler, and the handler's edits go back as fcitx5 calls — deletions as deleteSurroundingText,
// text as commitString, composed text as the client's preedit, keys as forwarded keys.
class FcitxInputMethod final : public InputFramework {
public:
    FcitxInputMethod();
    ~FcitxInputMethod() override;
    FcitxInputMethod(const FcitxInputMethod&) = delete;
    FcitxInputMethod& operator=(const FcitxInputMethod&) = delete;

    void setHandler(InputHandler* handler) override;

    // True when the client must not handle the key.
    bool keyEvent(fcitx::InputContext& context, const fcitx::Key& key, bool isRelease);
    void focusIn(fcitx::InputContext& context);
    void focusOut(fcitx::InputContext& context);
    void reset(fcitx::InputContext& context);
    void fieldChanged(fcitx::InputContext& context);
    void destroyed(fcitx::InputContext& context);

    // Told the program of the input context that takes the focus ("" when fcitx5 was not told it: a
    // Wayland client's input context comes through the compositor).
    std::function<void(const std::string& program)> onFocusedProgram;

    class Context;

private:
    Context& contextOf(fcitx::InputContext& context);

    InputHandler* handler_ = nullptr;
    std::map<fcitx::InputContext*, std::unique_ptr<Context>> contexts_;
    fcitx::InputContext* focused_ = nullptr;
};

} // namespace brelin
