#pragma once

#include "Brelin/Core/ClipboardConversions.h"
#include "Brelin/Platform/Workspace.h"
#include "BrelinShared/Preferences.h"

#include <fcitx/action.h>
#include <fcitx/menu.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace fcitx {
class InputContext;
class UserInterfaceManager;
} // namespace fcitx

namespace brelin {

// Brelin's items in fcitx5's status area, beside the input method's own: the mode (choosing it
// switches between Vietnamese and English), the typing method with Telex, VNI and the typing options
// in its menu, "Riêng cho …" with the mode, encoding and way of editing of the program in front, and
// "Chuyển mã clipboard" and "Cài đặt…", which Brelin's own program carries out.
class FcitxStatusActions {
public:
    // `front` names the program in front, whose choices "Riêng cho …" offers.
    FcitxStatusActions(fcitx::UserInterfaceManager& interface, Preferences preferences,
                       std::function<std::optional<RunningApplication>()> front,
                       std::function<void()> openSettings,
                       std::function<void(const ClipboardConversion&)> convertClipboard);
    ~FcitxStatusActions();
    FcitxStatusActions(const FcitxStatusActions&) = delete;
    FcitxStatusActions& operator=(const FcitxStatusActions&) = delete;

    // Puts the items in the status area of a field Brelin now serves.
    void show(fcitx::InputContext& context);
    // Texts and check marks follow the settings; the field's status area is told.
    void refresh(fcitx::InputContext* context);

private:
    // A submenu of choices for the program in front, one check entry per choice.
    struct Choices {
        fcitx::SimpleAction holder;
        fcitx::Menu menu;
        std::vector<std::unique_ptr<fcitx::SimpleAction>> entries;
        std::function<void(const std::string& bundleIdentifier)> check;
    };
    template <typename Choice, typename Entry>
    void makeChoices(Choices& choices, const char* title, const std::string& name);
    void registerAction(const std::string& name, fcitx::Action& action);
    void makeClipboardMenu(std::function<void(const ClipboardConversion&)> convert);

    fcitx::UserInterfaceManager& interface_;
    std::function<std::optional<RunningApplication>()> front_;
    std::vector<fcitx::Action*> registered_;
    Preferences preferences_;
    fcitx::SimpleAction mode_;
    fcitx::SimpleAction method_;
    fcitx::Menu methodMenu_;
    fcitx::SimpleAction telex_;
    fcitx::SimpleAction vni_;
    fcitx::SimpleAction optionsSeparator_;
    std::vector<std::unique_ptr<fcitx::SimpleAction>> options_;
    fcitx::SimpleAction application_;
    fcitx::Menu applicationMenu_;
    Choices modes_;
    Choices encodings_;
    Choices editing_;
    fcitx::SimpleAction clipboard_;
    fcitx::Menu clipboardMenu_;
    std::vector<std::unique_ptr<fcitx::SimpleAction>> conversions_;
    fcitx::SimpleAction settings_;
};

} // namespace brelin
