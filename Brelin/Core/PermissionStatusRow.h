#pragma once

#include "Brelin/Core/Theme.h"
#include "Brelin/Platform/InputSources.h"

#include <string_view>

namespace brelin {

// The row of the system tab that tells whether Brelin receives keys, with the button that leads to
// the permission.
struct PermissionStatusRow {
    bool isActive = false;
    InputSourceFramework framework = InputSourceFramework::ibus;

    std::string_view title() const { return isActive ? "Đang hoạt động" : "Cần thêm vào nguồn nhập"; }
    std::string_view caption() const;
    std::string_view buttonTitle() const { return isActive ? "Cài đặt quyền…" : "Cấp quyền"; }
    bool isButtonProminent() const { return !isActive; }
    const Color& dotColor() const { return isActive ? Theme::active() : Theme::needsAttention(); }
    // While Brelin is not at work, adds it and makes it current where the desktop lets a program do
    // that; otherwise opens the settings of input sources.
    void pressButton(InputSources& inputSources) const;
};

} // namespace brelin
