#pragma once

#include <expected>
#include <string>

namespace brelin {

// Whether the application is started when the user logs in, numbered as the platform numbers it.
enum class LoginItemStatus { notRegistered = 0, enabled = 1, requiresApproval = 2, notFound = 3 };

struct LoginItemError {
    std::string description;
    bool operator==(const LoginItemError&) const = default;
};

// The application's own login item.
class LoginItem {
public:
    virtual ~LoginItem() = default;

    virtual std::expected<void, LoginItemError> registerItem() = 0;
    virtual std::expected<void, LoginItemError> unregisterItem() = 0;
    virtual LoginItemStatus status() = 0;
};

} // namespace brelin
