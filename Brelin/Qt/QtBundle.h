#pragma once

#include "Brelin/Platform/Bundle.h"

#include <QIcon>

namespace brelin {

// The program's identity (name, version of the build) and its images, drawn rather than loaded, so
// that a build tree runs without installed resources.
class QtBundle final : public Bundle {
public:
    ApplicationFacts facts() override;
    std::optional<Image> image(std::string_view name) override;
    Image applicationIcon() override;

    // The image of a name `image` knows, as an icon.
    static QIcon icon(std::string_view name);
};

} // namespace brelin
