#pragma once

#include "Brelin/Core/FeatureCatalog.h"
#include "Brelin/Core/KeyboardService.h"
#include "Brelin/Core/SettingsModel.h"
#include "Brelin/Core/StatusItemController.h"
#include "BrelinShared/ApplicationModeSwitcher.h"

#include <memory>
#include <optional>

namespace brelin {

// The composition root: builds the long-lived objects in a fixed order, feeds the mode switcher every
// application activation, starts the keyboard service, and opens the settings and onboarding windows.
class AppDelegate : public std::enable_shared_from_this<AppDelegate> {
public:
    // The contents of the two windows, as the backend knows their views.
    static constexpr std::string_view settingsContent = "settings";
    static constexpr std::string_view onboardingContent = "onboarding";

    static std::shared_ptr<AppDelegate> create(Preferences preferences, Platform platform);

    void applicationDidFinishLaunching();
    // The user launched the application again while it runs: the settings window opens.
    bool applicationShouldHandleReopen(bool hasVisibleWindows);
    // The settings window is closing.
    void windowWillClose();
    // The onboarding view's finish action.
    void finishOnboarding();
    // The status item's open-settings action.
    void showSettings();

    KeyboardService& keyboard() { return *keyboard_; }
    SettingsModel& settings() { return *settings_; }
    const std::shared_ptr<KeyboardService>& keyboardService() const { return keyboard_; }
    const ApplicationModeSwitcher& modeSwitcher() const { return modeSwitcher_; }
    const SettingsNavigation& navigation() const { return navigation_; }
    SettingsNavigation& navigation() { return navigation_; }
    bool hasStatusItem() const { return statusItem_ != nullptr; }
    std::optional<WindowId> settingsWindow() const { return settingsWindow_; }
    std::optional<WindowId> onboardingWindow() const { return onboardingWindow_; }

private:
    AppDelegate(Preferences preferences, Platform platform);

    void showOnboarding();
    void followActiveApplication();
    std::optional<std::string> trackedIdentifier(const std::optional<RunningApplication>& application) const;
    void present(WindowId window);

    Preferences preferences_;
    Platform platform_;
    std::shared_ptr<SettingsModel> settings_;
    std::shared_ptr<KeyboardService> keyboard_;
    SettingsNavigation navigation_;
    std::shared_ptr<StatusItemController> statusItem_;
    std::optional<WindowId> settingsWindow_;
    std::optional<WindowId> onboardingWindow_;
    ApplicationModeSwitcher modeSwitcher_;
    Subscription activationObserver_;
    DefaultsDatabase::Observation modeObserver_;
};

} // namespace brelin
