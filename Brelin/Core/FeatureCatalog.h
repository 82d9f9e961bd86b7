#pragma once

#include <span>
#include <string>
#include <string_view>

namespace brelin {

// One tab of the settings window.
struct FeatureTab {
    std::string_view id;
    std::string_view title;
    std::string_view symbolName;
    bool operator==(const FeatureTab&) const = default;
};

// The tabs of the settings window, in order; never empty.
namespace FeatureCatalog {
std::span<const FeatureTab> tabs();
// The tab with the identifier; the first tab when none has it.
const FeatureTab& tab(std::string_view id);
} // namespace FeatureCatalog

// Which tab of the settings window is selected; kept while the application runs.
struct SettingsNavigation {
    std::string selectedTabID;
};

} // namespace brelin
