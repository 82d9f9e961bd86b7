/*
 * Holds the fixed table of tabs and finds one by identifier; the references returned point into a
 * static array, so they stay valid after the call.
 */
#include "Brelin/Core/FeatureCatalog.h"

#include <array>

namespace brelin::FeatureCatalog {

std::span<const FeatureTab> tabs() {
    static constexpr std::array<FeatureTab, 6> catalog{{
        {"typing", "Kiểu gõ", "keyboard"},
        {"encoding", "Bảng mã", "textformat"},
        {"shortcuts", "Từ điển", "character.book.closed"},
        {"system", "Hệ thống", "slider.horizontal.3"},
        {"advanced", "Nâng cao", "gearshape.2"},
        {"about", "Giới thiệu", "info.circle"},
    }};
    return catalog;
}

const FeatureTab& tab(std::string_view id) {
    for (const FeatureTab& tab : tabs())
        if (tab.id == id)
            return tab;
    // front() needs a non-empty table, which the fixed entries guarantee.
    return tabs().front();
}

} // namespace brelin::FeatureCatalog
