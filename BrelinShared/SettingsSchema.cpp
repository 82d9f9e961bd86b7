/*
 * Wraps a setting's registered default, whichever type it holds, in a PropertyList.
 */
#include "BrelinShared/SettingsSchema.h"

namespace brelin::SettingsSchema {

std::optional<PropertyList> registeredValue(const Setting& setting) {
    return std::visit(
        [](auto value) -> std::optional<PropertyList> {
            // Decided at compile time for each alternative, so PropertyList needs no constructor
            // from std::monostate.
            if constexpr (std::is_same_v<decltype(value), std::monostate>)
                return std::nullopt;
            else
                return PropertyList(value);
        },
        setting.registered);
}

} // namespace brelin::SettingsSchema
