/*
 * Supplies the tab's picker entries and builds its list of applications. The entry tables are
 * function-local statics, built once and returned by reference. The list is made afresh on each
 * call by merging two maps of choices under their identifiers, then sorting by name.
 */
#include "Brelin/Core/EncodingSection.h"

#include "Brelin/Core/ApplicationChoices.h"
#include "BrelinEngine/Unicode.h"

#include <algorithm>
#include <map>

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

namespace {

// Every choice, titled as the status menu titles it.
template <typename Choice> std::array<PickerEntry<Choice>, 3> entriesOf() {
    // Room for exactly three cases: at() would throw on a fourth rather than write past the end.
    std::array<PickerEntry<Choice>, 3> entries;
    std::size_t index = 0;
    for (Choice choice : allCases<Choice>())
        entries.at(index++) = {ApplicationChoices::title(choice), choice};
    return entries;
}

} // namespace

const std::array<PickerEntry<EncodingChoice>, 3>& choiceEntries() {
    static const std::array<PickerEntry<EncodingChoice>, 3> entries = entriesOf<EncodingChoice>();
    return entries;
}

const std::array<PickerEntry<EditingChoice>, 3>& editingEntries() {
    static const std::array<PickerEntry<EditingChoice>, 3> entries = entriesOf<EditingChoice>();
    return entries;
}

std::vector<Application> applications(const SettingsModel& settings, InstalledApplications& installed) {
    std::map<std::string, Application> byIdentifier;
    // Finds the application's row or makes it. The name is looked up only when the row is new, so
    // an application in both maps is looked up once. The returned reference stays valid because
    // std::map does not move its elements on insertion.
    auto entry = [&](const std::string& bundleIdentifier) -> Application& {
        auto [found, added] = byIdentifier.try_emplace(bundleIdentifier);
        if (added) {
            std::optional<std::string> path = installed.applicationPath(bundleIdentifier);
            found->second.bundleIdentifier = bundleIdentifier;
            found->second.name = path ? installed.displayName(*path) : bundleIdentifier;
        }
        return found->second;
    };
    // An application found in only one of the two maps keeps the automatic default for the other
    // choice.
    for (const auto& [bundleIdentifier, choice] : settings.encodingChoices())
        entry(bundleIdentifier).choice = choice;
    for (const auto& [bundleIdentifier, editing] : settings.editingChoices())
        entry(bundleIdentifier).editing = editing;
    std::vector<Application> list;
    for (auto& [bundleIdentifier, application] : byIdentifier)
        list.push_back(std::move(application));
    // The map yields rows in identifier order, and a stable sort keeps that order among equal
    // names: "Editor" under a.x stays ahead of "editor" under b.x.
    std::ranges::stable_sort(list, [](const Application& a, const Application& b) {
        return unicode::compareCaseInsensitive(a.name, b.name) < 0;
    });
    return list;
}

} // namespace brelin::EncodingSection
