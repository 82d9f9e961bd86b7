#pragma once

#include "Brelin/Platform/LoginItem.h"

namespace brelin {

// Stands in for the XDG autostart login item until it is wired in here: nothing is registered, and
// registering says it cannot be done yet.
class PendingLoginItem final : public LoginItem {
public:
    std::expected<void, LoginItemError> registerItem() override {
        return std::unexpected(LoginItemError{"Starting at login is not available in this build."});
    }
    std::expected<void, LoginItemError> unregisterItem() override { return {}; }
    LoginItemStatus status() override { return LoginItemStatus::notRegistered; }
};

} // namespace brelin
