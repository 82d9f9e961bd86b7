#pragma once

#include "Brelin/Core/SettingsRows.h"
#include "Brelin/Platform/LoginItem.h"
#include "Brelin/Platform/StatusBar.h"

#include <array>

namespace brelin {

// The "Hệ thống" tab: the permission, opening at login, and how the mode and method are switched.
class GeneralSection {
public:
    static constexpr SettingsRow opensAtLoginRow{"Mở cùng máy", "Tự chạy Brelin khi đăng nhập"};
    static constexpr std::string_view modeSwitchingCardTitle = "Chuyển chế độ";
    static constexpr SettingsRow modeChordRow{"Đổi tiếng Việt / tiếng Anh", "Nhấn rồi thả tổ hợp phím"};
    static constexpr SettingsRow methodChordRow{"Đổi Telex / VNI", std::nullopt};
    static const std::array<SettingsToggleRow, 2>& modeSwitchingToggleRows();
    static constexpr std::string_view badgesAccessibilityLabel =
        "Phím V xanh là tiếng Việt, phím E hồng là tiếng Anh";
    // How the mode is switched and the per-application mode set, where the status item is.
    static std::string_view hint(StatusItemPlace place);

    // The switch starts from the login item's status when the page is built.
    explicit GeneralSection(LoginItem& loginItem);

    bool opensAtLogin() const { return opensAtLogin_; }
    // Registers or unregisters the login item; the switch then shows what the system accepted.
    void setOpensAtLogin(bool on);

private:
    LoginItem& loginItem_;
    bool opensAtLogin_;
};

} // namespace brelin
