#pragma once

#include "Brelin/Platform/Bundle.h"

#include <set>

namespace brelin {

// The application bundle: an information dictionary and the names of its image resources.
class SimulatedBundle final : public Bundle {
public:
    PropertyList::Dictionary infoDictionary() override { return info_; }
    std::optional<Image> image(std::string_view name) override;
    Image applicationIcon() override { return Image{"ApplicationIcon"}; }

    void setInfoDictionary(PropertyList::Dictionary info) { info_ = std::move(info); }
    void addImage(std::string name) { images_.insert(std::move(name)); }
    void removeImage(const std::string& name) { images_.erase(name); }

private:
    PropertyList::Dictionary info_;
    std::set<std::string, std::less<>> images_{"AppIcon", "ModeVietnamese", "ModeEnglish"};
};

} // namespace brelin
