#include "Brelin/Core/EncodingSection.h"

#include "BrelinEngine/Unicode.h"

#include <algorithm>

namespace brelin::EncodingSection {

const std::array<PickerEntry<OutputEncoding>, 2>& defaultEncodingEntries() {
    static constexpr std::array<PickerEntry<OutputEncoding>, 2> entries{{
        {"Unicode", OutputEncoding::unicode},
        {"VNI Windows", OutputEncoding::vniWindows},
    }};
    return entries;
}

const SettingsToggleRow& detectionRow() {
    static const SettingsToggleRow row{
        "Tự nhận theo font", "Font VNI thì gõ VNI Windows, font khác gõ Unicode",
        &SettingsModel::detectsEncodingFromFont, &SettingsModel::setDetectsEncodingFromFont};
    return row;
}

const std::array<PickerEntry<EncodingChoice>, 3>& choiceEntries() {
    static constexpr std::array<PickerEntry<EncodingChoice>, 3> entries{{
        {"Tự động", EncodingChoice::automatic},
        {"Unicode", EncodingChoice::unicode},
        {"VNI Windows", EncodingChoice::vniWindows},
    }};
    return entries;
}

std::vector<Application> applications(const SettingsModel& settings, InstalledApplications& installed) {
    std::vector<Application> list;
    for (const auto& [bundleIdentifier, choice] : settings.encodingChoices()) {
        std::optional<std::string> path = installed.applicationPath(bundleIdentifier);
        list.push_back({bundleIdentifier, path ? installed.displayName(*path) : bundleIdentifier, choice});
    }
    std::ranges::stable_sort(list, [](const Application& a, const Application& b) {
        return unicode::compareCaseInsensitive(a.name, b.name) < 0;
    });
    return list;
}

} // namespace brelin::EncodingSection
