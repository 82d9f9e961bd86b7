/*
 * Moves a registration status between its values in memory. A scripted failure is used up by the
 * first call to either method, which returns it and leaves the status unchanged.
 */
#include "tests/Support/Simulated/SimulatedLoginItem.h"

#include <utility>

namespace brelin {

std::expected<void, LoginItemError> SimulatedLoginItem::registerItem() {
    if (auto failure = std::exchange(failure_, std::nullopt))
        return std::unexpected(*failure);
    status_ = requiresApproval_ ? LoginItemStatus::requiresApproval : LoginItemStatus::enabled;
    return {};
}

std::expected<void, LoginItemError> SimulatedLoginItem::unregisterItem() {
    if (auto failure = std::exchange(failure_, std::nullopt))
        return std::unexpected(*failure);
    status_ = LoginItemStatus::notRegistered;
    return {};
}

} // namespace brelin
