/*
 * Words the row's caption by framework and state, and routes its button.
 */
#include "Brelin/Core/PermissionStatusRow.h"

namespace brelin {

std::string_view PermissionStatusRow::caption() const {
    if (framework == InputSourceFramework::fcitx5)
        return isActive ? "Brelin là một bộ gõ của fcitx5" : "Thêm Brelin trong Cấu hình fcitx5";
    return isActive ? "Brelin là một nguồn nhập của IBus" : "Thêm Brelin trong Cài đặt → Bàn phím";
}

void PermissionStatusRow::pressButton(InputSources& inputSources) const {
    // When active, `||` skips addBrelin() and the button just opens the settings.
    if (isActive || !inputSources.addBrelin())
        inputSources.openSettings();
}

} // namespace brelin
