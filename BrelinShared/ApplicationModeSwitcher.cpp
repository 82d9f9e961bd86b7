/*
 * Keeps the V/E setting in step with the frontmost application: an activation writes the mode the
 * policy gives, and a settings change that differs from the last mode applied here is recorded in
 * the policy as the user's own.
 */
#include "BrelinShared/ApplicationModeSwitcher.h"

namespace brelin {

ApplicationModeSwitcher::ApplicationModeSwitcher(Preferences preferences)
    : preferences_(std::move(preferences)), appliedTypesVietnamese_(false) {
    preferences_.storeBaseModeIfMissing();
    appliedTypesVietnamese_ = preferences_.typesVietnamese();
}

void ApplicationModeSwitcher::applicationActivated(const std::optional<std::string>& bundleIdentifier) {
    frontmostBundleIdentifier_ = bundleIdentifier;
    if (!bundleIdentifier)
        return;
    bool mode = preferences_.applicationModePolicy().typesVietnamese(bundleIdentifier);
    // Set before writing, so that the write coming back as a change is not taken for the user's.
    appliedTypesVietnamese_ = mode;
    if (preferences_.typesVietnamese() != mode)
        preferences_.setTypesVietnamese(mode);
}

void ApplicationModeSwitcher::preferencesChanged() {
    bool mode = preferences_.typesVietnamese();
    if (mode == appliedTypesVietnamese_)
        return;
    // Updated before the store below, so that the change notice of that store finds the mode equal
    // and stops at the check above.
    appliedTypesVietnamese_ = mode;
    ApplicationModePolicy policy = preferences_.applicationModePolicy();
    policy.recordManualChange(mode, frontmostBundleIdentifier_);
    preferences_.store(policy);
}

} // namespace brelin
