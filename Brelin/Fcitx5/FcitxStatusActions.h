#pragma once

#include "BrelinShared/Preferences.h"

#include <fcitx/action.h>
#include <fcitx/menu.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace fcitx {
class InputContext;
class UserInterfaceManager;
} // namespace fcitx

namespace brelin {

// Brelin's items in fcitx5's status area, beside the input method's own: the mode (choosing it
// switches between Vietnamese and English), the typing method with Telex, VNI and the typing options
// in its menu, and "Cài đặt…", which opens the settings in Brelin's own program.
class FcitxStatusActions {
public:
    FcitxStatusActions(fcitx::UserInterfaceManager& interface, Preferences preferences,
                       std::function<void()> openSettings);
    ~FcitxStatusActions();
    FcitxStatusActions(const FcitxStatusActions&) = delete;
    FcitxStatusActions& operator=(const FcitxStatusActions&) = delete;

    // Puts the items in the status area of a field Brelin now serves.
    void show(fcitx::InputContext& context);
    // Texts and check marks follow the settings; the field's status area is told.
    void refresh(fcitx::InputContext* context);

private:
    fcitx::UserInterfaceManager& interface_;
    Preferences preferences_;
    fcitx::SimpleAction mode_;
    fcitx::SimpleAction method_;
    fcitx::Menu methodMenu_;
    fcitx::SimpleAction telex_;
    fcitx::SimpleAction vni_;
    fcitx::SimpleAction optionsSeparator_;
    std::vector<std::unique_ptr<fcitx::SimpleAction>> options_;
    fcitx::SimpleAction settings_;
};

} // namespace brelin
