#include "Brelin/Core/ApplicationEntry.h"

namespace brelin {

std::shared_ptr<AppDelegate> startApplication(Preferences preferences, Platform platform) {
    std::shared_ptr<AppDelegate> delegate = AppDelegate::create(std::move(preferences), platform);
    platform.windows.setAccessoryActivationPolicy();
    delegate->applicationDidFinishLaunching();
    return delegate;
}

} // namespace brelin
