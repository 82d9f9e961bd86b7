#pragma once

#include "Brelin/Fcitx5/FcitxGlibContext.h"
#include "Brelin/Linux/AtSpiFocusedTextFont.h"

#include <fcitx-utils/dbus/bus.h>
#include <fcitx/instance.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace brelin {

// AT-SPI inside fcitx5's process, through the same code as in Brelin's program: the font at the
// caret, which fcitx5 tells an input method nothing of, and the process of the accessible that has
// the keyboard focus, for the fields whose program fcitx5 is not told. The accessibility bus is found
// after the addon started, without waiting for it (where the environment or the X root window names
// it, else from org.a11y.Bus on fcitx5's own session bus connection); AT-SPI's connection is then
// served by fcitx5's event loop. Until then, and without such a bus, neither is known.
class FcitxAccessibility final : public FocusedTextFont {
public:
    explicit FcitxAccessibility(fcitx::Instance& instance);
    ~FcitxAccessibility() override;
    FcitxAccessibility(const FcitxAccessibility&) = delete;
    FcitxAccessibility& operator=(const FcitxAccessibility&) = delete;

    std::vector<std::string> namesBeforeCursor() override;
    std::optional<int> focusedProcess();
    // Runs after a focus event moved the focus.
    std::function<void()> onFocusChanged;

private:
    void findBus();
    void askSessionBus();
    void connect(const std::string& bus);

    fcitx::Instance& instance_;
    std::unique_ptr<fcitx::EventSource> start_;
    std::unique_ptr<fcitx::dbus::Slot> question_;
    std::unique_ptr<FcitxGlibContext> context_;
    std::unique_ptr<AtSpiFocus> focus_;
    std::unique_ptr<AtSpiFocusedTextFont> font_;
};

} // namespace brelin
