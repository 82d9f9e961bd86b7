/*
 * Looks up paths and names in two tables filled by `install`, and derives a name from the path
 * when none was installed for it.
 */
#include "tests/Support/Simulated/SimulatedInstalledApplications.h"

namespace brelin {

std::optional<std::string>
SimulatedInstalledApplications::applicationPath(std::string_view bundleIdentifier) {
    auto found = paths_.find(bundleIdentifier);
    return found == paths_.end() ? std::nullopt : std::optional(found->second);
}

std::string SimulatedInstalledApplications::displayName(std::string_view path) {
    if (auto found = displayNames_.find(path); found != displayNames_.end())
        return found->second;
    // Without a slash, npos + 1 wraps to 0 and the whole path is kept; "/apps/editor.desktop"
    // becomes "editor".
    std::string_view name = path.substr(path.find_last_of('/') + 1);
    if (name.ends_with(".desktop"))
        name.remove_suffix(8);
    return std::string(name);
}

void SimulatedInstalledApplications::install(std::string bundleIdentifier, std::string path,
                                             std::string displayName) {
    // Must come before the next statement, which moves `path` away.
    displayNames_[path] = std::move(displayName);
    paths_[std::move(bundleIdentifier)] = std::move(path);
}

} // namespace brelin
