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

// Which tab of the settings window is selected; kept while the application runs, so the window
// reopens on the tab it was closed on.
struct SettingsNavigation {
    std::string selectedTabID;

    // The tab shown: the first one when the identifier names none.
    const FeatureTab& selectedTab() const { return FeatureCatalog::tab(selectedTabID); }
    bool isSelected(const FeatureTab& tab) const { return selectedTab().id == tab.id; }
    // A tab button was pressed.
    void select(const FeatureTab& tab) { selectedTabID = std::string(tab.id); }
};

} // namespace brelin
