/*
 * Runs the program from launch onward: the constructor only builds the models and services, and
 * applicationDidFinishLaunching then connects them to the system. The callbacks registered here
 * hold a weak pointer, so they do not keep the delegate alive and do nothing once it is gone. Each
 * window is created on first use, its id is kept after closing, and present() brings it to the
 * front.
 */
#include "Brelin/Core/AppDelegate.h"

#include <cassert>

namespace brelin {

namespace {

WindowSpec windowSpec(std::string title, std::string_view content) {
    WindowSpec spec;
    spec.title = std::move(title);
    spec.content = std::string(content);
    spec.styleMask = windowStyle::titled | windowStyle::closable;
    spec.titlebarAppearsTransparent = true;
    spec.titlebarSeparatorStyle = titlebarSeparatorStyle::none;
    // The window ids are kept and shown again after a close, so closing must not release the
    // window.
    spec.isReleasedWhenClosed = false;
    return spec;
}

} // namespace

// The preferences parameter is copied, not moved, because later initialisers still read it.
// Members are initialised in the order the header declares them, whatever the order here. front()
// requires the catalog to hold at least one tab.
AppDelegate::AppDelegate(Preferences preferences, Platform platform)
    : preferences_(preferences), platform_(platform),
      settings_(SettingsModel::create(preferences, platform.mainQueue)),
      keyboard_(KeyboardService::create(preferences, platform.typing(), platform.noticePanel)),
      navigation_{std::string(FeatureCatalog::tabs().front().id)}, modeSwitcher_(preferences) {
}

std::shared_ptr<AppDelegate> AppDelegate::create(Preferences preferences, Platform platform) {
    // The private constructor rules out make_shared. A shared_ptr has to own the delegate, or
    // weak_from_this would give the callbacks an empty pointer.
    return std::shared_ptr<AppDelegate>(new AppDelegate(std::move(preferences), platform));
}

void AppDelegate::applicationDidFinishLaunching() {
    std::weak_ptr<AppDelegate> weak = weak_from_this();
    statusItem_ = StatusItemController::create(preferences_, platform_, [weak] {
        if (auto delegate = weak.lock())
            delegate->showSettings();
    });
    followActiveApplication();
    keyboard_->start();
    // Checked only after start(), so onboarding opens just when the service is still not active by
    // then.
    if (!keyboard_->isActive())
        showOnboarding();
}

bool AppDelegate::applicationShouldHandleReopen(bool) {
    showSettings();
    return false;
}

void AppDelegate::windowWillClose() {
    settings_->removeBlankShortcuts();
}

void AppDelegate::followActiveApplication() {
    // Gives the switcher the application already in front, instead of leaving it without one until
    // the next activation.
    modeSwitcher_.applicationActivated(trackedIdentifier(platform_.workspace.frontmostApplication()));
    std::weak_ptr<AppDelegate> weak = weak_from_this();
    activationObserver_ = platform_.workspace.observeActivations([weak](const auto& application) {
        auto delegate = weak.lock();
        if (!delegate)
            return;
        assert(delegate->platform_.mainQueue.isMainThread());
        delegate->modeSwitcher_.applicationActivated(delegate->trackedIdentifier(application));
    });
    modeObserver_ = preferences_.observeChanges([weak] {
        if (auto delegate = weak.lock())
            delegate->modeSwitcher_.preferencesChanged();
    });
}

// This program's own windows hand the switcher no identifier, like an application without one.
std::optional<std::string>
AppDelegate::trackedIdentifier(const std::optional<RunningApplication>& application) const {
    if (!application || application->processIdentifier == platform_.workspace.ownProcessIdentifier())
        return std::nullopt;
    return application->bundleIdentifier;
}

void AppDelegate::showSettings() {
    if (!settingsWindow_) {
        WindowId window = platform_.windows.createWindow(windowSpec("Brelin", settingsContent));
        std::weak_ptr<AppDelegate> weak = weak_from_this();
        platform_.windows.setWillClose(window, [weak] {
            if (auto delegate = weak.lock())
                delegate->windowWillClose();
        });
        // Centred only on creation, so showing the window again does not move it from here.
        platform_.windows.center(window);
        settingsWindow_ = window;
    }
    present(*settingsWindow_);
}

void AppDelegate::showOnboarding() {
    // The onboarding view shows the logo: the bundle's "AppIcon", else the application's icon.
    Image logo = platform_.bundle.image("AppIcon").value_or(platform_.bundle.applicationIcon());
    WindowSpec spec = windowSpec("Chào mừng đến với Brelin", onboardingContent);
    spec.imageName = logo.name;
    // A window left from an earlier call is updated and reused, so there is at most one onboarding
    // window.
    if (onboardingWindow_)
        platform_.windows.updateWindow(*onboardingWindow_, spec);
    else
        onboardingWindow_ = platform_.windows.createWindow(spec);
    platform_.windows.center(*onboardingWindow_);
    present(*onboardingWindow_);
}

void AppDelegate::finishOnboarding() {
    // The id stays set after the close, which is what lets showOnboarding find the window again.
    if (onboardingWindow_)
        platform_.windows.close(*onboardingWindow_);
}

void AppDelegate::present(WindowId window) {
    platform_.windows.activateIgnoringOtherApps();
    platform_.windows.makeKeyAndOrderFront(window);
}

} // namespace brelin
