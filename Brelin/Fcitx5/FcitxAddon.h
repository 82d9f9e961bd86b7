#pragma once

#include "Brelin/Core/KeyboardTap.h"
#include "Brelin/Fcitx5/FcitxAccessibility.h"
#include "Brelin/Fcitx5/FcitxInputMethod.h"
#include "Brelin/Fcitx5/FcitxInputSources.h"
#include "Brelin/Fcitx5/FcitxMainQueue.h"
#include "Brelin/Fcitx5/FcitxStatusActions.h"
#include "Brelin/Fcitx5/FcitxWorkspace.h"
#include "Brelin/Fcitx5/SettingsFolderWatcher.h"
#include "Brelin/Platform/InputMethodName.h"
#include "BrelinShared/ApplicationModeSwitcher.h"

#include <fcitx-utils/handlertable.h>
#include <fcitx/inputmethodengine.h>
#include <fcitx/instance.h>

#include <filesystem>
#include <memory>
#include <vector>

namespace brelin {

// Brelin as an fcitx5 input method, inside fcitx5's process and on its event loop: the typing rules
// on the fields whose input method is Brelin, the font at their caret through AT-SPI, the settings
// from Brelin's settings file (watched for the writes of Brelin's own program), the mode per
// application, the status area's items, and the input-method information popup for a switch made by
// chord. Windows are Brelin's own program's.
class FcitxAddon final : public fcitx::InputMethodEngineV2 {
public:
    // The input method's name in fcitx5.
    static constexpr const char* inputMethodName = brelin::inputMethodName;

    // `settingsFile` is Brelin's settings file; `program` the brelin program that opens the settings.
    FcitxAddon(fcitx::Instance& instance, const std::filesystem::path& settingsFile,
               std::filesystem::path program);
    ~FcitxAddon() override;

    void keyEvent(const fcitx::InputMethodEntry& entry, fcitx::KeyEvent& event) override;
    void activate(const fcitx::InputMethodEntry& entry, fcitx::InputContextEvent& event) override;
    void deactivate(const fcitx::InputMethodEntry& entry, fcitx::InputContextEvent& event) override;
    void reset(const fcitx::InputMethodEntry& entry, fcitx::InputContextEvent& event) override;
    std::string subMode(const fcitx::InputMethodEntry& entry, fcitx::InputContext& context) override;
    std::string subModeLabelImpl(const fcitx::InputMethodEntry& entry, fcitx::InputContext& context) override;
    void save() override;
    // What fcitx5's configuration tool shows for the input method: one entry that opens Brelin's
    // settings window.
    const fcitx::Configuration* getConfigForInputMethod(const fcitx::InputMethodEntry& entry) const override;

    const KeyboardTap& tap() const { return *tap_; }

private:
    using Watcher = std::unique_ptr<fcitx::HandlerTableEntry<fcitx::EventHandler>>;

    bool servesField(fcitx::InputContext* context);
    void watchFields();
    void followActiveApplication();
    // The mode or method changed by chord: the popup names the new one in the field.
    void announceSwitch();
    void settingsChanged();
    void openSettings();
    void convertClipboard(const ClipboardConversion& conversion);

    fcitx::Instance& instance_;
    std::filesystem::path program_;
    std::unique_ptr<fcitx::Configuration> settingsEntry_;
    std::shared_ptr<FcitxMainQueue> queue_;
    Preferences preferences_;
    FcitxInputMethod inputMethod_;
    FcitxAccessibility accessibility_;
    FcitxWorkspace workspace_;
    FcitxInputSources inputSources_;
    std::shared_ptr<KeyboardTap> tap_;
    ApplicationModeSwitcher modeSwitcher_;
    FcitxStatusActions actions_;
    SettingsFolderWatcher settingsWatcher_;
    DefaultsDatabase::Observation settingsObservation_;
    Subscription activationObserver_;
    std::vector<Watcher> watchers_;
};

} // namespace brelin
