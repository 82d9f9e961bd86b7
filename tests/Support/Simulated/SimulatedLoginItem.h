#pragma once

#include "Brelin/Platform/LoginItem.h"

#include <optional>

namespace brelin {

// The login item registration. Registering enables it unless the user's approval is required or a
// failure was scripted.
class SimulatedLoginItem final : public LoginItem {
public:
    std::expected<void, LoginItemError> registerItem() override;
    std::expected<void, LoginItemError> unregisterItem() override;
    LoginItemStatus status() override { return status_; }

    void setStatus(LoginItemStatus status) { status_ = status; }
    void requireApproval(bool required) { requiresApproval_ = required; }
    void failNextCall(LoginItemError error) { failure_ = std::move(error); }

private:
    LoginItemStatus status_ = LoginItemStatus::notRegistered;
    bool requiresApproval_ = false;
    std::optional<LoginItemError> failure_;
};

} // namespace brelin
