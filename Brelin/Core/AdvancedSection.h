#pragma once

#include "Brelin/Core/SettingsRows.h"
#include "Brelin/Platform/Dialogs.h"

#include <array>

namespace brelin {

// The "Nâng cao" tab: the typing extras, and the backup of the whole configuration.
namespace AdvancedSection {
inline constexpr std::string_view typingCardTitle = "Gõ";
const std::array<SettingsToggleRow, 4>& toggleRows();
inline constexpr SettingsRow configurationRow{"Cấu hình", "Cài đặt, gõ tắt và từ điển"};
inline constexpr std::string_view backUpButtonTitle = "Sao lưu…";
inline constexpr std::string_view restoreButtonTitle = "Khôi phục…";
inline constexpr std::string_view backupFileName = "Brelin-cau-hinh.plist";

// Saves the backup file where the user chooses.
void backUp(const Preferences& preferences, Dialogs& dialogs);
// Asks for a backup file and, once the user confirms, replaces the settings with it (the V/E mode
// stays); a refused file is explained in an alert.
void restore(SettingsModel& settings, Preferences preferences, Dialogs& dialogs);
} // namespace AdvancedSection

} // namespace brelin
