/*
 * Supplies the toggle rows of the mode-switching card and holds the switch for opening at login,
 * which is read from the login item at construction and read again after each request to change
 * it.
 */
#include "Brelin/Core/GeneralSection.h"

namespace brelin {

const std::array<SettingsToggleRow, 2>& GeneralSection::modeSwitchingToggleRows() {
    static const std::array<SettingsToggleRow, 2> rows{{
        {"Nhớ chế độ theo ứng dụng", "Quay lại ứng dụng nào thì dùng lại chế độ đã gõ ở đó",
         &SettingsModel::remembersModePerApplication, &SettingsModel::setRemembersModePerApplication},
        {"Tiếng Anh trong Terminal và IDE", "Terminal, Konsole, kitty, VS Code, JetBrains, Zed…",
         &SettingsModel::prefersEnglishInDeveloperTools, &SettingsModel::setPrefersEnglishInDeveloperTools},
    }};
    return rows;
}

GeneralSection::GeneralSection(LoginItem& loginItem)
    : loginItem_(loginItem), opensAtLogin_(loginItem.status() == LoginItemStatus::enabled) {
}

void GeneralSection::setOpensAtLogin(bool on) {
    // A refusal is not reported: the switch falls back to the real status.
    (void)(on ? loginItem_.registerItem() : loginItem_.unregisterItem());
    // Only the enabled status counts as on, so a request that leaves the item in another state
    // shows as off.
    opensAtLogin_ = loginItem_.status() == LoginItemStatus::enabled;
}

} // namespace brelin
