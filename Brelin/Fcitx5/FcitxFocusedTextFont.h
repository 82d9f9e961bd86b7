#pragma once

#include "Brelin/Fcitx5/FcitxGlibContext.h"
#include "Brelin/Linux/AtSpiFocusedTextFont.h"

#include <fcitx-utils/dbus/bus.h>
#include <fcitx/instance.h>

#include <memory>
#include <string>

namespace brelin {

// The font at the caret inside fcitx5's process, read through AT-SPI by the same code as in Brelin's
// program: fcitx5 tells an input method nothing of the fonts in the field. The accessibility bus is
// found after the addon started, without waiting for it (where the environment or the X root window
// names it, else from org.a11y.Bus on fcitx5's own session bus connection); AT-SPI's connection is
// then served by fcitx5's event loop. Until then, and without such a bus, no font is known.
class FcitxFocusedTextFont final : public FocusedTextFont {
public:
    explicit FcitxFocusedTextFont(fcitx::Instance& instance);
    ~FcitxFocusedTextFont() override;
    FcitxFocusedTextFont(const FcitxFocusedTextFont&) = delete;
    FcitxFocusedTextFont& operator=(const FcitxFocusedTextFont&) = delete;

    std::vector<std::string> namesBeforeCursor() override;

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
