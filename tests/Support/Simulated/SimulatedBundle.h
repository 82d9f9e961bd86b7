#pragma once

#include "Brelin/Platform/Bundle.h"

#include <set>
#include <string>

namespace brelin {

// The program's facts and the names of its image resources.
class SimulatedBundle final : public Bundle {
public:
    ApplicationFacts facts() override { return facts_; }
    std::optional<Image> image(std::string_view name) override;
    Image applicationIcon() override { return Image{"ApplicationIcon"}; }

    void setFacts(ApplicationFacts facts) { facts_ = std::move(facts); }
    void addImage(std::string name) { images_.insert(std::move(name)); }
    void removeImage(const std::string& name) { images_.erase(name); }

private:
    ApplicationFacts facts_{
        .name = "Brelin", .version = {}, .build = {}, .author = {}, .copyright = {}, .requirement = {}};
    // The transparent comparator lets `image` search with a string_view without building a string.
    // Adding a name twice changes nothing.
    std::set<std::string, std::less<>> images_{"AppIcon", "ModeVietnamese", "ModeEnglish"};
};

} // namespace brelin
