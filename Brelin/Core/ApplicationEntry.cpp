/*
 * Launches the program in the order its steps depend on: the delegate exists before bind receives
 * it, and the activation policy is set before launching can open a window.
 */
#include "Brelin/Core/ApplicationEntry.h"

namespace brelin {

std::shared_ptr<AppDelegate> startApplication(Preferences preferences, Platform platform,
                                              const std::function<void(AppDelegate&)>& bind) {
    std::shared_ptr<AppDelegate> delegate = AppDelegate::create(std::move(preferences), platform);
    if (bind)
        bind(*delegate);
    platform.windows.setAccessoryActivationPolicy();
    delegate->applicationDidFinishLaunching();
    return delegate;
}

} // namespace brelin
