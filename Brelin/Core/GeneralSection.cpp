/*
 * Supplies the fixed texts of a settings tab and backs its login switch. The switch's value is a
 * cached copy of the login item's status, read when the object is built and again after an attempt
 * to change it.
 */
#include "Brelin/Core/GeneralSection.h"

namespace brelin {

const std::array<SettingsToggleRow, 2>& GeneralSection::modeSwitchingToggleRows() {
    // A row carries its getter and setter as member pointers, so both must belong to the same
    // setting.
    static const std::array<SettingsToggleRow, 2> rows{{
        {"Nhớ chế độ theo ứng dụng", "Quay lại ứng dụng nào thì dùng lại chế độ đã gõ ở đó",
         &SettingsModel::remembersModePerApplication, &SettingsModel::setRemembersModePerApplication},
        {"Tiếng Anh trong Terminal và IDE", "Terminal, Konsole, kitty, VS Code, JetBrains, Zed…",
         &SettingsModel::prefersEnglishInDeveloperTools, &SettingsModel::setPrefersEnglishInDeveloperTools},
    }};
    return rows;
}

std::string_view GeneralSection::hint(StatusItemPlace place) {
    if (place == StatusItemPlace::inputSourceMenu)
        return "Dùng menu V / E trên thanh trên cùng để đổi V/E và đặt chế độ riêng cho ứng dụng đang dùng.";
    return "Bấm icon để đổi V/E. Bấm chuột phải để đặt chế độ riêng cho ứng dụng đang dùng.";
}

GeneralSection::GeneralSection(LoginItem& loginItem)
    : loginItem_(loginItem), opensAtLogin_(loginItem.status() == LoginItemStatus::enabled) {
}

void GeneralSection::setOpensAtLogin(bool on) {
    // A refusal is not reported: the switch falls back to the real status.
    (void)(on ? loginItem_.registerItem() : loginItem_.unregisterItem());
    // Compared with enabled alone: whatever other status the system gives shows as off.
    opensAtLogin_ = loginItem_.status() == LoginItemStatus::enabled;
}

} // namespace brelin
